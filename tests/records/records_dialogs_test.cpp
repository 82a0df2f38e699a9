/*
 * Drives the records dialogs as real Qt widgets, around a game engine built on fake ports, and
 * checks their layout, the boxes they raise and the files they leave. Simple tests show one dialog
 * directly and send it keys or clicks. Game-over and save tests queue their answers in a
 * ModalScript first, because the call or click that opens the nested dialogs comes back only after
 * they are closed. Boxes and file requests land in recording fakes shared through the fixture, and
 * results are read back from labels and from disk. The order of the fixture's members matters,
 * since later ones are built from earlier ones.
 */
#include "engine/engine_test_access.h"
#include "engine/fake_ports.h"
#include "modal_script.h"
#include "platform_qt/fake_message_presenter.h"
#include "platform_qt/file_dialog_typist.h"
#include "platform_qt/qt_app.h"
#include "platform_qt/type_text.h"
#include "record_printers.h"
#include "temp_dir.h"

#include "engine/game_engine.h"
#include "platform/qt/caption_bar.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "records/final_dialog.h"
#include "records/load_save_dialog.h"
#include "records/name_dialog.h"
#include "records/records_wiring.h"
#include "records/save_record.h"
#include "records/saved_name_dialog.h"
#include "records/table_dialog.h"
#include "records/top_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace brikko {
namespace {

using testing::FakeMessagePresenter;
using testing::ModalScript;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// A table column is one label with a line per place, so index i of the result is place i + 1.
// Empty lines are kept by the split, which is what lets a test find ">>" at its right index.
QStringList lines(const QLabel* label) {
    return label->text().split(QLatin1Char('\n'));
}

// A table with ten distinct scores, 1000 at place 1 down to 100 at place 10.
TopTable fullTable() {
    // Starting from the empty table leaves the fields not set below, level among them, at their
    // empty values. Changing level alone is then enough for the tests that need a damaged file.
    TopTable table = emptyTopTable();
    for (int i = 0; i < 10; ++i) {
        table[std::size_t(i)].name = "Player " + std::to_string(i + 1);
        table[std::size_t(i)].score = 1000 - 100 * i;
    }
    return table;
}

// Stands in for the system's file dialog while it lives. Building it swaps it in and keeps the
// chooser it replaced; destroying it puts that one back, so nested choosers must end in the
// reverse order of their creation.
class FakeChooser final : public FileChooser {
public:
    FakeChooser() : previous_(setFileChooser(this)) {}
    ~FakeChooser() override { setFileChooser(previous_); }

    // Notes the request, moves the process to another folder, then hands back the prepared answer.
    // The move is what lets a test notice a caller that fails to restore the working folder.
    std::optional<QString> choose(const OpenFileRequest& request) override {
        requests.push_back(request);
        // A real file dialog may leave the process in the folder the player browsed to.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        return answer;
    }

    std::vector<OpenFileRequest> requests;
    // Must be set before the click that opens the chooser; left alone, it gives the caller an
    // empty optional, meaning no file.
    std::optional<QString> answer;

private:
    // Kept only to be put back; the fake does not own it.
    FileChooser* previous_;
};

// Waits until a dialog shown is on the screen and has run what its showing queued: the table
// dialog fills itself only then.
void shownAndActivated(QWidget* dialog) {
    // A failed ASSERT here leaves only this helper. The calling test is marked as failed but runs
    // on, with the queued work below not yet delivered.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Delivers what was posted to the dialog itself, without waiting for a later turn of the event
    // loop.
    QCoreApplication::sendPostedEvents(dialog);
}

// Notes for each box whether its owner was on the screen when it came.
class OwnerWatchingPresenter final : public FakeMessagePresenter {
public:
    // The check happens before the base class answers, so it sees the screen as it was at the
    // moment the box was asked for.
    MessageAnswer present(const MessageRequest& request) override {
        // The handle is null for a widget that has no native window yet, so a missing owner and
        // one never shown both count as not on the screen.
        const QWindow* window = request.owner ? request.owner->windowHandle() : nullptr;
        ownerOnScreen.push_back(window && window->isExposed());
        return FakeMessagePresenter::present(request);
    }
    // Runs parallel to requests: entry i tells of the box in requests[i].
    std::vector<bool> ownerOnScreen;
};

// Shared ground for the dialog tests. Members are built from top to bottom and destroyed from
// bottom to top, so the Qt application exists before the first widget, and the engine, window and
// tag outlive the wiring that holds on to them.
class RecordsDialogsTest : public ::testing::Test {
protected:
    RecordsDialogsTest() {
        // Passes a call for the table on the fake dialogs port to the real table dialog. The hook
        // runs later than this constructor, when wiring is already complete.
        fake.dialogs.onTable_ = [this] { wiring.showTable(); };
        state().SoundOK = kTrue;
    }

    // Needs at least one box, since back() on an empty vector is undefined. Callers therefore
    // assert the number of requests first.
    const MessageRequest& lastBox() const { return boxes.requests.back(); }
    // Opens the table with show(), which does not block, so the test can go on to click its
    // buttons. The wait is needed before reading the labels.
    void showTable() {
        wiring.fmTable()->show();
        shownAndActivated(wiring.fmTable());
    }
    GameState& state() { return EngineTestAccess::State(engine); }

