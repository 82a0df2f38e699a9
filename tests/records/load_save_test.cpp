/*
 * Checks how a game travels between a host and the five slot files, with the host and the dialogs
 * replaced by recording fakes. A test sets up the fakes or writes a slot file by hand, calls run
 * with a tag, a slot number and the caption shown for it, then compares the file bytes, the
 * recorded events and the restored game. Saving must take the falling figure out of the well,
 * capture, and draw it back. Loading consumes the file only when the host accepts the game.
 */
#include "records/load_save.h"

#include "platform/io_error.h"
#include "record_printers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace brikko {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Options not listed keep the value a fresh SavedOptions gives them.
SavedOptions checked(std::initializer_list<Option> options) {
    SavedOptions saved;
    for (const Option option : options) saved[option] = true;
    return saved;
}

// A game with a few landed cells and a falling figure written into the well, as the engine
// keeps it while the figure falls.
class FakeGame : public SavedGameHost {
public:
    // Holds the falling figure's cells in Glass, so a capture without FErase first would store
    // them as landed cells.
    SavedGame live;
    // A cell index is column * 16 + row: 3 * 16 + 4 is column 3, row 4. The four cells form a
    // square whose top left corner matches FigX 3 and FigY 4.
    std::vector<std::size_t> figureCells{3 * 16 + 4, 4 * 16 + 4, 3 * 16 + 5, 4 * 16 + 5};
    std::uint8_t figureColor = 6;
    std::vector<std::string> events;
    bool placeable = true;
    // Both optionals stay empty until the host is called, so a test can tell "never called" from
    // "called with false".
    std::optional<SavedGame> restored;
    std::optional<bool> loaded;

    FakeGame() {
        live.Score = 1234;
        live.Lines = 17;
        live.Level = 3;
        live.LevelLines = 5;
        live.Glass[0 * 16 + 15] = 1;
        live.Glass[7 * 16 + 15] = 7;
        live.options = checked({Option::cbNext, Option::cbRndColor, Option::cbRules});
        live.NextFigNo = 5;
        live.FigNo = 0;
        live.FigTurn = 0;
        live.FigX = 3;
        live.FigY = 4;
        live.Interval = 1155;
        // Puts the figure into the well, then forgets the event, so that tests see only what run
        // causes.
        FDraw();
        events.clear();
    }
    void FErase() override {
        events.push_back("FErase");
        for (std::size_t c : figureCells) live.Glass[c] = 0;
    }
    void FDraw() override {
        events.push_back("FDraw");
        for (std::size_t c : figureCells) live.Glass[c] = figureColor;
    }
    SavedGame captureGame() override {
        events.push_back("capture");
        return live;
    }
    bool canRestore(const SavedGame&) override { return placeable; }
    void restoreGame(const SavedGame& game) override { restored = game; }
    void setGameLoaded(bool on) override { loaded = on; }
};

class FakeDialogs : public SlotDialogUi {
public:
    std::optional<std::string> answer = "My game";
    std::vector<std::string> offered;
    std::vector<Notice> notices;
    std::optional<std::string> askGameName(const std::string& text) override {
        offered.push_back(text);
        return answer;
    }
    void showNotice(const Notice& notice) override { notices.push_back(notice); }
};

// LoadSave is built from the dialogs and the game, so both are declared before it.
struct Fixture {
    TempDir dir;
    FakeGame game;
    FakeDialogs dialogs;
    LoadSave slots{dialogs, game};
};

// The same tags that slotDialogTitles takes: 1 saves, 2 loads.
constexpr int kSave = 1, kLoad = 2;

TEST(SlotDialog, TitlesFollowTheTag) {
    EXPECT_EQ(slotDialogTitles(1).caption, "Save game");
    EXPECT_EQ(slotDialogTitles(1).lbSelect, "Select place for save");
    EXPECT_EQ(slotDialogTitles(2).caption, "Load game");
    EXPECT_EQ(slotDialogTitles(2).lbSelect, "Select game for load");
}

// A record is 208 bytes. The 207-byte file is one short and reads as free, while the 300-byte one
// still shows its name, as bytes after the record are ignored.
TEST(SlotDialog, CaptionsShowStoredNamesAndEmptyForMissingOrShortFiles) {
    TempDir dir;
    SaveRecord record;
    record.name = "First";
    record.marker = 0; // the marker is not looked at
    writeBytes("brikko1.sav", encodeSaveRecord(record));
    writeBytes("brikko2.sav", std::vector<unsigned char>(207, 3));
    auto longer = encodeSaveRecord(SaveRecord{"Third", {}, 1998});
    longer.resize(300, 9);
    writeBytes("brikko3.sav", longer);
    EXPECT_EQ(slotCaptions(),
              (std::array<std::string, 5>{"First", "<empty>", "Third", "<empty>", "<empty>"}));
}

