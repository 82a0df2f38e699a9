/*
 * Checks message boxes, the turning of exceptions into boxes, text conversion and the file
 * chooser. Tests of what is asked for put a FakeMessagePresenter in place, which records the
 * request and answers without a window. Tests of looks open the real box or chooser, which blocks
 * its caller, so a timer is started beforehand; it fires inside the modal loop, copies what it
 * sees and closes the window. Whatever a test swaps for the whole process, such as the chooser or
 * the settings path, it puts back at its end.
 */
#include "fake_message_presenter.h"
#include "qt_app.h"

#include "platform/io_error.h"
#include "platform/qt/caption_bar.h"
#include "platform/qt/error_box.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/fonts.h"
#include "platform/qt/text.h"
#include "temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <stdexcept>

namespace brikko {
namespace {

using testing::FakeMessagePresenter;

// guarded() runs a function and returns whether it finished. An exception ends the function at the
// throw, becomes one error box and goes no further.
TEST(ErrorBox, IoErrorInAHandlerReachesTheBoxAndTheProgramGoesOn) {
    testing::qtApp();
    FakeMessagePresenter boxes;
    bool after = false;
    EXPECT_FALSE(guarded(nullptr, [&] {
        throw IoError(IoFault::FileNotFound);
        after = true;
    }));
    EXPECT_FALSE(after);
    // An ASSERT, because the lines below index the vector.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("File not found"));
    // Neither the handler nor the error names a caption, so this one comes from guarded().
    EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("Brikko Classic 1.05"));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.requests[0].buttons, MessageButtons::Ok);

    // An exception that is not an IoError is caught as well, and its what() is shown unchanged.
    EXPECT_FALSE(guarded(nullptr, [] { throw std::runtime_error("Disk write error"); }));
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[1].text, QStringLiteral("Disk write error"));

    EXPECT_TRUE(guarded(nullptr, [&] { after = true; }));
    EXPECT_TRUE(after);
    // Still two: a function that finishes adds no box.
    EXPECT_EQ(boxes.requests.size(), 2u);
}

// The file a fault is about stands under the fault's own text.
TEST(ErrorBox, AFaultAboutAFileNamesItUnderItsText) {
    testing::qtApp();
    FakeMessagePresenter boxes;
    // Only the fault's text and the name given to about() make up the message; the number 17 does
    // not appear in it.
    guarded(nullptr, [] { throw IoError(IoFault::AccessDenied, 17).about("BriSound4.wav"); });
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("File access denied\nBriSound4.wav"));
}

TEST(MessageBox, PassesTheRequestAndReturnsTheAnswer) {
    testing::qtApp();
    FakeMessagePresenter boxes;
    boxes.answer = MessageAnswer::No;
    // The carriage return reaches the presenter as a line feed, while caption, buttons and default
    // button arrive as given. The scripted No must come back as the result.
    const MessageAnswer answer =
        showMessage(nullptr, QStringLiteral("Line one\rLine two"), QStringLiteral("BRIKKO"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No);
    EXPECT_EQ(answer, MessageAnswer::No);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("BRIKKO"));
    EXPECT_EQ(boxes.requests[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes.requests[0].defaultButton, MessageAnswer::No);
}

// Where the real box stands when it is shown, closed again at once.
QRect shownBoxPlace(QWidget* owner) {
    QRect place;
    // Has to be queued before showMessage(), which returns only once the box is closed. If no
    // modal window is up, place stays a null rectangle, which fails isValid() in the caller.
    QTimer::singleShot(0, [&place] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            place = box->frameGeometry();
            box->close();
        }
    });
    showMessage(owner, QStringLiteral("Brikko TOP10 file not found. File recreated."),
                QStringLiteral("TOP10"), MessageIcon::Error);
    return place;
}

