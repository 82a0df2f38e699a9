// The game among other programs: the quit signals and the session's quit run the close sequence
// without the quit question, also with a dialog open; one game per folder, with the leftovers
// of crashed games and lock files that are not the game's; the command line.

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "platform_qt/fake_message_presenter.h"
#include "platform_qt/qt_app.h"
#include "second_claim.h"
#include "shell/about_dialog.h"
#include "shell/brikko_main.h"
#include "shell/folder_instance.h"
#include "shell/game_shell.h"
#include "shell/new_game_dialog.h"
#include "shell/program_options.h"
#include "shell/quit_signals.h"
#include "shell/settings_file.h"
#include "temp_dir.h"
#include "window/game_window.h"
#include "window/test_archive.h"

namespace brikko {
namespace {

namespace fs = std::filesystem;

bool anyTempFile() {
    for (const char* temp : {"BriImage.bmp", "BriMusic.mid", "BriSound0.wav", "BriSound1.wav",
                             "BriSound2.wav", "BriSound3.wav", "BriSound4.wav"})
        if (fs::exists(temp)) return true;
    return false;
}

class CloseSequenceTest : public ::testing::TestWithParam<int> {
protected:
    int run(std::function<void(GameShell&)> started) {
        testing::writeTestArchive();
        ProgramHooks hooks;
        hooks.players = makeSilentPlayers;
        hooks.started = std::move(started);
        const int code = runProgram(hooks);
        // A quit that came while the program was already ending must not end the next one.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        return code;
    }

    // F4 and Play, as the player starts a game.
    static void startGame(GameShell& shell) {
        QTimer::singleShot(0, shell.fmNew(), [fmNew = shell.fmNew()] { fmNew->bbPlayClick(); });
        QTest::keyClick(&shell.fmGame(), Qt::Key_F4);
    }

    testing::QtAppFirst app;
    testing::TempDir dir;
    testing::FakeMessagePresenter messages;
};

// The X server's end of the connection gone: a write to it must fail, not kill the game before
// it can write its settings. The programs the game starts still get the default action.
TEST(QuitSignalsTest, AWriteToAClosedConnectionFailsInsteadOfEndingTheProgram) {
    testing::qtApp();
    {
        QuitSignals handlers;
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const char byte = 0;
        EXPECT_EQ(::write(ends[1], &byte, 1), -1); // without the handler: killed here
        EXPECT_EQ(errno, EPIPE);
        ::close(ends[1]);

        QProcess child;
        child.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("grep -E '^Sig(Ign|Cgt)' /proc/self/status")});
        ASSERT_TRUE(child.waitForFinished(10000));
        // Signal 13's bit in the masks: neither ignored nor caught after exec.
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            const qulonglong mask = line.split('\t').last().trimmed().toULongLong(nullptr, 16);
            EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << line.constData();
        }
    }
    struct sigaction now {};
    ::sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL); // put back
}