    // Has to stay ahead of the widgets below: Qt allows no QWidget before its application object.
    testing::QtAppFirst app;
    TempDir dir;
    FakeMessagePresenter boxes;
    FakeChooser chooser;
    testing::FakePorts fake;
    GameEngine engine{fake.ports()};
    QWidget gameWindow;
    // The place to mark in the table, counted from 1, with 0 for none. The wiring gets its
    // address, so a test can set it before showing the table or watch it change during a game
    // over.
    int gameTag = 0;
    RecordsWiring wiring{engine, &gameWindow, &gameTag};
};

// Checks the dialogs as built, before a show has filled in anything. Mismatches in the tables
// below are reported by name, and most do not stop the test, so one run lists many of them.
TEST_F(RecordsDialogsTest, DialogsHaveTheirLayout) {
    // The rectangle is relative to the control's parent. The "final Ok" button at {2, 2, 86, 26}
    // sits in a panel of 90 by 30, which leaves a margin of 2 on each side: 90 - 2 - 86 = 2 and 30
    // - 2 - 26 = 2.
    struct Place {
        const char* name;
        QWidget* control;
        QRect rect;
    };
    TfmFinal& result = *wiring.fmFinal();
    TfmName& name = *wiring.fmName();
    TfmTable& table = *wiring.fmTable();
    TfmLoadSave& slotDialog = *wiring.fmLoadSave();
    TfmSavedName& savedName = *wiring.fmSavedName();
    const Place places[] = {
        {"final client", result.client(), {1, 21, 260, 109}},
        {"final lbText", result.lbText, {10, 3, 239, 64}},
        {"final panel", result.Panel1, {85, 70, 90, 30}},
        {"final Ok", result.bbOk, {2, 2, 86, 26}},
        {"name client", name.client(), {1, 21, 289, 94}},
        {"name label", name.Label1, {43, 9, 203, 13}},
        {"name edName", name.edName, {43, 22, 203, 21}},
        {"name panel", name.Panel1, {102, 58, 85, 28}},
        {"name Accept", name.bbOk, {2, 2, 81, 24}},
        {"table client", table.client(), {1, 21, 342, 255}},
        {"table pbTop", table.pbTop, {71, 5, 200, 45}},
        {"table frame", table.Bevel2, {8, 54, 326, 162}},
        {"table lbYour", table.lbYour, {16, 59, 24, 152}},
        {"table lbNumber", table.lbNumber, {40, 59, 29, 158}},
        {"table lbName", table.lbName, {70, 59, 200, 158}},
        {"table lbScore", table.lbScore, {270, 59, 57, 158}},
        {"table Ok panel", table.Panel1, {28, 221, 85, 28}},
        {"table Clear panel", table.Panel2, {128, 221, 85, 28}},
        {"table Association panel", table.Panel3, {229, 221, 85, 28}},
        {"table Ok", table.bbOk, {2, 2, 81, 24}},
        {"slots client", slotDialog.client(), {1, 21, 173, 211}},
        {"slots lbSelect", slotDialog.lbSelect, {8, 8, 157, 13}},
        {"slot 1", slotDialog.bbSave[0], {6, 28, 161, 25}},
        {"slot 2", slotDialog.bbSave[1], {6, 56, 161, 25}},
        {"slot 3", slotDialog.bbSave[2], {6, 84, 161, 25}},
        {"slot 4", slotDialog.bbSave[3], {6, 112, 161, 25}},
        {"slot 5", slotDialog.bbSave[4], {6, 140, 161, 25}},
        {"slots Cancel panel", slotDialog.Panel1, {44, 174, 85, 28}},
        {"saved name client", savedName.client(), {1, 21, 296, 95}},
        {"saved name label", savedName.Label1, {8, 8, 279, 13}},
        {"saved name edit", savedName.edGameName, {52, 28, 193, 21}},
        {"saved name Accept panel", savedName.Panel1, {51, 58, 85, 28}},
        {"saved name Cancel panel", savedName.Panel2, {159, 58, 85, 28}},
    };
    for (const Place& p : places) EXPECT_EQ(p.control->geometry(), p.rect) << p.name;

    struct Caption {
        BrikkoDialog* dialog;
        const char* text;
        CaptionStyle style;
    };
    const Caption captions[] = {
        {&result, "FINAL", CaptionStyle::BarWithoutCloseBox},
        {&name, "TOP10", CaptionStyle::BarWithoutCloseBox},
        {&table, "The table of records", CaptionStyle::BarWithCloseBox},
        {&savedName, "Save game", CaptionStyle::BarWithoutCloseBox},
    };
    for (const Caption& c : captions) {
        EXPECT_EQ(c.dialog->captionStyle(), c.style) << c.text;
        // Stops the test here on a null bar, as the next line would dereference it.
        ASSERT_NE(c.dialog->captionBar(), nullptr) << c.text;
        EXPECT_EQ(c.dialog->captionBar()->text(), QString::fromUtf8(c.text));
    }
    // The slot dialog has the system's plain title: no caption painter, no border icons.
    EXPECT_EQ(slotDialog.captionStyle(), CaptionStyle::TitleOnly);
    ASSERT_NE(slotDialog.captionBar(), nullptr);
    EXPECT_FALSE(slotDialog.captionBar()->hasCloseBox());
    // The casts give the list one element type; without them the five different dialog types could
    // not share an initializer list.
    for (const BrikkoDialog* dialog :
         {static_cast<BrikkoDialog*>(&result), static_cast<BrikkoDialog*>(&name),
          static_cast<BrikkoDialog*>(&table), static_cast<BrikkoDialog*>(&slotDialog),
          static_cast<BrikkoDialog*>(&savedName)})
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint))
            << dialog->windowTitle().toStdString();

    // What a control shows before its dialog is first opened. The hint is compared for each row,
    // an empty one meaning that no tool tip may be set.
    struct Text {
        QWidget* control;
        const char* text;
        const char* hint;
        bool bold;
        bool italic;
    };
    const Text texts[] = {
        {result.bbOk, "Ok", "", true, false},
        {name.bbOk, "Accept", "", true, false},
        {table.bbOk, "Ok", "Return to main window", true, false},
        {table.bbClear, "Clear", "Clear 4-10 positions", true, false},
        {table.bbAdd, "Association", "Association with other TOP10 table", true, false},
        {table.lbYour, "", "", true, false},
        {table.lbNumber, "", "", true, true},
        {table.lbName, "", "", true, true},
        {table.lbScore, "", "", true, true},
        {slotDialog.lbSelect, "", "", true, false},
        {slotDialog.bbCancel, "Cancel", "", true, false},
        {slotDialog.bbSave[0], "", "", false, false},
        {savedName.Label1, "Enter name of game, please (18 chararacters)", "", true, false},
        {savedName.bbOk, "Accept", "", true, false},
        {savedName.bbCancel, "Cancel", "", true, false},
    };
    for (const Text& t : texts) {
        // Buttons are compared even when the expected text is empty, so the row for bbSave[0]
        // demands a slot button without a caption until the dialog is shown.
        if (auto* button = qobject_cast<QPushButton*>(t.control)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(t.text));
        }
        // For a label an empty expected text means "not checked here"; such rows serve the font
        // and hint checks only.
        if (auto* label = qobject_cast<QLabel*>(t.control); label && *t.text) {
            EXPECT_EQ(label->text(), QString::fromUtf8(t.text));
        }
        EXPECT_EQ(t.control->toolTip(), QString::fromUtf8(t.hint)) << t.text;
        EXPECT_EQ(t.control->font().bold(), t.bold) << t.control->objectName().toStdString();
        EXPECT_EQ(t.control->font().italic(), t.italic) << t.text;
    }
    EXPECT_EQ(name.Label1->text(), QStringLiteral("Enter Your name, please:"));
    EXPECT_EQ(table.lbName->font().pixelSize(), 12);
    EXPECT_EQ(result.lbText->font().pixelSize(), 11);
    EXPECT_TRUE(result.lbText->font().bold());
    EXPECT_EQ(table.topOrigin(), QPoint(0, 0));
    // Measured against a plain QLineEdit rather than a number: neither name edit sets a length
    // limit of its own, whatever the label above it says.
    EXPECT_EQ(name.edName->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(savedName.edGameName->maxLength(), QLineEdit().maxLength());

    // BRIKKO_GRAB_DIR=<folder> keeps a picture of each dialog there, for looking at.
    if (const char* folder = std::getenv("BRIKKO_GRAB_DIR")) {
        // Painted here at 200 by 45, the size that the layout above demands of pbTop.
        wiring.setTopPicture([] {
            QImage top(200, 45, QImage::Format_RGB32);
            top.fill(QColor(40, 60, 160));
            return top;
        }());
        // The slot dialog reads its mode from Tag when shown, 1 for saving, so it must be set
        // before the loop.
        slotDialog.Tag = 1;
        result.setText(QStringLiteral("\rScore: 1234\rLines: 56\rLevel: 7"));
        name.edName->setText(QStringLiteral("Ann"));
        // With a valid table on disk the table dialog has no reason to raise a box about a missing
        // file, and the picture shows ten filled places with the second one marked.
        writeTopFile(fullTable());
        gameTag = 2;
        // The two arrays run in step: files[i] names the picture of dialogs[i].
        BrikkoDialog* dialogs[] = {&result, &name, &table, &slotDialog, &savedName};
        const char* files[] = {"final", "name", "table", "slots", "saved_name"};
        for (int i = 0; i < 5; ++i) {
            BrikkoDialog* dialog = dialogs[i];
            dialog->show();
            shownAndActivated(dialog);
            dialog->grab().save(QString::fromUtf8(folder) + "/" + files[i] + ".png");
            // Closes each dialog before the next is shown, so that they do not pile up on the
            // screen.
            dialog->done(0);
        }
    }
}