TEST(MessageBox, StandsInTheMiddleOfItsOwnerOrOfTheScreen) {
    testing::qtApp();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget hidden; // a dialog not shown yet: its geometry means nothing
    hidden.setGeometry(0, 0, 344, 277);
    // Centring on the hidden owner's geometry would put the box around (171, 138). It must take
    // the screen's middle instead, just as with no owner at all.
    EXPECT_EQ(shownBoxPlace(&hidden).center(), screen.center());
    EXPECT_EQ(shownBoxPlace(nullptr).center(), screen.center());

    QWidget owner;
    owner.setGeometry(500, 300, 251, 340);
    owner.show();
    const QRect box = shownBoxPlace(&owner);
    ASSERT_TRUE(box.isValid());
    // One pixel of play, because halving odd and even sizes rounds differently.
    EXPECT_LE(std::abs(box.center().x() - owner.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(box.center().y() - owner.frameGeometry().center().y()), 1);
}

// Window managers add minimise and maximise to a framed box; the original's boxes have a plain
// title with only a close box, and the dialogs' face.
TEST(MessageBox, HasAPlainTitleWithOnlyACloseBoxAndTheDialogsFace) {
    testing::qtApp();
    bool looked = false;
    // If this callback leaves early because there is no box, looked stays false and the check at
    // the end fails.
    QTimer::singleShot(0, [&looked] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        looked = true;
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
        const auto bars = box->findChildren<TMSOfficeCaption*>();
        // Not an ASSERT: that would leave the callback with the box still open, and showMessage()
        // would never return.
        if (bars.size() != 1) {
            ADD_FAILURE() << bars.size() << " caption bars";
            box->close();
            return;
        }
        TMSOfficeCaption* bar = bars[0];
        EXPECT_EQ(bar->text(), QStringLiteral("BRIKKO Classic Quit"));
        EXPECT_TRUE(bar->hasCloseBox());
        // The bar lies inside a frame of one pixel, so it starts at (1, 1) and is two pixels
        // narrower than the box.
        EXPECT_EQ(bar->geometry(), QRect(1, 1, box->width() - 2, TMSOfficeCaption::kHeight));
        const QString face = QFontInfo(msSansSerifFont(8)).family();
        // Compares the faces really in use, as two fonts with different requested names may end in
        // the same one.
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue; // the icon
            EXPECT_EQ(QFontInfo(label->font()).family(), face);
        }
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        // The close box answers as Escape does: No.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->closeBoxRect().center());
    });
    // The default is Yes, so the No checked below can only come from the close box.
    const MessageAnswer answer =
        showMessage(nullptr, QStringLiteral("Quit?"), QStringLiteral("BRIKKO Classic Quit"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, MessageAnswer::No);
}

// What the real box shows of a text: its label, its details, where it and its buttons stand.
struct ShownBox {
    // Starts as something other than PlainText, so a box whose label is not found fails the format
    // check instead of passing it.
    Qt::TextFormat format = Qt::AutoText;
    QString label;
    QString details;
    QRect box;
    std::vector<QRect> buttons;
};

// Opens the real error box with this text, copies its parts from inside its modal loop and closes
// it. The members keep their defaults if no box came up.
ShownBox showForLook(const QString& text) {
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        // The object name QMessageBox gives to the label that holds its main text.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.format = label->textFormat();
            shown.label = label->text();
        }
        // A box without details may have no text edit at all; details then stays empty.
        if (const auto* details = box->findChild<QTextEdit*>())
            shown.details = details->toPlainText();
        shown.box = box->frameGeometry();
        // Button positions are relative to their parent, so they are mapped to the screen to be
        // comparable with its rectangle.
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            shown.buttons.push_back(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        box->close();
    });
    showMessage(nullptr, text, QStringLiteral("BRIKKO Classic 1.05"), MessageIcon::Error);
    return shown;
}

// File names in a message may look like markup or carry bidirectional controls: the box shows
// them as they are, never as rich text (which loads pictures and follows links).
TEST(MessageBox, ShowsFileNamesAsPlainText) {
    testing::qtApp();
    struct Case {
        QString text;
        QString shown;
    };
    // Markup must come out letter for letter. Direction marks and control characters are spelled
    // out as <U+XXXX>: with a live U+202E the name "gnp.exe" would read as "exe.png". The line
    // feed after the fault's text is kept as a line break.
    const Case cases[] = {
        {QStringLiteral("Data file not found\n/home/ann/<i>data/brikko.dat"),
         QStringLiteral("Data file not found\n/home/ann/<i>data/brikko.dat")},
        {QStringLiteral("File access denied\n/tmp/<img src=brikko.dat>x/BriSound4.wav"),
         QStringLiteral("File access denied\n/tmp/<img src=brikko.dat>x/BriSound4.wav")},
        {QStringLiteral("<a href=\"file:///etc\">here</a>"),
         QStringLiteral("<a href=\"file:///etc\">here</a>")},
        {QString::fromUtf16(u"File access denied\n/home/ann/\u202Egnp.exe"),
         QStringLiteral("File access denied\n/home/ann/<U+202E>gnp.exe")},
        {QString::fromUtf16(u"/a/\u2067b\u2069/\u200Fc\x1B"),
         QStringLiteral("/a/<U+2067>b<U+2069>/<U+200F>c<U+001B>")},
    };
    for (const Case& c : cases) {
        const ShownBox shown = showForLook(c.text);
        EXPECT_EQ(shown.format, Qt::PlainText) << c.text.toStdString();
        EXPECT_EQ(shown.label, c.shown);
        EXPECT_EQ(shown.details, QString()) << "a short text needs no details";
    }
}