TEST(Saving, StoresTheWellWithoutTheFallingFigureAndPutsItBack) {
    Fixture f;
    const SavedGame before = f.game.live;
    f.slots.run(kSave, 2, "<empty>");

    // The order matters: capturing before FErase would store the figure as landed cells, and
    // without FDraw it would vanish from the live well.
    EXPECT_EQ(f.game.events, (std::vector<std::string>{"FErase", "capture", "FDraw"}));
    EXPECT_EQ(f.game.live, before);
    EXPECT_EQ(f.dialogs.offered, std::vector<std::string>{""});
    const SaveRecord stored = decodeSaveRecord(readBytes("brikko2.sav"));
    EXPECT_EQ(stored.name, "My game");
    EXPECT_EQ(stored.marker, 1998);
    for (std::size_t c : f.game.figureCells) EXPECT_EQ(stored.game.Glass[c], 0) << c;
    EXPECT_EQ(stored.game.Glass[0 * 16 + 15], 1);
    EXPECT_EQ(stored.game.Glass[7 * 16 + 15], 7);
    // The row is stored one less than the live one: 4 becomes 3.
    EXPECT_EQ(stored.game.FigY, 3);
}

// The offered text comes from the caption, not from the file: slot 4 holds "Old game" in each
// case, yet the caption "<empty>" offers an empty text. The 25 typed letters are cut to the 18
// that the name field holds.
TEST(Saving, NamesAreOfferedDefaultedAndCut) {
    struct Case {
        const char* caption;
        std::string typed;
        const char* offered;
        const char* stored;
    } cases[] = {
        {"Old game", "New game", "Old game", "New game"},
        {"<empty>", "", "", "No name"},
        {"<empty>", "abcdefghijklmnopqrstuvwxy", "", "abcdefghijklmnopqr"},
    };
    for (const Case& c : cases) {
        Fixture f;
        writeBytes("brikko4.sav", encodeSaveRecord(SaveRecord{"Old game", {}, 1998}));
        f.dialogs.answer = c.typed;
        f.slots.run(kSave, 4, c.caption);
        EXPECT_EQ(f.dialogs.offered, std::vector<std::string>{c.offered});
        EXPECT_EQ(slotCaptions()[3], c.stored);
    }
}

// The name is asked for before the game is touched, so cancelling leaves no FErase or FDraw
// behind.
TEST(Saving, CancelWritesNothing) {
    Fixture f;
    const auto old = encodeSaveRecord(SaveRecord{"Keep me", {}, 1998});
    writeBytes("brikko1.sav", old);
    f.dialogs.answer.reset();
    f.slots.run(kSave, 1, "Keep me");
    EXPECT_EQ(readBytes("brikko1.sav"), old);
    EXPECT_TRUE(f.game.events.empty());
}

// Pins the file layout by offset. Numbers are little-endian, and a byte not set below must be
// zero, including the rest of the name field, the gaps between fields and the cells of the erased
// figure.
TEST(Saving, WritesTheRecordByteByByte) {
    Fixture f;
    // Four different bytes, so that a wrong byte order shows: they land as 4, 3, 2, 1.
    f.game.live.Score = 0x01020304;
    f.game.live.Lines = -2;
    f.game.live.options = checked({Option::cbNext, Option::cbSuper, Option::cbDownKey});
    f.game.live.FigNo = 4;
    f.game.live.FigTurn = 3;
    f.game.live.FigX = -1;
    f.game.live.FigY = 0;
    f.game.live.Interval = 55;
    f.game.live.LevelLines = 20;
    f.dialogs.answer = "Zoe\xE9";
    f.slots.run(kSave, 5, "<empty>");

    std::vector<unsigned char> expected(208, 0);
    expected[0] = 4;
    expected[1] = 'Z', expected[2] = 'o', expected[3] = 'e', expected[4] = 0xE9;
    expected[20] = 4, expected[21] = 3, expected[22] = 2, expected[23] = 1;
    expected[24] = 0xFE; // lines -2
    std::fill_n(expected.begin() + 25, 3, 0xFF);
    expected[28] = 3;
    expected[32 + 15] = 1;
    expected[32 + 7 * 16 + 15] = 7;
    // The marker 1998 is 0x07CE, low byte first.
    expected[160] = 0xCE, expected[161] = 0x07;
    // Flags are four bytes each from offset 164 in the order of Option, and a checked one is all
    // ones. cbSuper is number 3, so it sits at 164 + 4 * 3 = 176.
    for (std::size_t flag : {164u, 176u, 184u}) std::fill_n(expected.begin() + flag, 4, 0xFF);
    expected[188] = 5, expected[189] = 4, expected[190] = 3;
    std::fill_n(expected.begin() + 192, 4, 0xFF); // column -1
    std::fill_n(expected.begin() + 196, 4, 0xFF); // row 0 stored as -1
    expected[200] = 55;
    expected[204] = 20;
    EXPECT_EQ(readBytes("brikko5.sav"), expected);
}