TEST_F(RecordsDialogsTest, NameDialogTakesEnterAsAcceptAndKeepsTheName) {
    TfmName& dialog = *wiring.fmName();
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.edName);

    // With the edit still empty, Enter must raise the warning and leave the dialog open.
    QTest::keyClick(dialog.edName, Qt::Key_Return);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Enter Your name, please..."));
    EXPECT_EQ(lastBox().caption, QStringLiteral("TOP10"));
    EXPECT_EQ(lastBox().icon, MessageIcon::Warning);
    EXPECT_EQ(lastBox().owner, &dialog);
    EXPECT_TRUE(dialog.isVisible());

    // Neither Escape nor a close request leaves the dialog without a name.
    QTest::keyClick(dialog.edName, Qt::Key_Escape);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClicks(dialog.edName, QStringLiteral("Ann"));
    // Key_Enter is the key on the number pad and Key_Return, used above, the main one. Qt gives
    // them different codes, so both are tried.
    QTest::keyClick(dialog.edName, Qt::Key_Enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still the single box from the first Enter: Escape, the close request and the accepted name
    // added none.
    EXPECT_EQ(boxes.requests.size(), 1u);

    // The text survives closing, so the second time a click on the button is enough to accept it.
    dialog.show();
    EXPECT_EQ(dialog.edName->text(), QStringLiteral("Ann"));
    QTest::mouseClick(dialog.bbOk, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// Compares the media calls that showing a dialog makes, in order, for three settings of the two
// switches.
TEST_F(RecordsDialogsTest, ShowingPlaysTheSoundsTheSwitchesAllow) {
    struct Case {
        Flag soundOK;
        Flag effectsOn;
        std::vector<std::string> name;
        std::vector<std::string> table;
    };
    // EffectsOn alone does not silence the table: with sound on and effects off it still rewinds
    // mpCong but plays nothing. With SoundOK off neither dialog touches a player.
    const Case cases[] = {
        {kTrue, kTrue, {"mpCong.Play"}, {"mpCong.Rewind", "mpTable.Play"}},
        {kTrue, kFalse, {}, {"mpCong.Rewind"}},
        {kFalse, kTrue, {}, {}},
    };
    for (const Case& c : cases) {
        state().SoundOK = c.soundOK;
        state().EffectsOn = c.effectsOn;
        // Drops the calls of the previous show, which would otherwise be counted again in this
        // one.
        fake.log.clear();
        wiring.fmName()->show();
        EXPECT_EQ(fake.log.only({"mpCong", "mpTable"}), c.name);
        // Hides the dialog so that the next case's show() is a real showing; on a widget already
        // visible it would do nothing.
        wiring.fmName()->done(0);

        fake.log.clear();
        wiring.fmTable()->show();
        EXPECT_EQ(fake.log.only({"mpCong", "mpTable"}), c.table);
        wiring.fmTable()->done(0);
    }
}

// The test writes no table file, so showing the dialog has to report that and create one of full
// size.
TEST_F(RecordsDialogsTest, TableShowsTenEmptyPlacesAfterAFreshTableInit) {
    showTable();
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Brikko TOP10 file not found. File recreated."));
    EXPECT_EQ(lastBox().icon, MessageIcon::Error);
    EXPECT_EQ(lastBox().owner, wiring.fmTable());
    EXPECT_EQ(readBytes(kTopFileName).size(), kTopFileSize);

    const QStringList names = lines(wiring.fmTable()->lbName);
    // Guards the indexing below. More than ten lines are allowed, which is also why the numbers
    // are cut with mid before they are compared.
    ASSERT_GE(names.size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(names[i], QStringLiteral("<empty>")) << i;
    EXPECT_EQ(lines(wiring.fmTable()->lbNumber).mid(0, 10),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(lines(wiring.fmTable()->lbScore)[9], QStringLiteral("0"));
    // The game tag is still 0, so no place is marked.
    EXPECT_EQ(wiring.fmTable()->lbYour->text(), QString());
}

// The table's own messages come once the table dialog is on the screen, standing over it: a
// missing file, and a damaged one, which is deleted and made anew.
TEST_F(RecordsDialogsTest, TheTablesOwnMessagesComeOnceTheDialogIsOnTheScreen) {
    // One state of the file on disk and the boxes it must cause, in order. The damaged file causes
    // two, because once deleted it is then reported as not found.
    struct Case {
        const char* name;
        std::vector<unsigned char> file; // empty: no file
        std::vector<QString> texts;
    };
    TopTable damaged = fullTable();
    // This one field is enough to have the file rejected, although names and scores are in order.
    damaged[0].level = 5;
    const Case cases[] = {
        {"missing", {}, {QStringLiteral("Brikko TOP10 file not found. File recreated.")}},
        {"damaged",
         encodeTopTable(damaged),
         {QStringLiteral("Error in Brikko TOP10 file. File deleted."),
          QStringLiteral("Brikko TOP10 file not found. File recreated.")}},
    };
    for (const Case& c : cases) {
        // The previous case leaves a newly made file behind. Removing a file that is not there is
        // no error, so the first case passes here too.
        std::filesystem::remove(kTopFileName);
        if (!c.file.empty()) writeBytes(kTopFileName, c.file);
        // Made anew for each case, so its request count starts from zero; the boxes of this case
        // are expected here and not in the fixture's presenter.
        OwnerWatchingPresenter watcher;
        wiring.fmTable()->show();
        // The table's check of its file is queued by show() and runs only once events are
        // delivered, so no box may have come yet.
        EXPECT_TRUE(watcher.requests.empty()) << c.name << ": a box before the dialog is on view";
        shownAndActivated(wiring.fmTable());
        // Has to stop the test on a mismatch, since the loop indexes requests by the number of
        // expected texts.
        ASSERT_EQ(watcher.requests.size(), c.texts.size()) << c.name;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(watcher.requests[i].text, c.texts[i]) << c.name;
            EXPECT_EQ(watcher.requests[i].owner, wiring.fmTable()) << c.name;
            EXPECT_TRUE(watcher.ownerOnScreen[i]) << c.name << ": " << c.texts[i].toStdString();
        }
        EXPECT_EQ(lines(wiring.fmTable()->lbName)[0], QStringLiteral("<empty>")) << c.name;
        wiring.fmTable()->done(0);
    }
}

// Covers the mark, the character set of names and the Clear button, which empties places 4 to 10
// and leaves 1 to 3 alone.
TEST_F(RecordsDialogsTest, TableMarksThePlaceFromTheGameTagAndClearRemovesIt) {
    TopTable table = fullTable();
    table[2].name = "Jos\xE9 <b>"; // Windows-1252 and no markup
    writeTopFile(table);
    // Set before the show, as the dialog reads it while filling itself. Tag 3 puts ">>" on the
    // third line, index 2.
    gameTag = 3;
    showTable();
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_EQ(lines(wiring.fmTable()->lbYour).mid(0, 4), (QStringList{"", "", ">>", ""}));
    EXPECT_EQ(lines(wiring.fmTable()->lbName)[2], QStringLiteral("Jos\u00E9 <b>"));
    // From fullTable: 1000 - 100 * 2 = 800.
    EXPECT_EQ(lines(wiring.fmTable()->lbScore)[2], QStringLiteral("800"));

    // The presenter answers at once from this value, so it must be in place before the click.
    boxes.answer = MessageAnswer::Yes;
    QTest::mouseClick(wiring.fmTable()->bbClear, Qt::LeftButton);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Clear. Are You sure?"));
    EXPECT_EQ(lastBox().icon, MessageIcon::Question);
    EXPECT_EQ(lastBox().buttons, MessageButtons::YesNo);
    EXPECT_EQ(lastBox().owner, wiring.fmTable());
    // The mark goes although place 3 itself is kept.
    EXPECT_EQ(wiring.fmTable()->lbYour->text(), QString());
    const QStringList names = lines(wiring.fmTable()->lbName);
    // Index 2 is place 3, the last one kept; index 3 is place 4, the first one cleared.
    EXPECT_EQ(names[2], QStringLiteral("Jos\u00E9 <b>"));
    EXPECT_EQ(names[3], QStringLiteral("<empty>"));
    EXPECT_EQ(names[9], QStringLiteral("<empty>"));
    // Read back from disk: clearing changes the file and not just the labels.
    EXPECT_EQ(readTopFile()[3].score, 0);
    EXPECT_TRUE(wiring.fmTable()->isVisible());
}

TEST_F(RecordsDialogsTest, AssociationMergesTheChosenFileAndKeepsTheFolder) {
    // Taken before the click, because the fake chooser changes the working folder.
    const std::filesystem::path home = std::filesystem::current_path();
    TopTable own = emptyTopTable();
    own[0] = {"Own", 500, 1, kFileMarker};
    writeTopFile(own);
    TopTable other = emptyTopTable();
    other[0] = {"Other", 700, 1, kFileMarker};
    writeTopFile(other, "friend.top");
    // A full path, so that it still names the file after the chooser has moved the process
    // elsewhere.
    chooser.answer = QString::fromStdString((home / "friend.top").string());

    showTable();
    QTest::mouseClick(wiring.fmTable()->bbAdd, Qt::LeftButton);

    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, QStringLiteral("Select file for association..."));
    EXPECT_EQ(chooser.requests[0].filter,
              QStringLiteral("Brikko TOP10 files (*.top);;All Files (*)"));
    EXPECT_EQ(chooser.requests[0].defaultSuffix, QStringLiteral("top"));
    EXPECT_EQ(chooser.requests[0].owner, wiring.fmTable());
    // The caller has undone the chooser's folder change; otherwise the table would from then on be
    // looked for in the wrong folder.
    EXPECT_EQ(std::filesystem::current_path(), home);
    // Merged by score: Other with 700 goes above Own with 500, and the rest stays empty.
    EXPECT_EQ(lines(wiring.fmTable()->lbName).mid(0, 3), (QStringList{"Other", "Own", "<empty>"}));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("New Brikko TOP10 successfully added..."));
    EXPECT_EQ(lastBox().icon, MessageIcon::Warning);
    EXPECT_EQ(readTopFile()[0].name, "Other");
}

// Runs the real file dialog with a name typed into it that no file has. The refusal must come from
// the game's own box, and the table on disk must not change by a byte.
TEST_F(RecordsDialogsTest, AnAssociationFileNameTypedThatDoesNotExistGetsTheGamesOwnMessage) {
    TopTable own = emptyTopTable();
    own[0] = {"Own", 500, 1, kFileMarker};
    writeTopFile(own);
    const auto before = readBytes(kTopFileName);
    // Returns the fixture's chooser, which is put back after the click. The local name hides the
    // fixture's member of the same name within this test.
    FileChooser* fake = setFileChooser(nullptr); // the real dialog
    // Has to exist before the click, which does not return until the file dialog is closed.
    testing::FileDialogTypist typist(QStringLiteral("nobody"));

    showTable();
    QTest::mouseClick(wiring.fmTable()->bbAdd, Qt::LeftButton);
    setFileChooser(fake);

    EXPECT_TRUE(typist.typed());
    // No further window came up, so the file dialog did not complain about the name itself.
    EXPECT_EQ(typist.strayWindows(), std::vector<std::string>{});
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("File not found. Try again..."));
    EXPECT_EQ(lastBox().icon, MessageIcon::Warning);
    EXPECT_EQ(lastBox().owner, wiring.fmTable());
    EXPECT_EQ(readBytes(kTopFileName), before);
}