// A text too big for the screen is shortened in the label, and the details hold all of it. The box
// and each of its buttons must still lie within the available screen, or the player could not
// dismiss it.
TEST(MessageBox, AHugeTextKeepsTheBoxAndItsButtonOnTheScreenAndOffersTheWholeText) {
    testing::qtApp();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList many;
    for (int i = 1; i <= 5000; ++i) many << QStringLiteral("line %1").arg(i);
    // The two texts strain different directions: 5000 short lines the height, and a single line of
    // 6006 characters, with no space to wrap at, the width.
    const QString longLine = QStringLiteral("/data/") + QString(6000, QLatin1Char('x'));
    for (const QString& text : {many.join(QLatin1Char('\n')), longLine}) {
        const ShownBox shown = showForLook(text);
        EXPECT_TRUE(screen.contains(shown.box)) << shown.box.height() << " px tall";
        ASSERT_FALSE(shown.buttons.empty());
        for (const QRect& button : shown.buttons) EXPECT_TRUE(screen.contains(button));
        EXPECT_LT(shown.label.size(), 2000);
        EXPECT_EQ(shown.details, text);
    }
    // The shortened label keeps the beginning of the text.
    EXPECT_TRUE(showForLook(many.join(QLatin1Char('\n'))).label.startsWith("line 1\nline 2\n"));
}

