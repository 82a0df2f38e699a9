#include "engine/engine_fixture.h"
#include "record_printers.h"
#include "temp_dir.h"

#include "records/engine_saved_game.h"
#include "records/load_save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace brikko {
namespace {

using testing::FakePorts;
using testing::TempDir;

class NamingSlots final : public SlotDialogUi {
public:
    std::optional<std::string> askGameName(const std::string&) override { return "Night"; }
    void showNotice(const Notice& notice) override { notices.push_back(notice); }
    std::vector<Notice> notices;
};

class EngineSavedGameTest : public testing::EngineTest {
protected:
    TempDir dir;
    NamingSlots ui;
};

// Where a slot file keeps each option's flag.
struct OptionFlag {
    Option option;
    std::size_t offset;
};
constexpr OptionFlag kOptionFlags[] = {
    {Option::cbNext, 164},  {Option::cbColors, 168}, {Option::cbRndColor, 172},
    {Option::cbSuper, 176}, {Option::cbRules, 180},  {Option::cbDownKey, 184},
};

std::int32_t flagAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return std::int32_t(std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                        std::uint32_t(bytes[offset + 2]) << 16 |
                        std::uint32_t(bytes[offset + 3]) << 24);
}

TEST_F(EngineSavedGameTest, EachOptionIsSavedInItsOwnFlagAlone) {
    StartGame(1, 2);
    EngineSavedGame host(engine);
    for (const OptionFlag& checked : kOptionFlags) {
        for (const OptionFlag& f : kOptionFlags) fake.options.checked_[f.option] = false;
        fake.options.checked_[checked.option] = true;
        LoadSave(ui, host).run(1, 1, kEmptySlotCaption);
        const std::vector<std::uint8_t> bytes = testing::readBytes(slotFileName(1));
        ASSERT_EQ(bytes.size(), kSaveRecordSize);
        for (const OptionFlag& f : kOptionFlags)
            EXPECT_EQ(flagAt(bytes, f.offset), f.offset == checked.offset ? -1 : 0)
                << "flag at " << f.offset << " with only the option of " << checked.offset
                << " checked";
    }
}

TEST_F(EngineSavedGameTest, EachFlagLoadsIntoItsOwnOptionAlone) {
    SaveRecord record;
    record.name = "Flags";
    record.game.FigNo = 1;
    record.game.NextFigNo = 2;
    record.game.FigX = 2;
    record.game.FigY = 3;
    record.game.Interval = 990;
    const std::vector<std::uint8_t> plain = encodeSaveRecord(record);
    for (const OptionFlag& f : kOptionFlags) ASSERT_EQ(flagAt(plain, f.offset), 0);

    for (const OptionFlag& stored : kOptionFlags) {
        std::vector<std::uint8_t> bytes = plain;
        bytes[stored.offset] = 1; // any value but 0 is on
        testing::writeBytes(slotFileName(2), bytes);
        FakePorts fresh;
        GameEngine loaded(fresh.ports());
        EngineSavedGame host(loaded);
        LoadSave(ui, host).run(2, 2, "Flags");
        ASSERT_EQ(loaded.State().GameLoaded, kTrue);
        for (const OptionFlag& f : kOptionFlags)
            EXPECT_EQ(fresh.options.Checked(f.option), f.offset == stored.offset)
                << "option of " << f.offset << " with only the flag at " << stored.offset << " set";
    }
}

