// The program entry: the archive check, failures of the start-up that end it cleanly, and a
// whole run from the splash to the close.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_permissions.h"
#include "platform_qt/fake_message_presenter.h"
#include "platform_qt/qt_app.h"
#include "shell/boss_dialog.h"
#include "shell/brikko_main.h"
#include "shell/desktop_session.h"
#include "shell/game_shell.h"
#include "shell/settings_file.h"
#include "temp_dir.h"
#include "window/density_rule.h"
#include "window/game_window.h"
#include "window/test_archive.h"
#include "window/window_layout.h"

namespace brikko {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
protected:
    // Once the start has succeeded, `started` gets the finished windows and has to arrange for the
    // game window to close, or the run would go on. Tests whose start must fail can leave it
    // empty.
    int run(std::function<void(GameShell&)> started = {}) {
        ProgramHooks hooks;
        hooks.players = makeSilentPlayers;
        hooks.started = std::move(started);
        return runProgram(hooks);
    }

    // Looks at hidden windows as well as visible ones, so it also finds a game window or splash
    // that was closed but never destroyed.
    static bool anyProgramWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "fmGame" || widget->objectName() == "fmMain") return true;
        return false;
    }

    static void expectNoTempFiles() {
        for (const char* temp : {"BriImage.bmp", "BriMusic.mid", "BriSound0.wav", "BriSound4.wav"})
            EXPECT_FALSE(fs::exists(temp)) << temp;
    }

    // Declared first so that the application object is there before the other members and is
    // destroyed after them.
    testing::QtAppFirst app;
    testing::TempDir dir;
    testing::FakeMessagePresenter messages;
};

TEST_F(StartupTest, WithoutTheArchiveOnlyTheMessageShows) {
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(messages.requests.size(), 1u);
    const MessageRequest& box = messages.requests[0];
    EXPECT_EQ(box.text, "BRIKKO can't start. Data file not found...");
    EXPECT_EQ(box.caption, "BRIKKO Classic 1.05");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_FALSE(anyProgramWindow());
    // A start that failed must not leave a settings file behind; the other failure tests check the
    // same.
    EXPECT_FALSE(fs::exists("brikko.bri"));
}

TEST_F(StartupTest, ArchiveOfAnotherProgramEndsAfterItsMessage) {
    // One entry "other.bmp" of one byte, the terminator, the byte.
    std::vector<unsigned char> bytes(49, 0);
    // The 49 bytes are an entry of 24, a zero terminator of 24 and the data byte at 48. In the
    // entry, byte 0 holds the name's length (9), the name follows from byte 1, and byte 16 holds
    // the size, 1.
    const std::string name = "other.bmp";
    bytes[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 1);
    bytes[16] = 1;
    testing::writeBytes("brikko.dat", bytes);

    EXPECT_EQ(run(), 1);
    ASSERT_EQ(messages.requests.size(), 1u);
    // The file exists and its directory can be read, so the message differs from the "not found"
    // one of the test above.
    EXPECT_EQ(messages.requests[0].text, "BRIKKO can't start. Error in data file...");
    EXPECT_EQ(messages.requests[0].caption, "BRIKKO Classic 1.05");
    EXPECT_EQ(messages.requests[0].icon, MessageIcon::Error);
    EXPECT_FALSE(anyProgramWindow());
    expectNoTempFiles();
    EXPECT_FALSE(fs::exists("brikko.bri"));
}

TEST_F(StartupTest, ArchiveFaultWhileTheGameWindowIsMadeEndsCleanly) {
    testing::writeTestArchive();
    // Cut the archive inside the music, the first entry the game window extracts.
    const auto directory = 24 * 21;
    // The directory takes 24 * 21 = 504 bytes and the splash picture follows it. Keeping 3 bytes
    // more leaves the picture whole, so the fault comes only after the archive check and the
    // splash have passed.
    const auto splash = fs::file_size("archive-sources/Main.bmp");
    fs::resize_file("brikko.dat", directory + splash + 3);

    EXPECT_EQ(run(), 1);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "Read beyond end of file\nbrikko.dat");
    // Written "Brikko" here but "BRIKKO" in the boxes of the archive check. The comparison is
    // exact, so the two captions must stay different.
    EXPECT_EQ(messages.requests[0].caption, "Brikko Classic 1.05");
    EXPECT_FALSE(anyProgramWindow());
    expectNoTempFiles();
    EXPECT_FALSE(fs::exists("brikko.bri"));
}