// Plays a whole game over with no table file on disk: result, name, then table. The checks inside
// the steps see the state while each dialog is open, the ones after TestTable what is left behind.
TEST_F(RecordsDialogsTest, GameOverShowsResultNameAndTableWithTheNewPlaceMarked) {
    state().Score = 120;
    state().Lines = 4;
    state().Level = 2;
    ModalScript script;
    script.then(wiring.fmFinal(), [this] {
        EXPECT_EQ(wiring.fmFinal()->lbText->text(),
                  QStringLiteral("\nScore: 120\nLines: 4\nLevel: 2"));
        QTest::mouseClick(wiring.fmFinal()->bbOk, Qt::LeftButton);
    });
    script.then(wiring.fmName(), [this] {
        EXPECT_EQ(boxes.requests.size(), 1u); // the table file was recreated first
        wiring.fmName()->edName->setText(QStringLiteral("Ann"));
        QTest::mouseClick(wiring.fmName()->bbOk, Qt::LeftButton);
    });
    script.then(wiring.fmTable(), [this] {
        // The score of 120 beats the ten zeros of a new table, so the new record takes place 1,
        // and the tag holds it while the table is open.
        EXPECT_EQ(gameTag, 1);
        EXPECT_EQ(lines(wiring.fmTable()->lbYour)[0], QStringLiteral(">>"));
        EXPECT_EQ(lines(wiring.fmTable()->lbName)[0], QStringLiteral("Ann"));
        EXPECT_EQ(lines(wiring.fmTable()->lbScore)[0], QStringLiteral("120"));
        QTest::mouseClick(wiring.fmTable()->bbOk, Qt::LeftButton);
    });

    wiring.TestTable();

    EXPECT_TRUE(script.done());
    // The mark is for this one showing; the tag is back at 0 when TestTable returns.
    EXPECT_EQ(gameTag, 0);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text,
              QStringLiteral("Brikko TOP10 file not found. File recreated."));
    // The box belongs to the table dialog although it came before the name dialog, and so before
    // the table was shown.
    EXPECT_EQ(boxes.requests[0].owner, wiring.fmTable());
    // The record keeps the score and the 4 lines; the level of 2 shown in the result dialog is not
    // stored.
    EXPECT_EQ(readTopFile()[0], (TopRecord{"Ann", 120, 4, kFileMarker}));
}