TEST_F(EngineSavedGameTest, SavedGameResumesInAFreshEngineWhereItStood) {
    // A game with landed cells, non-default options and the falling figure moved and turned.
    fake.options.checked_[Option::cbNext] = false;
    fake.options.checked_[Option::cbSuper] = true;
    fake.options.checked_[Option::cbDownKey] = true;
    StartGame(2, 4, 3);
    Cell(0, 15) = 5;
    Cell(1, 15) = 6;
    engine.Turn();
    engine.MoveLeft();
    for (int i = 0; i < 3; ++i) engine.tBrikkoTimer();
    state().Score = 4321;
    state().LevelLines = 7;
    fake.tBrikko.interval_ = 1155;
    const auto glassWithFigure = state().Glass;
    const GameState before = engine.State();

    EngineSavedGame host(engine);
    LoadSave(ui, host).run(1, 4, kEmptySlotCaption);
    ASSERT_TRUE(std::filesystem::exists(slotFileName(4)));
    EXPECT_EQ(state().Glass, glassWithFigure); // the figure is back in the running game
    EXPECT_EQ(state().FigY, before.FigY);

    FakePorts fresh;
    GameEngine loaded(fresh.ports());
    EngineSavedGame loadedHost(loaded);
    LoadSave(ui, loadedHost).run(2, 4, "Night");
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(loaded.State().GameLoaded, kTrue);
    EXPECT_FALSE(std::filesystem::exists(slotFileName(4)));
    EXPECT_FALSE(fresh.options.Checked(Option::cbNext));
    EXPECT_TRUE(fresh.options.Checked(Option::cbSuper));
    EXPECT_TRUE(fresh.options.Checked(Option::cbDownKey));
    EXPECT_TRUE(fresh.options.Checked(Option::cbColors));
    EXPECT_EQ(loaded.State().FigY, before.FigY - 1);

    loaded.sbNewGameClick();
    EXPECT_EQ(loaded.State().GameLoaded, kFalse);
    EXPECT_EQ(loaded.State().InGame, kTrue);
    EXPECT_EQ(fresh.tBrikko.interval_, 1155);
    EXPECT_EQ(loaded.State().FigNo, before.FigNo);
    EXPECT_EQ(loaded.State().FigTurn, before.FigTurn);
    EXPECT_EQ(loaded.State().FigX, before.FigX);
    EXPECT_EQ(loaded.State().FigY, before.FigY);
    EXPECT_EQ(loaded.State().NextFigNo, before.NextFigNo);
    EXPECT_EQ(loaded.State().Glass, glassWithFigure);
    EXPECT_EQ(loaded.State().Score, 4321);
    EXPECT_EQ(loaded.State().Lines, before.Lines);
    EXPECT_EQ(loaded.State().Level, before.Level);
    EXPECT_EQ(loaded.State().LevelLines, 7);
    EXPECT_EQ(loaded.State().NextHidden, 1);
}

TEST_F(EngineSavedGameTest, ADamagedSlotIsRefusedAndKeptAndTheGameRunsOn) {
    SaveRecord good{"Broken", {}, 1998};
    good.game.FigNo = 1;
    good.game.NextFigNo = 2;
    good.game.FigX = 2;
    good.game.FigY = 3;
    good.game.Interval = 990;
    good.game.Score = 555;
    struct Case {
        const char* what;
        void (*damage)(SavedGame&);
    } cases[] = {
        {"figure 7", [](SavedGame& g) { g.FigNo = 7; }},
        {"next figure 9", [](SavedGame& g) { g.NextFigNo = 9; }},
        {"bar with turn 2", [](SavedGame& g) { g.FigTurn = 2; }},
        {"T with turn -1", [](SavedGame& g) { g.FigNo = 4, g.FigTurn = -1; }},
        {"cell 8", [](SavedGame& g) { g.Glass[40] = 8; }},
        {"interval 0", [](SavedGame& g) { g.Interval = 0; }},
        {"interval 10001", [](SavedGame& g) { g.Interval = 10001; }},
        {"a landed cell where the figure stood", [](SavedGame& g) { g.Glass[3 * 16 + 4] = 4; }},
    };
    EngineSavedGame host(engine);
    StartGame(0, 1);
    engine.sbPauseClick();
    const GameState running = engine.State();
    for (const Case& c : cases) {
        SaveRecord record = good;
        c.damage(record.game);
        const auto bytes = encodeSaveRecord(record);
        testing::writeBytes(slotFileName(5), bytes);
        ui.notices.clear();

        LoadSave(ui, host).run(2, 5, "Broken");
        EXPECT_EQ(testing::readBytes(slotFileName(5)), bytes) << c.what;
        ASSERT_EQ(ui.notices.size(), 1u) << c.what;
        EXPECT_EQ(ui.notices[0].text, "This saved game is damaged and cannot be loaded.");
        EXPECT_EQ(state().GameLoaded, kFalse) << c.what;
        EXPECT_EQ(state().Score, running.Score) << c.what;
        EXPECT_EQ(state().Glass, running.Glass) << c.what;
        EXPECT_EQ(state().FigNo, running.FigNo) << c.what;
    }

    testing::writeBytes(slotFileName(5), encodeSaveRecord(good));
    LoadSave(ui, host).run(2, 5, "Broken");
    EXPECT_EQ(state().GameLoaded, kTrue);
    EXPECT_EQ(state().Score, 555);
}

