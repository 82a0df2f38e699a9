/*
 * Checks the boss dialog and what it does to another window. FormCreate loads the switch, title
 * and icon name into the controls; AppMinimize takes the current texts and, with the switch on,
 * puts them on the window it is given, and AppRestore brings the own title back. The fixture's
 * window starts with a known title and a solid green icon, so a test can see whether either
 * changed. Icon files are made in a temporary folder, and a ScriptedChooser answers "Browse" in
 * place of a file dialog.
 */
#include "platform_qt/qt_app.h"
#include "platform_qt/type_text.h"
#include "silent_fifo.h"
#include "temp_dir.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/icon_file.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "shell/boss_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace brikko {
namespace {

const QString kDefaultTitle = QStringLiteral("MS Word - for example...");
// This is hint text and names no icon file, so minimising with it unchanged must leave the
// window's icon alone.
const QString kDefaultIcon = QStringLiteral("Not assigned. MSWORD.ICO - for example...");
const QString kOwnTitle = QStringLiteral("Brikko Classic 1.05");

QIcon solidIcon(QColor colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The test icons are of one colour, so the middle pixel of the 32 by 32 picture is enough to tell
// them apart.
QColor iconColour(const QIcon& icon) {
    return icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16);
}

// ASSERT_TRUE needs a void function, and on failure it leaves just this helper, not the calling
// test. The format is passed by name, so the file holds real icon data whatever it is called.
void writeIco(const QString& name, QColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(name, "ICO"));
}

class BossDialogTest : public ::testing::Test {
protected:
    BossDialogTest() {
        game.setWindowTitle(kOwnTitle);
        game.setWindowIcon(solidIcon(Qt::green));
        // The switch starts off, so a test that wants the disguise has to click cbEnabled first.
        boss.FormCreate(false, kDefaultTitle, kDefaultIcon);
    }
    // The application object comes first because the two widgets below cannot exist without it;
    // being destroyed in reverse order, they are gone before it.
    testing::QtAppFirst app;
    testing::TempDir dir;
    QWidget game;
    TfmBoss boss;
};

TEST_F(BossDialogTest, FirstStartShowsTheDefaultsWithTheEditsDisabled) {
    boss.show();
    EXPECT_EQ(boss.captionBar()->text(), QStringLiteral("Boss options"));
    EXPECT_FALSE(boss.captionBar()->hasCloseBox());
    EXPECT_EQ(boss.client()->size(), QSize(279, 131));
    EXPECT_EQ(boss.eText->text(), kDefaultTitle);
    EXPECT_EQ(boss.eName->text(), kDefaultIcon);
    EXPECT_FALSE(boss.cbEnabled->isChecked());
    // The check box itself must stay usable, or the option could not be turned on.
    EXPECT_TRUE(boss.cbEnabled->isEnabled());
    // The controls that follow the check box, the labels included.
    QWidget* switched[] = {boss.eText, boss.eName, boss.sbBrowse, boss.Label1, boss.Label2};
    for (QWidget* control : switched) EXPECT_FALSE(control->isEnabled());

    boss.cbEnabled->click();
    EXPECT_TRUE(boss.bossEnabled());
    for (QWidget* control : switched) EXPECT_TRUE(control->isEnabled());
    boss.cbEnabled->click();
    for (QWidget* control : switched) EXPECT_FALSE(control->isEnabled());

    // Settings loaded with the option on open the dialog with the edits usable.
    boss.FormCreate(true, QStringLiteral("Report"), QStringLiteral("word.ico"));
    // The dialog is still visible from above, and show() does nothing on a visible widget. Hiding
    // it first makes the new settings go through a real opening.
    boss.hide();
    boss.show();
    EXPECT_TRUE(boss.eText->isEnabled());
    EXPECT_EQ(boss.bossTitle(), QStringLiteral("Report"));
    EXPECT_EQ(boss.bossIcon(), QStringLiteral("word.ico"));
}