TEST_P(CloseSequenceTest, SignalDuringAGameClosesWithoutTheQuestion) {
    bool inGame = false;
    const int code = run([&](GameShell& shell) {
        startGame(shell);
        inGame = shell.fmGame().engine().State().InGame != kFalse;
        ::raise(GetParam());
    });
    ASSERT_TRUE(inGame);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages.requests.empty()) << messages.requests[0].text.toStdString();
    EXPECT_FALSE(anyTempFile());
    EXPECT_FALSE(fs::exists(FolderInstance::kLockName));
    ASSERT_TRUE(fs::exists("brikko.bri"));
    EXPECT_EQ(fs::file_size("brikko.bri"), 532u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseSequenceTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

using SessionCloseTest = CloseSequenceTest;

TEST_F(SessionCloseTest, SignalWhileADialogIsOpenEndsTheDialogFirst) {
    bool gameOpenAfterDialog = false;
    const int code = run([&](GameShell& shell) {
        QTimer::singleShot(0, &shell.fmGame(), [&shell, &gameOpenAfterDialog] {
            QTimer::singleShot(50, [] { ::raise(SIGTERM); });
            shell.fmAbout()->exec();
            // The handler that opened the dialog finishes with the game still whole.
            gameOpenAfterDialog = shell.fmGame().isVisible();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(gameOpenAfterDialog);
    EXPECT_FALSE(anyTempFile());
    EXPECT_TRUE(fs::exists("brikko.bri"));
}

TEST_F(SessionCloseTest, ApplicationQuitRunsTheCloseSequence) {
    const int code = run([&](GameShell& shell) {
        startGame(shell);
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_FALSE(anyTempFile());
    EXPECT_TRUE(fs::exists("brikko.bri"));
}

TEST_F(SessionCloseTest, SecondStartInTheSameFolderBringsTheGameForward) {
    // The second start runs as its own process against the one under test.
    QProcess second;
    bool minimizedBefore = false;
    bool restored = false;
    int secondCode = -1;
    const int code = run([&](GameShell& shell) {
        shell.fmGame().showMinimized();
        minimizedBefore = shell.fmGame().isMinimized();
        // A sanitizer build would count the toolkit's leaks against the exit status.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        second.setProcessEnvironment(environment);
        second.start(QString::fromLatin1(BRIKKO_PROGRAM_PATH), {});
        ASSERT_TRUE(second.waitForStarted());
        QTimer::singleShot(0, [&, game = &shell.fmGame()] {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
            secondCode = second.exitCode();
            QTest::qWait(50);
            restored = !game->isMinimized();
            game->close();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(secondCode, 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(minimizedBefore);
    EXPECT_TRUE(restored);
}

// ---- one game per folder ----

class FolderInstanceTest : public ::testing::Test {
protected:
    // The lock file of a process that has ended, in the form QLockFile writes.
    static void writeLockOfEndedProcess() {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        ASSERT_TRUE(ended.waitForStarted());
        const qint64 pid = ended.processId();
        ASSERT_TRUE(ended.waitForFinished());
        std::ofstream(FolderInstance::kLockName)
            << pid << "\nbrikko\n"
            << QSysInfo::machineHostName().toStdString() << "\n";
    }

    static void makeOld(const char* name) {
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    static FolderInstance::Claim claimFromAnotherThread(const QByteArray& token) {
        return testing::claimFromAnotherThread(token);
    }

    testing::QtAppFirst app;
    testing::TempDir dir;
};

TEST_F(FolderInstanceTest, TheFirstStartHoldsTheFolderAndTheSecondHandsOver) {
    FolderInstance first;
    ASSERT_EQ(first.claim(), FolderInstance::Claim::Ours);
    ASSERT_TRUE(fs::exists(FolderInstance::kLockName));
    QSignalSpy raised(&first, &FolderInstance::raiseRequested);

    EXPECT_EQ(claimFromAnotherThread("token-42"), FolderInstance::Claim::HandedOver);
    ASSERT_TRUE(raised.wait(1000) || raised.count() == 1);
    EXPECT_EQ(raised.at(0).at(0).toByteArray(), "token-42");

    first.release();
    EXPECT_FALSE(fs::exists(FolderInstance::kLockName));
    FolderInstance next;
    EXPECT_EQ(next.claim(), FolderInstance::Claim::Ours);
}

TEST_F(FolderInstanceTest, AnotherFolderIsNotHeld) {
    FolderInstance first;
    ASSERT_EQ(first.claim(), FolderInstance::Claim::Ours);
    testing::TempDir other;
    FolderInstance second;
    EXPECT_EQ(second.claim(), FolderInstance::Claim::Ours);
    EXPECT_NE(first.serverName(), second.serverName());
}

TEST_F(FolderInstanceTest, LeftoversThatNoLiveProcessHoldsAreTakenOver) {
    const std::vector<std::pair<const char*, std::function<void()>>> leftovers = {
        {"lock of a crashed game", [] { writeLockOfEndedProcess(); }},
        {"file that is not a lock",
         [] {
             std::ofstream(FolderInstance::kLockName) << "my notes";
             makeOld(FolderInstance::kLockName);
         }},
        {"empty file",
         [] {
             std::ofstream{FolderInstance::kLockName};
             makeOld(FolderInstance::kLockName);
         }},
    };
    for (const auto& [what, make] : leftovers) {
        SCOPED_TRACE(what);
        make();
        FolderInstance instance;
        EXPECT_EQ(instance.claim(), FolderInstance::Claim::Ours);
        std::string pid;
        std::ifstream(FolderInstance::kLockName) >> pid;
        EXPECT_EQ(pid, std::to_string(QCoreApplication::applicationPid()));
    }
}

TEST_F(FolderInstanceTest, ALockHeldByAProgramThatDoesNotAnswerIsRefusedWithItsName) {
    // Another program keeps an flock on a file of that name and never answers.
    std::ofstream(FolderInstance::kLockName) << "not ours";
    QProcess holder;
    holder.start(QStringLiteral("flock"), {FolderInstance::kLockName, "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted());
    QTest::qWait(200);

    FolderInstance instance;
    instance.setAnswerWait(300); // nobody will answer: no need for the game's five seconds
    EXPECT_EQ(instance.claim(), FolderInstance::Claim::Refused);
    EXPECT_TRUE(instance.refusal().contains(QDir::current().absoluteFilePath("brikko.lock")))
        << instance.refusal().toStdString();
    EXPECT_TRUE(fs::exists(FolderInstance::kLockName)); // left for its owner
    holder.kill();
    holder.waitForFinished();
}

TEST_F(FolderInstanceTest, AStrangerOnTheSocketRaisesNothing) {
    FolderInstance first;
    ASSERT_EQ(first.claim(), FolderInstance::Claim::Ours);
    QSignalSpy raised(&first, &FolderInstance::raiseRequested);

    QLocalSocket stranger;
    stranger.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    stranger.connectToServer(first.serverName());
    ASSERT_TRUE(stranger.waitForConnected(1000));
    stranger.write(QByteArray(2000, 'x'));
    stranger.flush();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(raised.count(), 0);

    // The game still answers its own kind.
    EXPECT_EQ(claimFromAnotherThread({}), FolderInstance::Claim::HandedOver);
}

// ---- the command line ----

TEST(ProgramOptionsTest, Parses) {
    using Action = ProgramOptions::Action;
    struct Case {
        QStringList arguments;
        Action action;
        QString text;
    };
    const std::vector<Case> cases = {
        {{}, Action::Play, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"-V"}, Action::Version, ""},
        {{"--bogus", "--help"}, Action::Help, ""},
        {{"--version", "--help"}, Action::Version, ""},
        {{"--launch-error", "--help", "-h"}, Action::Help, ""},
        // The program shows its own start-up failures; no option asks it to show a text.
        {{"--launch-error", "No folder."}, Action::Unknown, "--launch-error"},
        {{"--launch-error=No folder."}, Action::Unknown, "--launch-error=No folder."},
        {{"--launch-error"}, Action::Unknown, "--launch-error"},
        {{"Äpfel – 💥"}, Action::Unknown, "Äpfel – 💥"},
        {{"--bogus"}, Action::Unknown, "--bogus"},
        {{"--bogus=1"}, Action::Unknown, "--bogus=1"},
        {{"-x"}, Action::Unknown, "-x"},
        {{"-hV"}, Action::Unknown, "-hV"},
        {{"saved.sav"}, Action::Unknown, "saved.sav"},
        {{"-"}, Action::Unknown, "-"},
        // Qt's own options are left for the application, with their values.
        {{"-platform", "xcb"}, Action::Play, ""},
        {{"--platform", "wayland", "-display", ":1"}, Action::Play, ""},
        {{"-style", "fusion", "-reverse", "-qwindowtitle", "A title"}, Action::Play, ""},
        {{"-style=fusion", "-qmljsdebugger=port:1234"}, Action::Play, ""},
        {{"-platform", "offscreen", "--version"}, Action::Version, ""},
        {{"-platform", "offscreen", "--bogus"}, Action::Unknown, "--bogus"},
        {{"-platform", "offscreen", "extra"}, Action::Unknown, "extra"},
        {{"-reverse=1"}, Action::Unknown, "-reverse=1"},
        {{"-platform"}, Action::Unknown, "-platform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramOptions options = parseProgramOptions(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.text.toStdString(), c.text.toStdString());
    }
}

TEST(ProgramOptionsTest, ReadsTheProgramsArgumentsAsTheyCame) {
    // The program's name is no argument; the bytes are UTF-8.
    const char* const argv[] = {"--help", "Ordner \xc3\xa4", nullptr};
    const ProgramOptions options = parseProgramOptions(2, argv);
    EXPECT_EQ(options.action, ProgramOptions::Action::Unknown);
    EXPECT_EQ(options.text, QString::fromUtf8("Ordner \xc3\xa4"));
}

// Qt's -platform chooses the display protocol, so the program needs no display variable.
TEST(ProgramOptionsTest, TellsWhetherThePlatformIsGiven) {
    const struct {
        QStringList arguments;
        bool given;
    } cases[] = {
        {{}, false},
        {{"-platform", "offscreen"}, true},
        {{"--platform=wayland"}, true},
        {{"-style", "fusion", "-platformtheme", "gtk3"}, false},
        {{"-display", ":1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(parseProgramOptions(c.arguments).platformGiven, c.given);
    }
}

} // namespace
} // namespace brikko