// A key event as the window system delivers it: to the top-level window first, then to the
// widget with the focus.
void windowKey(QWidget* window, QEvent::Type type, int key, bool autoRepeat = false) {
    // Qt's letter keys have the codes of the capitals, so Key_K becomes the text "k". Space,
    // Return and Backspace get their control or blank characters by hand.
    const QString text = key == Qt::Key_Space       ? QStringLiteral(" ")
                         : key == Qt::Key_Return    ? QStringLiteral("\r")
                         : key == Qt::Key_Backspace ? QStringLiteral("\b")
                                                    : QString(QChar(key).toLower());
    qt_handleKeyEvent(window->windowHandle(), type, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::processEvents();
}

// Types letters, each pressed and let go.
void typeLetters(QWidget* window, const char* letters) {
    for (const char* c = letters; *c; ++c) {
        // Turns the letter into its key code, 'k' into 'K'; windowKey makes the text lower case
        // again, so capitals cannot be typed this way.
        windowKey(window, QEvent::KeyPress, std::toupper(*c));
        windowKey(window, QEvent::KeyRelease, std::toupper(*c));
    }
}

// What a held key sends while it stays down: a release and a press, both marked as repeats.
void repeat(QWidget* window, Qt::Key key, int times) {
    // Each round sends two events, so 10 rounds are 10 releases and 10 presses. The first real
    // press and the final release are left to the caller.
    for (int i = 0; i < times; ++i) {
        windowKey(window, QEvent::KeyRelease, key, true);
        windowKey(window, QEvent::KeyPress, key, true);
    }
}

// Follows two keys held across dialogs. Repeats of a key that went down before a dialog opened
// must neither close that dialog nor type into it.
TEST_F(RecordsDialogsTest, SpaceHeldIntoAGameOverAnswersNoDialog) {
    // A valid table on disk avoids the box about a missing file, so the later check for no boxes
    // speaks of the name dialog alone.
    writeTopFile(emptyTopTable());
    state().Score = 300;
    gameWindow.show();
    // The player drops a figure with Space and keeps holding it as the game ends.
    windowKey(&gameWindow, QEvent::KeyPress, Qt::Key_Space);

    ModalScript script;
    script.then(wiring.fmFinal(), [this] {
        TfmFinal* result = wiring.fmFinal();
        repeat(result, Qt::Key_Space, 10);
        EXPECT_TRUE(result->isVisible());
        // A fresh Enter answers it, and is still down when the name dialog comes up.
        windowKey(result, QEvent::KeyPress, Qt::Key_Return);
        EXPECT_FALSE(result->isVisible());
    });
    script.then(wiring.fmName(), [this] {
        TfmName* name = wiring.fmName();
        repeat(name, Qt::Key_Space, 10);
        // Return was pressed in the result dialog and is still down, so here its repeats must not
        // accept the empty name.
        repeat(name, Qt::Key_Return, 3);
        EXPECT_TRUE(name->isVisible()) << "the name dialog must still wait";
        EXPECT_EQ(name->edName->text().toStdString(), "") << "no spaces typed";
        EXPECT_TRUE(boxes.requests.empty()) << "no empty-name warning";
        // Ends both holds; from here a press of either key is a new one.
        windowKey(name, QEvent::KeyRelease, Qt::Key_Space);
        windowKey(name, QEvent::KeyRelease, Qt::Key_Return);
        // Keys pressed from now on are the player's answer; a press in the same millisecond
        // as its key's release would be a repeat.
        QTest::qWait(5);
        typeLetters(name, "kim");
        windowKey(name, QEvent::KeyPress, Qt::Key_Return);
        EXPECT_FALSE(name->isVisible());
    });
    script.then(wiring.fmTable(), [this] {
        windowKey(wiring.fmTable(), QEvent::KeyRelease, Qt::Key_Return); // no key left down
        EXPECT_EQ(lines(wiring.fmTable()->lbName)[0].toStdString(), "kim");
        QTest::mouseClick(wiring.fmTable()->bbOk, Qt::LeftButton);
    });

    wiring.TestTable();

    EXPECT_TRUE(script.done());
    EXPECT_EQ(readTopFile()[0], (TopRecord{"kim", 300, 0, kFileMarker}));
}

// The window system may deliver the release of the key that closed a dialog where the toolkit
// drops it (the window that still had the focus): the next press of that key is a new one.
TEST_F(RecordsDialogsTest, KeysPressedInTheNameDialogCountAndRepeat) {
    writeTopFile(emptyTopTable());
    state().Score = 300;
    gameWindow.show();

    ModalScript script;
    script.then(wiring.fmFinal(), [this] {
        // A fresh press alone closes the dialog; no release follows it here, so the name dialog
        // opens with Return seemingly still down.
        windowKey(wiring.fmFinal(), QEvent::KeyPress, Qt::Key_Return); // its release is lost
    });
    script.then(wiring.fmName(), [this] {
        TfmName* name = wiring.fmName();
        typeLetters(name, "kimxy");
        windowKey(name, QEvent::KeyPress, Qt::Key_Backspace); // held: it repeats
        // One press and two repeats delete three letters: "kimxy" becomes "ki", and the "m" typed
        // below makes it "kim". Repeats of a key first pressed in this dialog must therefore
        // count.
        repeat(name, Qt::Key_Backspace, 2);
        windowKey(name, QEvent::KeyRelease, Qt::Key_Backspace);
        EXPECT_EQ(name->edName->text().toStdString(), "ki");
        typeLetters(name, "m");
        windowKey(name, QEvent::KeyPress, Qt::Key_Return);
        EXPECT_FALSE(name->isVisible()) << "the first Enter answers it";
        // Keeps a failed check from leaving the dialog open, which would hold up TestTable for
        // good.
        if (name->isVisible()) name->bbOk->click();
    });
    script.then(wiring.fmTable(), [this] {
        windowKey(wiring.fmTable(), QEvent::KeyRelease, Qt::Key_Return);
        QTest::mouseClick(wiring.fmTable()->bbOk, Qt::LeftButton);
    });

    wiring.TestTable();

    EXPECT_TRUE(script.done());
    EXPECT_EQ(readTopFile()[0], (TopRecord{"kim", 300, 0, kFileMarker}));
}

// A game pad's keys are posted to the widget with the focus, with the keyboard's repeat.
TEST_F(RecordsDialogsTest, RepeatedPadKeysDoNotAnswerTheResultDialog) {
    writeTopFile(emptyTopTable());
    ModalScript script;
    script.then(wiring.fmFinal(), [this] {
        TfmFinal* result = wiring.fmFinal();
        result->activateWindow();
        // The focus widget is only set once the window is active, so the wait must come before it
        // is fetched.
        ASSERT_TRUE(QTest::qWaitForWindowActive(result));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Fetched once and kept, so the last release goes to the same widget even after the dialog
        // has closed.
        QWidget* focus = QApplication::focusWidget();
        auto post = [focus](QEvent::Type type, bool repeat) {
            // Qt takes ownership of a posted event and deletes it after delivery, so it has to
            // come from new.
            QCoreApplication::postEvent(focus, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier,
                                                             QStringLiteral("\r"), repeat));
            QCoreApplication::processEvents();
        };
        // Two presses marked as repeats, with no first press seen by this dialog, must leave it
        // open. The unmarked press below then closes it.
        post(QEvent::KeyPress, true);
        post(QEvent::KeyPress, true);
        EXPECT_TRUE(result->isVisible());
        post(QEvent::KeyPress, false);
        EXPECT_FALSE(result->isVisible());
        post(QEvent::KeyRelease, false);
    });
    // The table is shown at the end of the game even when the score earned no place in it.
    script.then(wiring.fmTable(), [this] { wiring.fmTable()->bbOk->click(); });

    wiring.TestTable(); // a score of 0 takes no place: no name dialog

    EXPECT_TRUE(script.done());
}