TEST_F(StartupTest, RunFromSplashToCloseWritesTheSettings) {
    testing::writeTestArchive();
    // Shows afterwards that the hook ran; without it, an exit code of 0 would say nothing about
    // the checks made inside.
    bool checked = false;
    const int code = run([&](GameShell& windows) {
        TfmGame* fmGame = &windows.fmGame();
        ASSERT_NE(windows.fmAbout(), nullptr);
        ASSERT_NE(windows.fmNew(), nullptr);
        ASSERT_NE(windows.records(), nullptr);
        ASSERT_NE(windows.fmBoss(), nullptr);
        EXPECT_TRUE(fmGame->isVisible());
        EXPECT_EQ(windows.fmBoss()->bossTitle(), "MS Word - for example...");
        EXPECT_EQ(windows.fmBoss()->bossIcon(), "Not assigned. MSWORD.ICO - for example...");
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_NE(widget->objectName(), "fmMain"); // the splash is gone
        checked = true;
        // The close is put off to the event loop, so it happens after this hook has returned and
        // the run ends the way a player's close ends it.
        QTimer::singleShot(0, fmGame, [fmGame] { fmGame->close(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages.requests.empty());
    expectNoTempFiles();

    // Asserted because fs::file_size() throws when the file is missing.
    ASSERT_TRUE(fs::exists("brikko.bri"));
    EXPECT_EQ(fs::file_size("brikko.bri"), 532u);
    const std::optional<WindowSettings> written = readSettingsFile();
    ASSERT_TRUE(written);
    // First start: centred by the design size, switches and boss option at their defaults.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The design size is scaled by the text height before centring. A window scaled to 400 on a
    // screen 800 wide, for example, would be stored with a left edge of (800 - 400) / 2 = 200.
    const int textHeight = TfmGame::zeroTextHeight();
    EXPECT_EQ(written->WindowLeft,
              (screen.width() - scaleByTextHeight(kDesignWidth, textHeight)) / 2);
    EXPECT_EQ(written->WindowTop,
              (screen.height() - scaleByTextHeight(kDesignHeight, textHeight)) / 2);
    EXPECT_TRUE(written->EffectsOn);
    EXPECT_TRUE(written->MusicOn);
    EXPECT_FALSE(written->BossEnabled);
    EXPECT_EQ(written->BossTitle, "MS Word - for example...");
}

// The names under which the program extracts its picture, music and sounds. The tests below occupy
// them beforehand or check that none is left.
const char* const kTempNames[] = {"BriImage.bmp",  "BriMusic.mid",  "BriSound0.wav",
                                  "BriSound1.wav", "BriSound2.wav", "BriSound3.wav",
                                  "BriSound4.wav"};

TEST_F(StartupTest, TemporaryNamesTakenByLinksStopTheStartAndNoTargetIsWritten) {
    testing::writeTestArchive();
    fs::create_directory("mine");
    for (const char* temp : kTempNames) {
        // Each link leads to a file with known bytes, so a program that opened the name and wrote
        // through the link would change the target and be caught below.
        testing::writeBytes(std::string("mine/") + temp, {'k', 'e', 'e', 'p'});
        fs::create_symlink(std::string("mine/") + temp, temp);
    }

    bool started = false;
    // The hook should never run. It still closes the game, so that a start that wrongly succeeds
    // fails the test instead of hanging it.
    EXPECT_EQ(run([&](GameShell& shell) {
                  started = true;
                  TfmGame* fmGame = &shell.fmGame();
                  QTimer::singleShot(0, fmGame, [fmGame] { fmGame->close(); });
              }),
              1);
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.requests.size(), 1u);
    // The picture is the first name to be refused, and the start stops there: one box, not seven.
    EXPECT_EQ(messages.requests[0].text, "File access denied\nBriImage.bmp");
    EXPECT_EQ(messages.requests[0].icon, MessageIcon::Error);
    EXPECT_FALSE(anyProgramWindow());
    for (const char* temp : kTempNames) {
        // is_symlink() looks at the name itself and not at what it leads to, so this shows that
        // the links were neither removed nor replaced by plain files.
        EXPECT_TRUE(fs::is_symlink(temp)) << temp;
        EXPECT_EQ(testing::readBytes(std::string("mine/") + temp),
                  (std::vector<unsigned char>{'k', 'e', 'e', 'p'}))
            << temp;
    }
    EXPECT_FALSE(fs::exists("brikko.bri"));
}

TEST_F(StartupTest, AFailedStartLeavesThePlayersFilesOfTheTemporaryNames) {
    std::vector<unsigned char> bytes(49, 0); // one entry "other.bmp" of one byte
    const std::string name = "other.bmp";
    bytes[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 1);
    bytes[16] = 1;
    testing::writeBytes("brikko.dat", bytes);
    // Ordinary files this time, not links. The archive is refused before anything is extracted, so
    // the clean-up must not delete files the program did not make.
    for (const char* temp : kTempNames) testing::writeBytes(temp, {'m', 'i', 'n', 'e'});

    EXPECT_EQ(run(), 1);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "BRIKKO can't start. Error in data file...");
    for (const char* temp : kTempNames)
        EXPECT_EQ(testing::readBytes(temp), (std::vector<unsigned char>{'m', 'i', 'n', 'e'}))
            << temp;
}

TEST_F(StartupTest, SettingsThatCannotBeReadAreLeftAsTheyAreAndNothingIsSaid) {
    testing::writeTestArchive();
    WindowSettings stored;
    // These values differ from the defaults, so the hook below can tell whether the run used the
    // stored record or fell back.
    stored.WindowLeft = 11;
    stored.BossTitle = "Mine";
    stored.BossEnabled = true;
    writeSettingsFile(stored);
    const std::vector<unsigned char> before = testing::readBytes("brikko.bri");
    ASSERT_EQ(::chmod("brikko.bri", 0), 0);

    bool started = false;
    int code = -1;
    {
        // Held only for the run: the block ends before the checks below read the file again.
        testing::PermissionsApply permissions;
        ASSERT_TRUE(permissions.ok());
        code = run([&](GameShell& shell) {
            started = true;
            // The run goes on with the defaults.
            EXPECT_EQ(shell.fmBoss()->bossTitle(), "MS Word - for example...");
            EXPECT_FALSE(shell.fmBoss()->bossEnabled());
            TfmGame* fmGame = &shell.fmGame();
            QTimer::singleShot(0, fmGame, [fmGame] { fmGame->close(); });
        });
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(messages.requests.empty());
    struct stat st {};
    ASSERT_EQ(::stat("brikko.bri", &st), 0);
    // The mode is checked along with the bytes, because replacing the file by a new one with the
    // same content would show only here.
    EXPECT_EQ(st.st_mode & 0777, 0u);
    EXPECT_EQ(testing::readBytes("brikko.bri"), before);
}

TEST_F(StartupTest, TheStartRemovesWhatKilledWritesOfItsFilesLeftBehind) {
    testing::writeTestArchive();
    // A leftover is the name of one of the program's own files followed by ".writing-" and six
    // characters.
    const char* const leftovers[] = {"brikko.top.writing-Ab3dE9", "brikko3.sav.writing-x1y2z3",
                                     "brikko.bri.writing-QQ00QQ"};
    for (const char* name : leftovers) testing::writeBytes(name, {1});
    // Has the same ending, but the name before it is not one of the program's files, so the start
    // must leave it alone.
    testing::writeBytes("notes.txt.writing-Ab3dE9", {1});

    const int code = run([](GameShell& shell) {
        TfmGame* fmGame = &shell.fmGame();
        QTimer::singleShot(0, fmGame, [fmGame] { fmGame->close(); });
    });
    EXPECT_EQ(code, 0);
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_TRUE(fs::exists("notes.txt.writing-Ab3dE9"));
}

// ---- a quit while a start-up message box is up ----

// How the start is asked to end while its box is up.
enum class Quit { Term, Hup, Int, SessionQuit };

// One start that ends in a message box: the files it finds, the way it is asked to quit while the
// box is up, and the text the first box must show.
struct BoxCase {
    const char* what;
    std::function<void()> prepare; // the folder's files
    const char* startFailure;      // null: the program runs; else the failure it shows
    Quit quit;
    const char* boxText;
};

// The same 49 bytes as in the tests above, as a function without arguments so that it can serve as
// BoxCase::prepare.
void archiveOfAnotherProgram() {
    std::vector<unsigned char> bytes(49, 0); // one entry "other.bmp" of one byte
    const std::string name = "other.bmp";
    bytes[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 1);
    bytes[16] = 1;
    testing::writeBytes("brikko.dat", bytes);
}

// Leaves the directory and the splash whole and 3 bytes of the music, so the box comes up while
// the game window is being made.
void archiveCutInTheGameWindowsEntries() {
    testing::writeTestArchive();
    fs::resize_file("brikko.dat", 24 * 21 + fs::file_size("archive-sources/Main.bmp") + 3);
}

// The boxes as the player sees them (no presenter of a test): the quit answers the box with its
// default button, and the start ends as that answer ends it.
class StartupBoxQuitTest : public ::testing::TestWithParam<BoxCase> {
protected:
    // Runs the start; the first time a message box is up, asks it to end. A box the quit does
    // not answer is closed after a while, so that the test fails instead of hanging.
    int run(const BoxCase& c) {
        // The start blocks while its box is up, but the box runs an event loop of its own, and
        // this timer goes on firing in it. That is how the test acts from inside the blocked call.
        QTimer watch;
        watch.setInterval(20);
        // -1 until the quit has been sent; from then on, the number of ticks for which a box was
        // still up.
        int ticksAfterQuit = -1;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Runs on every tick, so one box is recorded many times. Only the first text is
            // compared later.
            if (box) boxTexts.push_back(box->text().toStdString());
            if (ticksAfterQuit < 0 && box) {
                // Set before the quit is sent, so that the quit is asked for once, even if the
                // timer fires again while it is being handled.
                ticksAfterQuit = 0;
                quit(c.quit);
            } else if (ticksAfterQuit >= 0 && box && ++ticksAfterQuit > 250) {
                // Reached on the 251st tick after the quit with a box still up: at 20 ms a tick,
                // after about 5 seconds.
                unanswered = true;
                box->done(0);
            }
        });
        watch.start();
        // Cases with a failure text go straight to its box and never enter runProgram(); both ways
        // give the exit code that is checked afterwards.
        if (c.startFailure != nullptr) return showStartFailure(QString::fromUtf8(c.startFailure));
        return runProgram({makeSilentPlayers, nullptr, {}});
    }

    void TearDown() override {
        // After the session's quit every event loop ends at once until the application's own
        // loop has run; the next test needs its loops.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // Returns as soon as the timer set above fires. The timer has to be set first, because
        // nothing after exec() runs until the loop ends.
        QCoreApplication::exec();
    }

    // raise() returns only after a handler has run. Without a handler installed by the start, the
    // default action of these three signals would end the whole test process.
    static void quit(Quit how) {
        switch (how) {
        case Quit::Term:
            ::raise(SIGTERM);
            break;
        case Quit::Hup:
            ::raise(SIGHUP);
            break;
        case Quit::Int:
            ::raise(SIGINT);
            break;
        case Quit::SessionQuit:
            // What the session manager's "die" does to the application.
            QEvent quit(QEvent::Quit);
            // sendEvent() delivers before it returns, so the event may live on the stack.
            QCoreApplication::sendEvent(qApp, &quit);
            break;
        }
    }

    void expectEndedAsTheBoxEndsIt(int code, const char* boxText) {
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(unanswered) << "the box waited for the player";
        // A true value means that the timer had to close the box, since the quit did not answer
        // it.
        ASSERT_FALSE(boxTexts.empty());
        EXPECT_EQ(boxTexts.front(), boxText);
        EXPECT_FALSE(anyProgramWindow());
        for (const char* temp : kTempNames) EXPECT_FALSE(fs::exists(temp)) << temp;
        // The lock file must be gone as well, or it would outlast a start that never became a
        // game.
        EXPECT_FALSE(fs::exists("brikko.lock"));
        EXPECT_FALSE(fs::exists("brikko.bri"));
    }

    // Counts visible windows only, unlike the function of the same name in StartupTest, and
    // whatever their object name.
    static bool anyProgramWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) return true;
        return false;
    }

    testing::QtAppFirst app;
    testing::TempDir dir;
    std::vector<std::string> boxTexts;
    bool unanswered = false;
};