TEST_F(BossDialogTest, ControlsSitAtTheirPlaces) {
    struct Place {
        QWidget* control;
        QRect rect;
    };
    // Rectangles are x, y, width and height. The icon edit ends at 6 + 225 = 231, one pixel before
    // "Browse", which ends at 232 + 41 = 273, the same as the title edit's 6 + 267.
    const Place places[] = {
        {boss.eText, {6, 20, 267, 21}},     {boss.eName, {6, 66, 225, 21}},
        {boss.sbBrowse, {232, 66, 41, 21}}, {boss.cbEnabled, {7, 102, 87, 17}},
        {boss.Panel1, {187, 96, 85, 28}},   {boss.Bevel1, {0, 0, 279, 131}},
    };
    for (const Place& p : places) EXPECT_EQ(p.control->geometry(), p.rect);
    // The labels keep their places and grow to their texts where the font needs it.
    const Place labels[] = {{boss.Label1, {6, 6, 125, 13}}, {boss.Label2, {6, 52, 126, 13}}};
    for (const Place& p : labels) {
        const QRect at = p.control->geometry();
        EXPECT_EQ(at.topLeft(), p.rect.topLeft());
        EXPECT_EQ(at.height(), p.rect.height());
        // The width may exceed the planned one but not fall below it: a 125-pixel label whose text
        // needs 140 must be at least 140 wide.
        EXPECT_GE(at.width(), std::max(p.rect.width(), p.control->sizeHint().width()));
    }
    EXPECT_EQ(boss.Label1->text(), QStringLiteral("BRIKKO Title (on minimize)"));
    EXPECT_EQ(boss.Label2->text(), QStringLiteral("BRIKKO Icon (on minimize)"));
    EXPECT_EQ(boss.sbBrowse->text(), QStringLiteral("Browse"));
    EXPECT_EQ(boss.cbEnabled->text(), QStringLiteral("Enabled Boss"));
    EXPECT_EQ(boss.sbOk->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(boss.sbOk->font().bold());
}

TEST_F(BossDialogTest, OptionOffLeavesTitleAndIconAlone) {
    // The icon named here is a real one, so the switch is what keeps it off the window.
    writeIco(QStringLiteral("word.ico"), Qt::red);
    boss.eName->setText(QStringLiteral("word.ico"));
    boss.AppMinimize(&game);
    EXPECT_EQ(game.windowTitle(), kOwnTitle);
    EXPECT_EQ(iconColour(game.windowIcon()), QColor(Qt::green));
    // Changes the title between the two calls, to show that restoring with the option off does not
    // write back a remembered title.
    game.setWindowTitle(QStringLiteral("changed elsewhere"));
    boss.AppRestore(&game);
    EXPECT_EQ(game.windowTitle(), QStringLiteral("changed elsewhere"));
}

TEST_F(BossDialogTest, RealIconDisguisesAndRestoreBringsBackTheOwnOnes) {
    writeIco(QStringLiteral("word.ico"), Qt::red);
    boss.cbEnabled->click();
    boss.eText->setText(QStringLiteral("Quarterly report.doc"));
    boss.eName->setText(QString::fromStdString((dir.path() / "word.ico").string()));
    boss.AppMinimize(&game);
    EXPECT_EQ(game.windowTitle(), QStringLiteral("Quarterly report.doc"));
    EXPECT_EQ(iconColour(game.windowIcon()), QColor(Qt::red));

    boss.AppRestore(&game);
    // The title must come back exactly, while for the icon it is enough that the red one is gone;
    // its colour need not be green.
    EXPECT_EQ(game.windowTitle(), kOwnTitle);
    EXPECT_NE(iconColour(game.windowIcon()), QColor(Qt::red));
}

TEST_F(BossDialogTest, IconsThatCannotBeLoadedAreIgnoredButTheTitleChanges) {
    struct Case {
        const char* what;
        // A function and not a string, so each file is made in the loop, right before it is used
        // and inside the temporary folder.
        std::function<QString()> make; // returns the text for the icon edit
    };
    const Case cases[] = {
        {"default hint text", [] { return kDefaultIcon; }},
        {"a picture that is not an icon",
         [] {
             QImage image(32, 32, QImage::Format_RGB32);
             image.fill(Qt::red);
             // Saved as BMP under an .ico name, so it is the content and not the extension that
             // has to be judged.
             image.save(QStringLiteral("picture.ico"), "BMP");
             return QStringLiteral("picture.ico");
         }},
        {"a folder",
         [] {
             // The name exists but is a folder, so a check for existence alone would not be
             // enough.
             std::filesystem::create_directory("folder.ico");
             return QStringLiteral("folder.ico");
         }},
        {"a real icon padded past the size cap",
         [] {
             // The file starts with a complete icon, and kMaxIconFileBytes zeros are added behind
             // it. It is therefore over the cap by exactly that icon's size.
             writeIco(QStringLiteral("huge.ico"), Qt::red);
             QFile file(QStringLiteral("huge.ico"));
             file.open(QIODevice::Append);
             file.write(QByteArray(int(kMaxIconFileBytes), '\0'));
             return QStringLiteral("huge.ico");
         }},
        {"an empty file",
         [] {
             QFile file(QStringLiteral("empty.ico"));
             // Opening for writing creates the file; nothing is written, so its length stays zero.
             file.open(QIODevice::WriteOnly);
             return QStringLiteral("empty.ico");
         }},
    };
    boss.cbEnabled->click();
    for (const Case& c : cases) {
        // There is no AppRestore between the cases, so the icon is set back to green for each one.
        game.setWindowIcon(solidIcon(Qt::green));
        // The case's description doubles as the title. It differs each time, so the check below
        // proves that this very call took effect.
        boss.eText->setText(QString::fromUtf8(c.what));
        boss.eName->setText(c.make());
        boss.AppMinimize(&game);
        EXPECT_EQ(game.windowTitle(), QString::fromUtf8(c.what));
        EXPECT_EQ(iconColour(game.windowIcon()), QColor(Qt::green)) << c.what;
    }
}

// A FIFO chosen as the icon must not hang the minimise (it waits for a writer when opened).
TEST_F(BossDialogTest, AFifoAsTheIconIsIgnoredWithoutWaiting) {
    testing::SilentFifo fifo("pipe.ico");
    ASSERT_TRUE(fifo.made());
    boss.cbEnabled->click();
    boss.eText->setText(QStringLiteral("Quarterly report.doc"));
    boss.eName->setText(QStringLiteral("pipe.ico"));
    // The call is made through run(), so that blocked() can tell afterwards whether it got stuck
    // on the FIFO.
    fifo.run([&] { boss.AppMinimize(&game); });
    EXPECT_FALSE(fifo.blocked());
    EXPECT_EQ(game.windowTitle(), QStringLiteral("Quarterly report.doc"));
    EXPECT_EQ(iconColour(game.windowIcon()), QColor(Qt::green));
}

TEST_F(BossDialogTest, EmptyTitleIsShownEmpty) {
    boss.cbEnabled->click();
    boss.eText->clear();
    boss.AppMinimize(&game);
    // An empty edit counts as a title of its own: neither the default text nor the window's
    // earlier title fills the gap.
    EXPECT_TRUE(game.windowTitle().isEmpty());
}

// Answers a file request at once with a prepared result and keeps a copy of the request, so a test
// can check what the dialog asked for without a file dialog opening.
class ScriptedChooser : public FileChooser {
public:
    std::optional<QString> choose(const OpenFileRequest& request) override {
        seen = request;
        return answer;
    }
    OpenFileRequest seen;
    // Empty until a test sets it, which the dialog sees as a cancelled choice.
    std::optional<QString> answer;
};

TEST_F(BossDialogTest, BrowseFillsTheIconEditOnlyWhenConfirmed) {
    ScriptedChooser chooser;
    // The chooser is a local object, so the previous one has to be put back before it goes out of
    // scope.
    FileChooser* previous = setFileChooser(&chooser);
    boss.show();
    // "Browse" is disabled until the option is on, and click() does nothing on a disabled button.
    boss.cbEnabled->click();

    // The answer is still empty, so the edit keeps its text, but the request has been recorded and
    // its filter can be checked.
    boss.sbBrowse->click();
    EXPECT_EQ(boss.eName->text(), kDefaultIcon);
    EXPECT_EQ(chooser.seen.filter, QStringLiteral("*.ico (*.ico)"));
    EXPECT_EQ(chooser.seen.defaultSuffix, QStringLiteral("ico"));

    chooser.answer = QStringLiteral("/home/player/icons/word.ico");
    boss.sbBrowse->click();
    EXPECT_EQ(boss.eName->text(), QStringLiteral("/home/player/icons/word.ico"));
    setFileChooser(previous);

    boss.sbOk->click();
    EXPECT_FALSE(boss.isVisible());
}

// The keyboard reaches every control the mouse does: Tab goes from the icon's edit to "Browse",
// which Space and Enter press, and on to the check box and "Ok".
TEST_F(BossDialogTest, TabReachesBrowseAndEnterOrSpacePressesIt) {
    ScriptedChooser chooser;
    FileChooser* previous = setFileChooser(&chooser);
    chooser.answer = QStringLiteral("/home/player/icons/word.ico");
    boss.show();
    // Tab skips disabled controls, so the option has to be on before "Browse" can be reached.
    boss.cbEnabled->click();
    boss.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&boss));
    boss.eName->setFocus();
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    tab();
    ASSERT_EQ(QApplication::focusWidget(), boss.sbBrowse);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // The request and the edit are cleared for each key, so what is found afterwards comes
        // from this press and not from the one before.
        chooser.seen = {};
        boss.eName->setText(QString());
        QTest::keyClick(boss.sbBrowse, key);
        EXPECT_EQ(chooser.seen.defaultSuffix, QStringLiteral("ico")) << key;
        EXPECT_EQ(boss.eName->text(), *chooser.answer) << key;
        // Enter closes the dialog when sent to it directly, but on "Browse" it must press that
        // button and leave the dialog open.
        EXPECT_TRUE(boss.isVisible()) << key;
    }
    tab();
    EXPECT_EQ(QApplication::focusWidget(), boss.cbEnabled);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), boss.sbOk);
    QTest::keyClick(boss.sbOk, Qt::Key_Space);
    EXPECT_FALSE(boss.isVisible());
    setFileChooser(previous);
}