// At game over a damaged table is only reported: one box, no question for a name, and the file
// left as it was. The table dialog, by contrast, deletes such a file when it opens.
TEST_F(RecordsDialogsTest, GameOverWithADamagedTableWarnsOverTheGameWindow) {
    TopTable table = fullTable();
    table[0].level = 5;
    writeTopFile(table);
    const auto before = readBytes(kTopFileName);
    // Above the best score of 1000, so with a sound table this would have earned place 1 and a
    // name would have been asked.
    state().Score = 5000;
    ModalScript script;
    script.then(wiring.fmFinal(), [this] { wiring.fmFinal()->bbOk->click(); });

    wiring.TestTable();

    EXPECT_TRUE(script.done());
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Error in Brikko TOP10 file. Click TOP10 button..."));
    EXPECT_EQ(lastBox().owner, &gameWindow);
    EXPECT_EQ(readBytes(kTopFileName), before);
}

// Adds a started game to the fixture, so that there is something to save into a slot.
class SlotDialogTest : public RecordsDialogsTest {
protected:
    SlotDialogTest() {
        // Set before the new game starts, so that the scripted numbers are in place for it.
        fake.random.script_ = {3, 5};
        engine.sbNewGameClick();
    }

    // The buttons hold the slots in order, so entry i belongs to slot i + 1.
    QStringList slotCaptions() const {
        QStringList captions;
        for (QPushButton* button : wiring.fmLoadSave()->bbSave) captions << button->text();
        return captions;
    }
};

