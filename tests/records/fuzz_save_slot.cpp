// Decodes arbitrary bytes as a slot file and loads it into a game engine. Decoding must be total,
// a record must survive being written again, and a game the engine takes must be playable: the
// sanitizers watch it resume, fall, turn, move and drop.

#include "engine/fake_ports.h"
#include "engine/game_engine.h"
#include "platform/io_error.h"
#include "records/load_save.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class EngineGame : public brikko::SavedGameHost {
public:
    explicit EngineGame(brikko::GameEngine& engine) : engine_(engine) {}
    void FErase() override { engine_.FErase(); }
    void FDraw() override { engine_.FDraw(); }
    brikko::SavedGame captureGame() override { return engine_.Capture(); }
    bool canRestore(const brikko::SavedGame& game) override {
        return brikko::GameEngine::CanRestore(game);
    }
    void restoreGame(const brikko::SavedGame& game) override {
        if (!engine_.Restore(game)) std::abort(); // it passed canRestore
    }
    void setGameLoaded(bool loaded) override { engine_.SetGameLoaded(loaded); }

private:
    brikko::GameEngine& engine_;
};

class QuietDialogs : public brikko::SlotDialogUi {
public:
    std::optional<std::string> askGameName(const std::string&) override { return std::nullopt; }
    void showNotice(const brikko::Notice&) override {}
};

// The loaded game played on for a while, the way a player would.
void playOn(brikko::GameEngine& engine) {
    engine.sbNewGameClick();
    for (int step = 0; step < 40 && engine.State().InGame; ++step) {
        switch (step % 4) {
        case 0:
            engine.Turn();
            break;
        case 1:
            engine.MoveLeft();
            break;
        case 2:
            engine.MoveRight();
            break;
        default:
            engine.Drop();
            break;
        }
        engine.tBrikkoTimer();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= brikko::kSaveRecordSize) {
        const brikko::SaveRecord record = brikko::decodeSaveRecord({data, size});
        if (record.name.size() > brikko::kSaveNameCapacity) std::abort();
        const auto again = brikko::encodeSaveRecord(record);
        if (again.size() != brikko::kSaveRecordSize) std::abort();
        if (!(brikko::decodeSaveRecord(again) == record)) std::abort();
    }

    std::FILE* f = std::fopen("brikko1.sav", "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();

    brikko::testing::FakePorts ports;
    brikko::GameEngine engine(ports.ports());
    EngineGame game(engine);
    QuietDialogs dialogs;
    brikko::LoadSave slots(dialogs, game);
    (void)brikko::slotCaptions();
    try {
        slots.run(2, 1, "");
    } catch (const brikko::IoError&) {
    }
    if (engine.State().GameLoaded != brikko::kFalse) playOn(engine);
    return 0;
}