// These are plain string functions, so no application is needed. In code page 1252 the euro sign
// is byte 80 and é is E9; U+4E2D has no place there and becomes a question mark. A CR LF pair
// turns into one line break, not two, and joinCr() puts a return between the items but none after
// the last.
TEST(Text, Cp1252AndCarriageReturnLines) {
    EXPECT_EQ(fromCp1252("\x80 caf\xE9"), QString::fromUtf8("\u20AC caf\u00E9"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("\u20AC caf\u00E9 \u4E2D")), "\x80 caf\xE9 ?");
    EXPECT_EQ(crToLines(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(joinCr({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\rb"));
}

// Browses somewhere else, as a file dialog may.
class WanderingChooser : public FileChooser {
public:
    // The directory is changed before the throw as well as before the return, so both ways out
    // leave the process somewhere else.
    std::optional<QString> choose(const OpenFileRequest& request) override {
        seen = request;
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        if (fail) throw std::runtime_error("dialog failed");
        return result;
    }
    OpenFileRequest seen;
    std::optional<QString> result;
    bool fail = false;
};

TEST(FileChooser, CurrentDirectoryIsSetBackAfterBrowsing) {
    testing::qtApp();
    testing::TempDir dir;
    WanderingChooser chooser;
    // The chooser is a local object, so the previous one must be back in place before the test
    // ends. The checks in between are EXPECTs, which let a failing test still reach that line.
    FileChooser* previous = setFileChooser(&chooser);
    // Remembered before the first call; each outcome below has to end here again.
    const auto here = std::filesystem::current_path();

    // The path need not exist: the chooser's result is handed on as it is.
    chooser.result = QStringLiteral("/somewhere/else/word.ico");
    OpenFileRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("*.ico (*.ico)");
    request.defaultSuffix = QStringLiteral("ico");
    EXPECT_EQ(chooseOpenFile(request), chooser.result);
    EXPECT_EQ(std::filesystem::current_path(), here);
    EXPECT_EQ(chooser.seen.filter, request.filter);

    // An empty result stands for a cancelled dialog and reaches the caller as nullopt.
    chooser.result.reset();
    EXPECT_EQ(chooseOpenFile(request), std::nullopt);
    EXPECT_EQ(std::filesystem::current_path(), here);

    // The exception must get through to the caller, but only after the directory has been set
    // back.
    chooser.fail = true;
    EXPECT_THROW(chooseOpenFile(request), std::runtime_error);
    EXPECT_EQ(std::filesystem::current_path(), here);
    setFileChooser(previous);
}

// What the real chooser shows once it has read its folder, then closed with the size given.
struct ChooserLook {
    // Set only once the folder's rows have been seen; without it the other members mean nothing.
    bool read = false;
    QSize size;
    std::vector<std::string> cut; // the size, type and date cells their columns are too narrow for
    int columnsWidth = 0;
    int viewWidth = 0;
    int nameWidth = 0;
    int nameWanted = 0;
};

// Opens the real chooser and polls it from a timer until its list is filled, then measures the
// columns, gives the dialog the size leaveAt and cancels it. The size noted is the one it opened
// with.
ChooserLook lookAtChooser(QSize leaveAt) {
    ChooserLook look;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view || !view->model()) return;
        const QModelIndex root = view->rootIndex();
        // The calling test puts three files and one folder there, so four rows mean a complete
        // list. With fewer entries the poll would go on waiting.
        if (view->model()->rowCount(root) < 4) return; // still reading the folder
        QTest::qWait(50);                              // the columns take their widths
        poll.stop();
        look.read = true;
        look.size = dialog->size();
        const QHeaderView* header = view->header();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            // Starts at 1 because a long file name may be cut; the name column is held to a
            // minimum width instead.
            for (int column = 1; column < header->count(); ++column) {
                const QModelIndex index = view->model()->index(row, column, root);
                // A column narrower than the cell's size hint is one that would show the text
                // shortened.
                if (header->sectionSize(column) < view->sizeHintForIndex(index).width())
                    look.cut.push_back(index.data().toString().toStdString());
            }
        }
        look.nameWidth = header->sectionSize(0);
        // Room for about 24 characters of average width.
        look.nameWanted = view->fontMetrics().averageCharWidth() * 24;
        // The total of the columns; if it were more than the viewport's width, the list would have
        // to scroll sideways.
        look.columnsWidth = header->length();
        look.viewWidth = view->viewport()->width();
        // Resized before it is closed, so that this is the size a later chooser should find.
        dialog->resize(leaveAt);
        dialog->reject();
    });
    poll.start();
    OpenFileRequest request;
    request.title = QStringLiteral("Select file for play...");
    request.filter = QStringLiteral("All files (*)");
    request.mustExist = false;
    chooseOpenFile(request);
    return look;
}

// The chooser opens wide enough for its columns, never cut ("12.…KiB"), and later choosers of
// the same run open at the size the player left the last one.
TEST(FileChooser, OpensWithItsColumnsWholeAndKeepsTheSizeThePlayerGives) {
    testing::qtApp();
    testing::TempDir dir;
    // 12800 bytes are 12.5 KiB, which gives the size column a longer text to fit than the small
    // files do.
    testing::writeBytes("Music of the evening with a long name.mid",
                        std::vector<unsigned char>(12800, 0));
    testing::writeBytes("brikko.top", std::vector<unsigned char>(360, 0));
    testing::writeBytes("word.ico", std::vector<unsigned char>(766, 0));
    // The fourth entry, which lookAtChooser() waits for.
    std::filesystem::create_directory("songs");
    // Qt's chooser keeps its columns in the user's settings: none from earlier runs here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir.path().string()));
    FileChooser* previous = setFileChooser(nullptr); // the real dialog

    const ChooserLook first = lookAtChooser(QSize(760, 520));
    ASSERT_TRUE(first.read);
    EXPECT_EQ(first.cut, std::vector<std::string>{});
    EXPECT_LE(first.columnsWidth, first.viewWidth);
    EXPECT_GE(first.nameWidth, first.nameWanted);

    // 700 by 480 is only the size this second chooser is left with; it has to open at the 760 by
    // 520 of the first.
    const ChooserLook second = lookAtChooser(QSize(700, 480));
    ASSERT_TRUE(second.read);
    EXPECT_EQ(second.size, QSize(760, 520));
    setFileChooser(previous);
    // The settings path holds for the whole process, so it is pointed back at the user's
    // configuration folder for whatever runs next.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace
} // namespace brikko