TEST_F(BossDialogTest, EnterAndEscapeCloseItLikeOk) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each pass closes the dialog, so it has to be shown again for the next key.
        boss.show();
        // Keeps the focus off the buttons, so the closing comes from the dialog's own handling of
        // the key.
        boss.cbEnabled->setFocus();
        QTest::keyClick(&boss, key);
        EXPECT_FALSE(boss.isVisible()) << key;
    }
}

TEST_F(BossDialogTest, TheTitleKeepsEveryStoredByteAndRefusesWhatItCannotStore) {
    // Windows-1252 assigns no character to 81, 8D, 8F, 90 and 9D, yet they must survive the way
    // from stored byte to edit text and back.
    const std::string title = "\x81\x8D\x8F\x90\x9D\x93\x94", icon = "\x9D\x81.ico";
    boss.FormCreate(true, fromCp1252(title), fromCp1252(icon));
    EXPECT_EQ(toCp1252(boss.bossTitle()), title);
    EXPECT_EQ(toCp1252(boss.bossIcon()), icon);

    boss.eText->clear();
    // Omega has no place in Windows-1252 and is dropped while typing, whereas the trade mark sign
    // has one and stays.
    testing::typeText(boss.eText, QStringLiteral("\u03A9Word\u2122"));
    EXPECT_EQ(boss.eText->text(), QStringLiteral("Word\u2122"));
}

} // namespace
} // namespace brikko
