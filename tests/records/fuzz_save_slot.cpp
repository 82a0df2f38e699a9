// Decodes arbitrary bytes as a slot file and loads it. Decoding must be total, a record must
// survive being written again, and only a state in range may reach the game.

#include "platform/io_error.h"
#include "records/load_save.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class CheckingGame : public brikko::SavedGameHost {
public:
    void FErase() override {}
    void FDraw() override {}
    brikko::SavedGame captureGame() override { return {}; }
    bool canRestore(const brikko::SavedGame& game) override {
        if (!brikko::savedGameInRange(game)) std::abort();
        return true;
    }
    void restoreGame(const brikko::SavedGame& game) override {
        if (!brikko::savedGameInRange(game)) std::abort();
    }
    void setGameLoaded(bool) override {}
};

class QuietDialogs : public brikko::SlotDialogUi {
public:
    std::optional<std::string> askGameName(const std::string&) override { return std::nullopt; }
    void showNotice(const brikko::Notice&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= brikko::kSaveRecordSize) {
        const brikko::SaveRecord record = brikko::decodeSaveRecord({data, size});
        if (record.name.size() > brikko::kSaveNameCapacity) std::abort();
        const auto again = brikko::encodeSaveRecord(record);
        if (again.size() != brikko::kSaveRecordSize) std::abort();
        if (!(brikko::decodeSaveRecord(again) == record)) std::abort();
        (void)brikko::savedGameInRange(record.game);
    }

    std::FILE* f = std::fopen("brikko1.sav", "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();

    CheckingGame game;
    QuietDialogs dialogs;
    brikko::LoadSave slots(dialogs, game);
    (void)brikko::slotCaptions();
    try {
        slots.run(2, 1, "");
    } catch (const brikko::IoError&) {
    }
    return 0;
}