TEST_P(StartupBoxQuitTest, AQuitAnswersTheBoxAndTheStartEnds) {
    const BoxCase& c = GetParam();
    c.prepare();
    expectEndedAsTheBoxEndsIt(run(c), c.boxText);
}

// The quit came before the box (while the splash took its paint, say): the box the start shows
// next is answered as soon as it is up.
TEST_F(StartupBoxQuitTest, ABoxShownAfterTheQuitIsAnsweredAtOnce) {
    // showMessage() is called directly here, without runProgram(), so the test makes the session
    // object itself and asks it to close before any box exists.
    DesktopSession desktop;
    desktop.closeGame();
    // Becomes true only when the fallback finds a box still open after 5 seconds and closes it
    // itself.
    bool waited = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            waited = true;
            box->done(0);
        }
    });
    fallback.start(5000);
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("Read beyond end of file"),
                          QStringLiteral("Brikko Classic 1.05"), MessageIcon::Error,
                          MessageButtons::YesNo, MessageAnswer::Yes),
              MessageAnswer::Yes); // its default, not the No of a box that is closed
    EXPECT_FALSE(waited) << "the box waited for the player";
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.what;
}

// Between them the rows use all four kinds of quit. "StartFailure" needs no files, because its
// text is handed over directly and must reach the box unchanged.
const BoxCase kBoxCases[] = {
    {"NoArchive", [] {}, nullptr, Quit::Term, "BRIKKO can't start. Data file not found..."},
    {"ArchiveOfAnotherProgram", archiveOfAnotherProgram, nullptr, Quit::Hup,
     "BRIKKO can't start. Error in data file..."},
    {"ArchiveFaultInTheGameWindow", archiveCutInTheGameWindowsEntries, nullptr, Quit::Int,
     "Read beyond end of file\nbrikko.dat"},
    {"ArchiveFaultAtTheSessionsQuit", archiveCutInTheGameWindowsEntries, nullptr, Quit::SessionQuit,
     "Read beyond end of file\nbrikko.dat"},
    {"StartFailure", [] {},
     "BRIKKO can't start. Your data folder /nowhere/brikko cannot be made: Permission denied.",
     Quit::Term,
     "BRIKKO can't start. Your data folder /nowhere/brikko cannot be made: Permission denied."},
};

INSTANTIATE_TEST_SUITE_P(Boxes, StartupBoxQuitTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             // Becomes part of the test's name, so each `what` must be unique and
                             // made of letters and digits, without spaces.
                             return std::string(info.param.what);
                         });

} // namespace
} // namespace brikko