TEST(Loading, RestoresTheGameDeletesTheFileAndFreesTheSlot) {
    Fixture f;
    f.slots.run(kSave, 3, "<empty>");
    const SavedGame atSave = f.game.live;

    f.slots.run(kLoad, 3, "My game");
    ASSERT_TRUE(f.game.restored);
    // What comes back is the saved game without the figure's cells and with the row still one
    // less, so loading does not add the row back.
    SavedGame expected = atSave;
    for (std::size_t c : f.game.figureCells) expected.Glass[c] = 0;
    expected.FigY = atSave.FigY - 1;
    EXPECT_EQ(*f.game.restored, expected);
    EXPECT_EQ(f.game.restored->options,
              checked({Option::cbNext, Option::cbRndColor, Option::cbRules}));
    EXPECT_EQ(f.game.loaded, true);
    EXPECT_FALSE(std::filesystem::exists("brikko3.sav"));
    EXPECT_EQ(slotCaptions()[2], "<empty>");
}

// The host is still told that nothing was loaded: the comparison with false would fail if
// setGameLoaded had not been called.
TEST(Loading, AFreeSlotChangesNothing) {
    Fixture f;
    f.slots.run(kLoad, 1, "<empty>");
    EXPECT_FALSE(f.game.restored);
    EXPECT_EQ(f.game.loaded, false);
    EXPECT_TRUE(f.dialogs.notices.empty());
}

TEST(Loading, ReadsASlotFileBuiltByteByByteFromItsFirstRecord) {
    Fixture f;
    std::vector<unsigned char> bytes(300, 0xAA); // filler and trailing bytes are noise
    bytes[0] = 60;                               // a length past the field reads as 18
    for (int i = 0; i < 18; ++i) bytes[1 + std::size_t(i)] = (unsigned char)('A' + i);
    // Writes a 32-bit value low byte first.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = (unsigned char)(v >> (8 * i));
    };
    put(20, 98765);
    put(24, 40);
    put(28, 2);
    for (std::size_t i = 0; i < 128; ++i) bytes[32 + i] = (unsigned char)(i % 8);
    put(160, 0); // the marker is not tested
    // Any value other than zero counts as checked, so numbers 0, 2, 4 and 5 are on. 0x80000000
    // would be lost if only the low byte were tested.
    const std::uint32_t flags[] = {5, 0, 0x80000000u, 0, 1, 0xFFFFFFFFu};
    for (std::size_t i = 0; i < 6; ++i) put(164 + 4 * i, flags[i]);
    bytes[188] = 6, bytes[189] = 1, bytes[190] = 1;
    put(192, 2);
    put(196, 0xFFFFFFFFu);
    put(200, 330);
    put(204, 19);
    writeBytes("brikko2.sav", bytes);

    EXPECT_EQ(slotCaptions()[1], "ABCDEFGHIJKLMNOPQR");
    f.slots.run(kLoad, 2, "ABCDEFGHIJKLMNOPQR");
    ASSERT_TRUE(f.game.restored);
    const SavedGame& g = *f.game.restored;
    EXPECT_EQ(g.Score, 98765);
    EXPECT_EQ(g.Lines, 40);
    EXPECT_EQ(g.Level, 2);
    EXPECT_EQ(g.Glass[127], 7);
    EXPECT_EQ(g.Glass[9], 1);
    EXPECT_EQ(g.options,
              checked({Option::cbNext, Option::cbRndColor, Option::cbRules, Option::cbDownKey}));
    EXPECT_EQ(g.NextFigNo, 6);
    EXPECT_EQ(g.FigNo, 1);
    EXPECT_EQ(g.FigTurn, 1);
    EXPECT_EQ(g.FigX, 2);
    EXPECT_EQ(g.FigY, -1);
    EXPECT_EQ(g.Interval, 330);
    EXPECT_EQ(g.LevelLines, 19);
}

// Unlike a missing file, a short one is an error even though its caption reads "<empty>". It must
// throw before anything is restored or deleted.
TEST(Loading, AShortFileRaisesAndIsKept) {
    Fixture f;
    writeBytes("brikko1.sav", std::vector<unsigned char>(100, 0));
    EXPECT_THROW(f.slots.run(kLoad, 1, "<empty>"), IoError);
    EXPECT_FALSE(f.game.restored);
    EXPECT_EQ(readBytes("brikko1.sav").size(), 100u);
}

// The host is asked before the file is deleted, so a refused game stays on disk byte for byte and
// the player gets one warning.
TEST(Loading, AGameTheHostRefusesIsKeptWithAWarning) {
    Fixture f;
    const auto bytes = encodeSaveRecord(SaveRecord{"Broken", f.game.live, 1998});
    writeBytes("brikko5.sav", bytes);
    f.game.placeable = false;

    f.slots.run(kLoad, 5, "Broken");
    EXPECT_FALSE(f.game.restored);
    EXPECT_EQ(f.game.loaded, false);
    EXPECT_EQ(readBytes("brikko5.sav"), bytes);
    ASSERT_EQ(f.dialogs.notices.size(), 1u);
    EXPECT_EQ(f.dialogs.notices[0],
              (Notice{"This saved game is damaged and cannot be loaded.", "BRIKKO",
                      NoticeIcon::Warning, NoticeOwner::SlotDialog, false}));
}

} // namespace
} // namespace brikko