TEST_F(EngineSavedGameTest, RestoreNeedsAFigureThatFitsAndLeavesTheRunningGameAlone) {
    StartGame(0, 1);
    const GameState running = engine.State();
    EngineSavedGame host(engine);

    SavedGame game;
    game.FigNo = 1; // the bar, lying: four cells in one row from FigX
    game.FigTurn = 0;
    game.NextFigNo = 2;
    game.Interval = 990;
    struct Case {
        const char* what;
        std::int32_t FigX;
        std::int32_t FigY;
        int blockedCell; // a landed cell, -1 for none
        bool restorable;
    };
    const Case cases[] = {
        {"fits one row below the stored row", 2, 5, -1, true},
        {"stored above the well", 2, -1, -1, true},
        {"a landed cell where the figure stood", 2, 5, 3 * 16 + 6, false},
        {"on the bottom row when stored", 2, 15, -1, false},
        {"past the right wall", 6, 5, -1, false},
        {"far below the well", 2, 2147483647, -1, false},
    };
    for (const Case& c : cases) {
        game.Glass.fill(0);
        if (c.blockedCell >= 0) game.Glass[std::size_t(c.blockedCell)] = 4;
        game.FigX = c.FigX;
        game.FigY = c.FigY;
        EXPECT_EQ(host.canRestore(game), c.restorable) << c.what;
    }
    EXPECT_EQ(state().Glass, running.Glass);
    EXPECT_EQ(state().FigNo, running.FigNo);
    EXPECT_EQ(state().FigCells, running.FigCells);
}

TEST_F(EngineSavedGameTest, RestoreTakesOnlyAPlayableGameAndLeavesTheEngineAloneOtherwise) {
    StartGame(0, 1);
    const GameState running = engine.State();
    fake.options.checked_[Option::cbSuper] = false;

    SavedGame game;
    game.FigNo = 1;
    game.NextFigNo = 2;
    game.FigX = 2;
    game.FigY = 5;
    game.Interval = 990;
    game.Score = 777;
    game.options[Option::cbSuper] = true;
    game.Glass[std::size_t(3 * 16 + 6)] = 4; // where the bar stood when it was saved
    EXPECT_FALSE(engine.Restore(game));
    EXPECT_EQ(state().Score, running.Score);
    EXPECT_EQ(state().Glass, running.Glass);
    EXPECT_EQ(state().FigNo, running.FigNo);
    EXPECT_FALSE(fake.options.Checked(Option::cbSuper)); // the options are not touched either

    game.Glass.fill(0);
    EXPECT_TRUE(engine.Restore(game));
    EXPECT_EQ(state().Score, 777);
    EXPECT_EQ(state().FigNo, 1);
    EXPECT_EQ(state().LoadedInterval, 990);
    EXPECT_TRUE(fake.options.Checked(Option::cbSuper));
}

} // namespace
} // namespace brikko
