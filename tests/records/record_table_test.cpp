/*
 * Checks the top ten table from the end of a game to the file on disk, with the window and its
 * dialogs replaced by one recording fake. TestTable shows the result, reads brikko.top, asks for a
 * name if the score earns a place, writes the table and opens the table dialog, which the fake
 * passes on to FormActivate with the current tag. The tag carries the new place to the dialog and
 * is back at 0 afterwards. Other tests drive the dialog, Clear, Association and the name check
 * directly, comparing notices, shown texts and file bytes.
 */
#include "records/record_table.h"

#include "platform/io_error.h"
#include "record_printers.h"
#include "records/top_rules.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

namespace brikko {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Every message box of the record table: its icon, owner window and buttons.
struct MessageRow {
    NoticeIcon icon;
    NoticeOwner owner;
    bool yesNo;
};
// Keyed by the exact text. FakeUi::showNotice checks each box against its row, so a new or
// reworded message needs a change here too.
const std::map<std::string, MessageRow> kMessages = {
    {"Brikko TOP10 file not found. File recreated.",
     {NoticeIcon::Error, NoticeOwner::TableDialog, false}},
    {"Error in Brikko TOP10 file. Click TOP10 button...",
     {NoticeIcon::Error, NoticeOwner::GameWindow, false}},
    {"Error in Brikko TOP10 file. File deleted.",
     {NoticeIcon::Error, NoticeOwner::TableDialog, false}},
    {"Clear. Are You sure?", {NoticeIcon::Question, NoticeOwner::TableDialog, true}},
    {"Enter Your name, please...", {NoticeIcon::Warning, NoticeOwner::NameDialog, false}},
    {"File not found. Try again...", {NoticeIcon::Warning, NoticeOwner::TableDialog, false}},
    {"This is not a Brikko TOP10 file...", {NoticeIcon::Error, NoticeOwner::TableDialog, false}},
    {"New Brikko TOP10 successfully added...",
     {NoticeIcon::Warning, NoticeOwner::TableDialog, false}},
};

// Stands in for the game window and the three dialogs. Showing the table runs the table
// dialog's activation with the game window's Tag, as the real dialog does.
class FakeUi : public RecordTableUi {
public:
    // Must be set before a table is shown, as sbTableClick calls through it.
    RecordTable* table = nullptr;
    std::vector<std::string> events; // the order of everything shown
    std::vector<Notice> notices;
    std::deque<bool> answers; // Yes/No answers, Yes when none is left
    std::string name = "Ann";
    std::vector<std::string> results;
    std::vector<TableTexts> shown;
    // The place to mark in the table, counted from 1, with 0 for none.
    int gameTag = 0;
    // The tag at the moment the table opens. It has to be recorded then, because it is 0 again
    // once TestTable returns.
    std::vector<int> tagsWhileShown;
    // Empty stands for a cancelled file dialog.
    std::optional<std::string> chosenFile;