TEST_F(SlotDialogTest, SaveAsksTheNameWritesTheSlotAndCancelWritesNothing) {
    TfmLoadSave& dialog = *wiring.fmLoadSave();
    // Tag picks the mode when the dialog is shown, 1 for save and 2 for load, and with it the
    // title and the prompt.
    dialog.Tag = 1;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save game"));
    EXPECT_EQ(dialog.lbSelect->text(), QStringLiteral("Select place for save"));
    EXPECT_EQ(dialog.focusWidget(), dialog.bbCancel);
    EXPECT_EQ(slotCaptions(), QStringList(5, QStringLiteral("<empty>")));

    ModalScript script;
    // Queued before the click on the slot, because that click opens the name dialog and returns
    // only after it is answered.
    script.then(wiring.fmSavedName(), [this] {
        TfmSavedName& name = *wiring.fmSavedName();
        EXPECT_EQ(name.Tag, 1);
        EXPECT_EQ(name.edGameName->text(), QString()); // a free slot offers no name
        EXPECT_EQ(name.focusWidget(), name.edGameName);
        QTest::keyClicks(name.edGameName, QStringLiteral("Evening"));
        QTest::keyClick(name.edGameName, Qt::Key_Return);
    });
    QTest::mouseClick(dialog.bbSave[1], Qt::LeftButton);
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(dialog.isVisible());
    // The second button, index 1, writes slot 2: files are numbered from 1.
    const auto saved = readBytes(slotFileName(2));
    // Stops the test before a record of the wrong size is decoded.
    ASSERT_EQ(saved.size(), kSaveRecordSize);
    EXPECT_EQ(decodeSaveRecord(saved).name, "Evening");

    // The captions are read again at each show, so the saved name now stands on its button.
    dialog.show();
    EXPECT_EQ(slotCaptions(), (QStringList{"<empty>", "Evening", "<empty>", "<empty>", "<empty>"}));

    state().Score = 999; // a later save would differ
    script.then(wiring.fmSavedName(), [this] {
        EXPECT_EQ(wiring.fmSavedName()->edGameName->text(), QStringLiteral("Evening"));
        QTest::mouseClick(wiring.fmSavedName()->bbCancel, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.bbSave[1], Qt::LeftButton);
    EXPECT_TRUE(script.done());
    // Cancelling the name closes the slot dialog as well, just as a finished save does.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readBytes(slotFileName(2)), saved);
    EXPECT_TRUE(boxes.requests.empty());
}

// Shows the dialog three times, moving both it and the game window in between, so neither its own
// last position nor its owner's may decide where it opens.
TEST_F(SlotDialogTest, OpensAtTheScreenCentreWhereverTheGameWindowIs) {
    gameWindow.setGeometry(40, 30, 251, 340);
    gameWindow.show();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    TfmLoadSave& dialog = *wiring.fmLoadSave();
    dialog.Tag = 2;
    for (int i = 0; i < 3; ++i) {
        dialog.show();
        // One pixel of slack, as the centre of a rectangle with an even side falls between two
        // pixels and is rounded. The drag below moves the dialog by 50 + 40 = 90, far beyond that.
        EXPECT_LE((dialog.frameGeometry().center() - screenCentre).manhattanLength(), 1) << i;
        dialog.move(dialog.pos() + QPoint(50, 40)); // the player drags it away
        dialog.done(0);
        gameWindow.move(gameWindow.pos() + QPoint(130, 90)); // and the game too
    }
}

TEST_F(SlotDialogTest, LoadOfAShortSlotShowsTheErrorBoxAndStaysOpen) {
    // A file of 100 zero bytes in slot 3, too short to be read as a whole record.
    writeBytes(slotFileName(3), std::vector<unsigned char>(100, 0));
    TfmLoadSave& dialog = *wiring.fmLoadSave();
    dialog.Tag = 2;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Load game"));
    EXPECT_EQ(dialog.lbSelect->text(), QStringLiteral("Select game for load"));
    // The short file looks like a free slot on its button, yet a click on it still tries to read
    // it.
    EXPECT_EQ(slotCaptions()[2], QStringLiteral("<empty>"));

    QTest::mouseClick(dialog.bbSave[2], Qt::LeftButton);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Read beyond end of file"));
    EXPECT_EQ(lastBox().caption, QStringLiteral("Brikko Classic 1.05"));
    EXPECT_EQ(lastBox().icon, MessageIcon::Error);
    EXPECT_EQ(lastBox().owner, &dialog);
    EXPECT_TRUE(dialog.isVisible());
    // A failed load changes nothing: the file stays, and the game is not marked as loaded.
    EXPECT_TRUE(std::filesystem::exists(slotFileName(3)));
    EXPECT_EQ(state().GameLoaded, kFalse);

    // A free slot loads nothing and closes the dialog without a word.
    QTest::mouseClick(dialog.bbSave[0], Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(state().GameLoaded, kFalse);
}

// A name goes from bytes to text in the edit and back to bytes on saving. A conversion that merged
// or dropped one of these characters would change the stored name, so the bytes are compared
// twice.
TEST_F(SlotDialogTest, ASavedNameKeepsEveryByteWhenOfferedBack) {
    // The five bytes Windows-1252 leaves undefined, and two neighbours easily swapped.
    const std::string stored = "A\x81\x8D\x8F\x90\x9D\x93\x94";
    TfmLoadSave& dialog = *wiring.fmLoadSave();
    dialog.Tag = 1;
    ModalScript script;
    script.then(wiring.fmSavedName(), [&] {
        wiring.fmSavedName()->edGameName->setText(fromCp1252(stored));
        QTest::keyClick(wiring.fmSavedName()->edGameName, Qt::Key_Return);
    });
    dialog.show();
    QTest::mouseClick(dialog.bbSave[0], Qt::LeftButton);
    ASSERT_TRUE(script.done());
    EXPECT_EQ(decodeSaveRecord(readBytes(slotFileName(1))).name, stored);

    // Saved again over it, the name offered is accepted as it stands.
    script.then(wiring.fmSavedName(),
                [this] { QTest::keyClick(wiring.fmSavedName()->edGameName, Qt::Key_Return); });
    dialog.show();
    QTest::mouseClick(dialog.bbSave[0], Qt::LeftButton);
    ASSERT_TRUE(script.done());
    EXPECT_EQ(decodeSaveRecord(readBytes(slotFileName(1))).name, stored);
}

// Types five characters into each name edit. Omega and the Chinese character are not in
// Windows-1252 and vanish; the euro sign, the accented e and the exclamation mark stay. A refused
// character does not stop those typed after it.
TEST_F(RecordsDialogsTest, NameEditsRefuseWhatTheFilesCannotStore) {
    for (QLineEdit* edit : {wiring.fmName()->edName, wiring.fmSavedName()->edGameName}) {
        // Any text already in the edit would otherwise become part of the comparison.
        edit->clear();
        testing::typeText(edit, QStringLiteral("\u03A9\u20AC\u00E9\u4E2D!"));
        EXPECT_EQ(edit->text(), QStringLiteral("\u20AC\u00E9!"))
            << edit->objectName().toStdString();
    }
}

} // namespace
} // namespace brikko