    bool showNotice(const Notice& notice) override {
        // Whatever test shows it, a message box looks as the message table says.
        const auto row = kMessages.find(notice.text);
        // EXPECT_NE records a failure but goes on, so the row is tested again before it is used.
        EXPECT_NE(row, kMessages.end()) << notice.text;
        if (row != kMessages.end()) {
            EXPECT_EQ(notice.icon, row->second.icon) << notice.text;
            EXPECT_EQ(notice.owner, row->second.owner) << notice.text;
            EXPECT_EQ(notice.yesNo, row->second.yesNo) << notice.text;
        }
        EXPECT_EQ(notice.caption, "TOP10");
        notices.push_back(notice);
        events.push_back("notice: " + notice.text);
        // A box without Yes and No takes nothing from the queue, so queued answers go to questions
        // only.
        if (!notice.yesNo || answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showResult(const std::string& text) override {
        results.push_back(text);
        events.push_back("result");
    }
    std::string askName() override {
        events.push_back("name");
        return name;
    }
    void sbTableClick() override {
        // Recorded before the activation, so notices raised by the dialog come after "table" in
        // the events.
        events.push_back("table");
        tagsWhileShown.push_back(gameTag);
        table->FormActivate(gameTag);
    }
    void setGameTag(int place) override { gameTag = place; }
    void showTableTexts(const TableTexts& texts) override { shown.push_back(texts); }
    std::optional<std::string> chooseTableFile() override { return chosenFile; }

    std::vector<std::string> noticeTexts() const {
        std::vector<std::string> texts;
        for (const Notice& n : notices) texts.push_back(n.text);
        return texts;
    }
};

struct Fixture {
    TempDir dir;
    FakeUi ui;
    RecordTable records{ui};
    // The two objects refer to each other: the table gets the UI when it is built, and the UI gets
    // the table here.
    Fixture() { ui.table = &records; }
};

// Fills places from the first in the order given, without sorting, and leaves the rest empty. At
// most ten scores fit, and they should be listed from high to low.
TopTable tableOf(std::initializer_list<std::int32_t> scores) {
    TopTable table = emptyTopTable();
    std::size_t i = 0;
    for (std::int32_t s : scores) {
        table[i] = TopRecord{"p" + std::to_string(i + 1), s, 1, 2};
        ++i;
    }
    // The file marker lives in the level field of the first record, so the level of place one
    // cannot be kept there.
    table[0].level = kFileMarker;
    return table;
}

const char kNotFound[] = "Brikko TOP10 file not found. File recreated.";
const char kDeleted[] = "Error in Brikko TOP10 file. File deleted.";
const char kClickTop10[] = "Error in Brikko TOP10 file. Click TOP10 button...";

// Each line ends with a carriage return, the last one too.
std::string column(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r";
    return text;
}

// The result is shown before the file is looked at, so the notice about the missing file comes
// second.
TEST(GameOver, FirstGameWithoutAFileRecreatesItAndTakesPlaceOne) {
    Fixture f;
    f.records.TestTable(740, 12, 3);

    EXPECT_EQ(f.ui.events, (std::vector<std::string>{"result", std::string("notice: ") + kNotFound,
                                                     "name", "table"}));
    EXPECT_EQ(f.ui.results[0], "\rScore: 740\rLines: 12\rLevel: 3");
    EXPECT_EQ(f.ui.notices[0],
              (Notice{kNotFound, "TOP10", NoticeIcon::Error, NoticeOwner::TableDialog, false}));
    TopTable expected = emptyTopTable();
    // The level reached was 3, but place one stores the marker instead.
    expected[0] = TopRecord{"Ann", 740, 12, kFileMarker};
    expected[1].level = kFileMarker; // the old first record carries the marker down
    EXPECT_EQ(readTopFile(), expected);

    ASSERT_EQ(f.ui.shown.size(), 1u);
    const TableTexts& texts = f.ui.shown[0];
    EXPECT_EQ(texts.lbNumber, column({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Thirteen characters are "Ann" and "<empty>" with their carriage returns, 4 + 8, and the
    // first character of the next line.
    EXPECT_EQ(texts.lbName.substr(0, 13), "Ann\r<empty>\r<");
    EXPECT_EQ(texts.lbScore, column({"740", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(texts.lbYour, column({">>", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(f.ui.tagsWhileShown, std::vector<int>{1});
    EXPECT_EQ(f.ui.gameTag, 0);
}

TEST(GameOver, ScoreZeroAsksNoNameAndRewritesTheTableUnchanged) {
    Fixture f;
    auto bytes = encodeTopTable(emptyTopTable());
    bytes[10] = 'X'; // a meaningless name byte after the length: the rewrite zeroes it
    writeBytes("brikko.top", bytes);

    f.records.TestTable(0, 0, 1);

    EXPECT_EQ(f.ui.events, (std::vector<std::string>{"result", "table"}));
    EXPECT_EQ(readBytes("brikko.top"), encodeTopTable(emptyTopTable()));
    // With tag 0 the column is an empty string, not ten blank lines.
    EXPECT_EQ(f.ui.shown.at(0).lbYour, "");
    EXPECT_EQ(f.ui.tagsWhileShown, std::vector<int>{0});
}

// A result ranks below an equal score: 600 goes under the existing 600 to place 4, while 601 takes
// place 3. For the same reason 101 beats the last score of 100, but 100 itself earns no place.
TEST(GameOver, ResultsTakeTheirPlaces) {
    struct Case {
        std::int32_t score;
        int place;
    } cases[] = {{600, 4}, {601, 3}, {1000, 1}, {101, 10}, {100, 0}};
    for (const Case& c : cases) {
        Fixture f;
        const TopTable before = tableOf({900, 800, 600, 500, 400, 300, 200, 150, 120, 100});
        writeTopFile(before);
        // Longer than the name field, so the stored name is cut to its first 20 characters.
        f.ui.name = "abcdefghijklmnopqrstuvwxy"; // 25 characters
        f.records.TestTable(c.score, 9, 4);

        TopTable expected = before;
        // The expected table comes from the ranking rules directly, so this test covers the
        // placing and the file, not enterResult itself.
        if (c.place != 0) enterResult(expected, c.place, "abcdefghijklmnopqrst", c.score, 9, 4);
        EXPECT_EQ(readTopFile(), expected) << c.score;
        EXPECT_EQ(f.ui.tagsWhileShown, std::vector<int>{c.place}) << c.score;
        EXPECT_EQ(f.ui.gameTag, 0);
        if (c.place == 1) {
            EXPECT_EQ(readTopFile()[1].level, kFileMarker);
        }
    }
}

// A score of 1000 would take place one, but a blank name drops the whole entry: the file is not
// changed, the table is not opened and the tag stays 0.
TEST(GameOver, ANameDialogEndedOverANameItWouldRefuseEntersNothing) {
    // The session closing under the name dialog ends it with whatever its edit holds.
    for (const char* left : {"", "   "}) {
        Fixture f;
        writeTopFile(tableOf({900, 800, 600, 500, 400, 300, 200, 150, 120, 110}));
        const auto before = readBytes("brikko.top");
        f.ui.name = left;
        f.records.TestTable(1000, 7, 3);
        EXPECT_EQ(readBytes("brikko.top"), before) << '"' << left << '"';
        EXPECT_EQ(f.ui.events, (std::vector<std::string>{"result", "name"}));
        EXPECT_EQ(f.ui.gameTag, 0);
    }
}

TEST(GameOver, WrongMarkerEntersNothingAndTheDialogThenRecreatesTheFile) {
    Fixture f;
    TopTable table = tableOf({900, 800});
    // Any value but the marker in this field makes the whole file foreign.
    table[0].level = 5;
    writeTopFile(table);
    const auto before = readBytes("brikko.top");

    // At the end of a game the bad file is only reported, with the game window as owner, and its
    // bytes stay as they are.
    f.records.TestTable(1000, 1, 1);
    EXPECT_EQ(f.ui.events,
              (std::vector<std::string>{"result", std::string("notice: ") + kClickTop10}));
    EXPECT_EQ(f.ui.notices[0].owner, NoticeOwner::GameWindow);
    EXPECT_EQ(readBytes("brikko.top"), before);

    f.ui.events.clear();
    f.records.FormActivate(0);
    // The dialog repairs in two steps: it deletes the bad file, then finds none and recreates it,
    // hence two notices.
    EXPECT_EQ(f.ui.events, (std::vector<std::string>{std::string("notice: ") + kDeleted,
                                                     std::string("notice: ") + kNotFound}));
    EXPECT_EQ(f.ui.notices[1].owner, NoticeOwner::TableDialog);
    EXPECT_EQ(readTopFile(), emptyTopTable());
    EXPECT_EQ(f.ui.shown.back().lbName,
              column({"<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>",
                      "<empty>", "<empty>", "<empty>"}));
}

// The file has 300 of its 360 bytes. The game over passes the error on and keeps the file, whereas
// the table dialog in the next test replaces it.
TEST(GameOver, AShortFileRaisesAndEntersNothing) {
    Fixture f;
    writeBytes("brikko.top", std::vector<unsigned char>(300, 0));
    EXPECT_THROW(f.records.TestTable(1000, 1, 1), IoError);
    EXPECT_EQ(f.ui.events, std::vector<std::string>{"result"});
    EXPECT_EQ(readBytes("brikko.top").size(), 300u);
}

TEST(TableDialog, AShortFileIsDeletedAndRecreated) {
    Fixture f;
    writeBytes("brikko.top", std::vector<unsigned char>(300, 0));
    f.records.FormActivate(0);
    EXPECT_EQ(f.ui.noticeTexts(), (std::vector<std::string>{kDeleted, kNotFound}));
    EXPECT_EQ(readBytes("brikko.top"), encodeTopTable(emptyTopTable()));
}

// Ten records take 360 bytes, and the 40 bytes after them do no harm to reading. The next write
// drops them.
TEST(TableDialog, ALongerFileIsReadAndRewrittenAsTenRecords) {
    Fixture f;
    auto bytes = encodeTopTable(tableOf({900, 800}));
    bytes.resize(400, 0x77);
    writeBytes("brikko.top", bytes);

    f.records.FormActivate(0);
    EXPECT_TRUE(f.ui.notices.empty());
    EXPECT_EQ(f.ui.shown.at(0).lbScore.substr(0, 8), "900\r800\r");
    // 850 falls between 900 and 800 and so takes place two.
    f.records.TestTable(850, 1, 1);
    EXPECT_EQ(readBytes("brikko.top").size(), 360u);
    EXPECT_EQ(readTopFile()[1].score, 850);
}

TEST(TableDialog, MissingFileIsCreatedAndMarksOnlyWithATag) {
    Fixture f;
    // Tag 3 marks the third line, even in a table that was just created.
    f.records.FormActivate(3);
    EXPECT_EQ(f.ui.noticeTexts(), std::vector<std::string>{kNotFound});
    EXPECT_EQ(f.ui.shown.at(0).lbYour, column({"", "", ">>", "", "", "", "", "", "", ""}));
}

TEST(Clear, AsksThenEmptiesPlacesFourToTen) {
    Fixture f;
    const TopTable full = tableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    writeTopFile(full);

    // Answering No must neither write the file nor refresh the shown table.
    f.ui.answers = {false};
    f.records.bbClearClick();
    EXPECT_EQ(f.ui.notices.at(0), (Notice{"Clear. Are You sure?", "TOP10", NoticeIcon::Question,
                                          NoticeOwner::TableDialog, true}));
    EXPECT_EQ(readTopFile(), full);
    EXPECT_TRUE(f.ui.shown.empty());

    f.ui.answers = {true};
    f.records.bbClearClick();
    TopTable expected = full;
    clearLowerPlaces(expected);
    EXPECT_EQ(readTopFile(), expected);
    // Clear shows the table again without marking a place.
    EXPECT_EQ(f.ui.shown.at(0).lbYour, "");
    EXPECT_EQ(f.ui.shown.at(0).lbScore,
              column({"900", "800", "700", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(Association, MergesTheChosenFileAndLeavesItAlone) {
    Fixture f;
    writeTopFile(tableOf({500, 300}));
    std::filesystem::create_directory("elsewhere");
    // The second record equals the table's own 300 in score, lines and level and differs only in
    // name, to test what counts as a duplicate.
    TopTable other = tableOf({400, 300});
    other[1].name = "someone else";
    writeTopFile(other, "elsewhere/friend.top");
    const auto friendBytes = readBytes("elsewhere/friend.top");
    const auto home = std::filesystem::current_path();
    f.ui.chosenFile = (home / "elsewhere/friend.top").string();

    f.records.bbAddClick();

    // The chosen file is in another directory. If the current directory moved there, the relative
    // name brikko.top would point to a different file.
    EXPECT_EQ(std::filesystem::current_path(), home);
    EXPECT_EQ(f.ui.noticeTexts(),
              std::vector<std::string>{"New Brikko TOP10 successfully added..."});
    EXPECT_EQ(f.ui.notices[0].icon, NoticeIcon::Warning);
    const TopTable merged = readTopFile();
    EXPECT_EQ(merged[0].score, 500);
    EXPECT_EQ(merged[1].score, 400);
    // The two results of 300 count as one because the name is not compared, and the table's own
    // entry "p2" is the one that stays. The next place is therefore empty.
    EXPECT_EQ(merged[2], (TopRecord{"p2", 300, 1, 2}));
    EXPECT_EQ(merged[3], emptyPlace());
    EXPECT_EQ(readBytes("elsewhere/friend.top"), friendBytes);
    EXPECT_EQ(f.ui.shown.at(0).lbScore.substr(0, 14), "500\r400\r300\r0\r");
}

TEST(Association, RefusalsLeaveTheOwnTableAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> friendBytes; // empty: no such file
        const char* notice;                    // nullptr: IoError expected
    };
    TopTable foreign = tableOf({999});
    foreign[0].level = 1997;
    auto shortFile = encodeTopTable(tableOf({999}));
    // 200 bytes keep the first record with its correct marker, so the file passes the marker test
    // and fails on the missing records.
    shortFile.resize(200);
    auto shortForeign = encodeTopTable(foreign);
    // 36 bytes are exactly one record, enough for the marker to be read.
    shortForeign.resize(36); // the marker is tested before the rest is missed
    const Case cases[] = {
        {"missing", {}, "File not found. Try again..."},
        {"wrong marker", encodeTopTable(foreign), "This is not a Brikko TOP10 file..."},
        {"short", shortFile, nullptr},
        {"short with a wrong marker", shortForeign, "This is not a Brikko TOP10 file..."},
    };
    for (const Case& c : cases) {
        Fixture f;
        writeTopFile(tableOf({500, 300}));
        const auto own = readBytes("brikko.top");
        if (!c.friendBytes.empty()) writeBytes("friend.top", c.friendBytes);
        f.ui.chosenFile = "friend.top";
        if (c.notice) {
            f.records.bbAddClick();
            EXPECT_EQ(f.ui.noticeTexts(), std::vector<std::string>{c.notice}) << c.what;
        } else {
            EXPECT_THROW(f.records.bbAddClick(), IoError) << c.what;
        }
        // Whether refused by a notice or by an exception, a merge must not have written anything
        // or shown a table.
        EXPECT_EQ(readBytes("brikko.top"), own) << c.what;
        EXPECT_TRUE(f.ui.shown.empty()) << c.what;
    }
}

TEST(Association, CancelDoesNothing) {
    Fixture f;
    writeTopFile(tableOf({500}));
    const auto own = readBytes("brikko.top");
    // No file was chosen in the fake, so the dialog counts as cancelled.
    f.records.bbAddClick();
    EXPECT_TRUE(f.ui.notices.empty());
    EXPECT_EQ(readBytes("brikko.top"), own);
}

// The result tells the name dialog whether it may close, and a notice appears only on refusal.
TEST(NameDialog, AnEmptyNameIsRefusedWithAWarning) {
    Fixture f;
    EXPECT_TRUE(f.records.acceptName("x"));
    EXPECT_TRUE(f.ui.notices.empty());
    EXPECT_FALSE(f.records.acceptName(""));
    EXPECT_EQ(f.ui.notices.at(0), (Notice{"Enter Your name, please...", "TOP10",
                                          NoticeIcon::Warning, NoticeOwner::NameDialog, false}));
}

TEST(NameDialog, ANameOfSpacesOnlyCountsAsEmpty) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // Tabs and the byte 0xA0, a no-break space in Latin-1, count as blank like a space. One other
    // character is enough, even a full stop, and spaces around a name do not matter.
    const Case cases[] = {{"          ", false}, {" ", false},    {"\xA0 \xA0", false},
                          {" \t", false},        {" Ann ", true}, {"  .", true}};
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.records.acceptName(c.name), c.accepted) << '"' << c.name << '"';
        EXPECT_EQ(f.ui.notices.size(), c.accepted ? 0u : 1u) << '"' << c.name << '"';
    }
}

} // namespace
} // namespace brikko
