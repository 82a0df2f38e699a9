// One game per folder: what may lie under the lock's name, who may reach the raise socket, and a
// folder whose file system has no locks (those cases run under the no-locks preload).

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform_qt/qt_app.h"
#include "second_claim.h"
#include "shell/folder_instance.h"
#include "temp_dir.h"

namespace brikko {
namespace {

namespace fs = std::filesystem;

// Tries FolderInstance and FolderLock against real files, sockets and processes, using lock names
// relative to the current folder. The game under test lives in the test's own process and answers
// only while that thread runs its event loop, so waits go through QTest::qWaitFor, QTest::qWait or
// Stranger's own loops. What another user could do runs in a forked Stranger, which reports its
// findings as an exit status; a second start of the same user comes from another thread. The last
// group of tests repeats the basic claims where flock fails and the record in the lock file has to
// decide.
constexpr uid_t kNobody = 65534;
// Exit status of a child that could not become the other user. The tests turn it into a skip, so
// no Stranger body may return this value for a result of its own.
constexpr int kCannotSwitch = 77;

// Dates the file five minutes back, so that a case does not rest on a file written only a moment
// ago.
void makeOld(const char* name) {
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

// The count is higher than the number of open files: it includes the entries "." and ".." and the
// descriptor opendir itself uses. Only the difference between two calls means something. It is 0
// when /proc cannot be read.
int openDescriptors() {
    int count = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (::readdir(fds)) ++count;
        ::closedir(fds);
    }
    return count;
}

using testing::claimFromAnotherThread;

// The address of an abstract local socket, as a raw connect wants it.
struct Address {
    // Zeroed, because a zero first byte in sun_path is what marks an abstract name;
    // abstractAddress leaves that byte as it is.
    sockaddr_un address{};
    socklen_t length = 0;
};
// An abstract name has no closing zero, so the length alone says where it ends. On Linux sun_path
// starts at byte 2, so a name of 5 bytes gives 2 + 1 + 5 = 8; passing the size of the whole struct
// would make the zeros after it part of the name. The name may have at most 107 bytes, the room
// left in sun_path after the first.
Address abstractAddress(const QString& name) {
    Address result;
    result.address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(result.address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
    result.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    return result;
}

// Returns a connected descriptor that the caller owns, or -1 when there is no socket to be had or
// nobody listens at the address.
int connectTo(const Address& to) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to.address), to.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A child process running as user nobody, for what another user on the machine can do. Its body
// may tell the test it is ready and then wait until the test lets it end.
class Stranger {
public:
    using Body = std::function<int(Stranger&)>;

    // Forks at once and runs the body inside this constructor. The child leaves through _exit, so
    // it never returns into the test or runs its destructors. Each side closes the pipe ends it
    // does not use: otherwise the child would hold its own hold_ pipe open and never see the
    // parent close it, and the parent would not notice a child that ended before it was ready.
    explicit Stranger(const Body& body) {
        if (::pipe2(ready_, O_CLOEXEC) != 0 || ::pipe2(hold_, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(hold_[1]);
            // Room for many connections, while still allowed to raise the limit.
            const rlimit files{4096, 4096};
            ::setrlimit(RLIMIT_NOFILE, &files);
            // The order matters: groups first, then the group id, the user id last. Once the user
            // id is given up, the process may no longer change the others.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0)
                ::_exit(kCannotSwitch);
            ::_exit(body(*this));
        }
        ::close(ready_[1]);
        ::close(hold_[0]);
    }
    // Covers a test that returns early from a failed ASSERT. After an explicit finish() pid_ is
    // -1, and the child is not waited for twice.
    ~Stranger() {
        if (pid_ > 0) finish();
    }

    // In the child.
    void tellReady() { (void)!::write(ready_[1], "r", 1); }
    // No byte is ever sent through hold_. The read returns when finish() closes the other end, or
    // when the test process dies.
    void waitToEnd() {
        char c;
        (void)!::read(hold_[0], &c, 1);
    }
    // Asks without waiting, for a body that has work to do in a loop. The closed pipe shows up as
    // a hang-up, which poll reports even though only POLLIN was asked for.
    bool letGo() {
        pollfd hold{hold_[0], POLLIN, 0};
        return ::poll(&hold, 1, 0) > 0;
    }

    // Runs the event loop until the child is ready; false when it ended first.
    bool waitReady() {
        pollfd ready{ready_[0], POLLIN, 0};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // Deferred deletions are not carried out by processEvents when no event loop is
            // running, so objects the game has given to deleteLater would pile up, with any
            // descriptors they hold.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (::poll(&ready, 1, 1) > 0) {
                char c;
                // poll also wakes when the child has ended and its pipe end is closed. The read
                // then gives 0 bytes instead of 1, which makes the result false.
                return ::read(ready_[0], &c, 1) == 1;
            }
        }
        return false;
    }
    // Lets it end, running the event loop meanwhile; its exit status.
    int finish() {
        ::close(hold_[1]);
        ::close(ready_[0]);
        int status = 0;
        // Asks with WNOHANG between rounds of the event loop. A blocking waitpid would stop the
        // game in this thread, and a child waiting for the game to answer or hang up would never
        // end.
        const bool ended =
            QTest::qWaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 20000);
        // After 20 seconds the child is killed, and the second waitpid blocks until it is reaped,
        // so no process outlives the test.
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        // -1 stands for a child that was killed or died of a signal; an ordinary exit gives 0 to
        // 255, so the two cannot be confused.
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Goes from child to parent and carries a single byte, sent by tellReady().
    int ready_[2] = {-1, -1};
    // Goes from parent to child; closing it is the whole message.
    int hold_[2] = {-1, -1};
    // Above zero in the parent only while there is a child left to reap.
    pid_t pid_ = -1;
};

class FolderInstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0755); // the stranger may look in
    }
    // Giving files to another user and switching to that user both take root.
    static bool canRunAsStranger() { return ::geteuid() == 0; }

    // Stands before dir, so it is constructed first and destroyed after the folder object.
    testing::QtAppFirst app;
    testing::TempDir dir;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the helper and the test would go on.
#define SKIP_WITHOUT_STRANGER()                                                                    \
    if (!canRunAsStranger())                                                                       \
    GTEST_SKIP() << "needs root to run the other user's side as uid "                              \
                    "65534"

// ---- what lies under the lock's name ----

TEST_F(FolderInstanceGuardTest, WhatIsNoLockOfOursIsNamedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void()> make;
        mode_t type;
        const char* named;
    };
    // Several of these punish a careless open or read: a FIFO opened plainly for reading blocks
    // until a writer comes, and /dev/zero never ends. The cases therefore also show that claim()
    // returns.
    const std::vector<Case> cases = {
        {"FIFO", [] { ::mkfifo(FolderInstance::kLockName, 0644); }, S_IFIFO, "named pipe"},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", FolderInstance::kLockName); },
         S_IFLNK, "symbolic link"},
        {"dangling link", [] { fs::create_symlink("gone", FolderInstance::kLockName); }, S_IFLNK,
         "symbolic link"},
        {"folder", [] { fs::create_directory(FolderInstance::kLockName); }, S_IFDIR, "a folder"},
        {"200 MB file",
         [] {
             // resize_file needs an existing file, so an empty one is made first. 200u << 20 is
             // 200 * 1048576 = 209715200, the number the refusal has to name.
             std::ofstream{FolderInstance::kLockName};
             fs::resize_file(FolderInstance::kLockName, 200u << 20);
             makeOld(FolderInstance::kLockName);
         },
         S_IFREG, "209715200 bytes"},
    };
    const QString path = QDir::current().absoluteFilePath(FolderInstance::kLockName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        {
            // The inner block destroys the instance before the checks below, so they also cover
            // what its destructor does to the entry.
            FolderInstance instance;
            EXPECT_EQ(instance.claim(), FolderInstance::Claim::Refused);
            EXPECT_TRUE(instance.refusal().contains(path)) << instance.refusal().toStdString();
            EXPECT_TRUE(instance.refusal().contains(QLatin1String(c.named)))
                << instance.refusal().toStdString();
        }
        struct stat info;
        // lstat looks at the entry itself. stat would follow the links: it would fail on the
        // dangling one and report a device for the one to /dev/zero.
        ASSERT_EQ(::lstat(FolderInstance::kLockName, &info), 0) << "removed";
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
        // Removes a link and not its target, and frees the name for the next case.
        fs::remove(FolderInstance::kLockName);
    }
}

TEST_F(FolderInstanceGuardTest, AnotherUsersLockFileIsNamedAndLeftAlone) {
    SKIP_WITHOUT_STRANGER();
    // Laid out like a record of the game, with an empty socket line, so that the refusal has to
    // come from the owner and not from the contents.
    std::ofstream(FolderInstance::kLockName) << "123\nhost\n0\n\n";
    ASSERT_EQ(::chown(FolderInstance::kLockName, kNobody, kNobody), 0);
    makeOld(FolderInstance::kLockName);

    FolderInstance instance;
    EXPECT_EQ(instance.claim(), FolderInstance::Claim::Refused);
    EXPECT_TRUE(instance.refusal().contains("another user")) << instance.refusal().toStdString();
    struct stat info;
    ASSERT_EQ(::lstat(FolderInstance::kLockName, &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
}

TEST_F(FolderInstanceGuardTest, AStaleLockInAFolderThatTakesNoChangeLetsTheGameRun) {
    SKIP_WITHOUT_STRANGER();
    // The player's folder, read-only, with the lock of a game that ended.
    fs::create_directory("frozen");
    std::ofstream("frozen/brikko.lock") << "my notes";
    makeOld("frozen/brikko.lock");
    ASSERT_EQ(::chown("frozen", kNobody, kNobody), 0);
    ASSERT_EQ(::chown("frozen/brikko.lock", kNobody, kNobody), 0);
    // Mode 0555 denies writing even to the folder's owner, so the child can neither remove the
    // stale file nor create another. Root is not bound by the mode, which is why the lock is tried
    // in a child that has given root up.
    ASSERT_EQ(::chmod("frozen", 0555), 0);
    const std::string folder = fs::absolute("frozen").string();

    Stranger player([&](Stranger&) {
        FolderLock lock(folder);
        // Unguarded is the expected outcome: the lock can be neither taken nor replaced, and that
        // is told apart from a refusal.
        return lock.tryTake() == FolderLock::Outcome::Unguarded ? 0 : 1;
    });
    const int result = player.finish();
    if (result == kCannotSwitch) GTEST_SKIP() << "cannot switch to uid 65534";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists("frozen/brikko.lock"));
    ::chmod("frozen", 0755);
}

// ---- who reaches the raise socket ----

TEST_F(FolderInstanceGuardTest, AnotherUserIsNotAnswered) {
    SKIP_WITHOUT_STRANGER();
    FolderInstance game;
    ASSERT_EQ(game.claim(), FolderInstance::Claim::Ours);
    QSignalSpy raised(&game, &FolderInstance::raiseRequested);
    const Address address = abstractAddress(game.serverName());

    // 0: connected and sent a raise, and no answer came; 1: answered; 2: could not connect.
    Stranger stranger([&](Stranger&) {
        const int fd = connectTo(address);
        if (fd < 0) return 2;
        (void)!::send(fd, "raise token\n", 12, MSG_NOSIGNAL);
        char reply[8] = {};
        // Blocks until the game answers or hangs up. A hang-up gives 0 or an error, and both count
        // as no answer.
        return ::read(fd, reply, sizeof reply) > 0 ? 1 : 0;
    });
    const int result = stranger.finish();
    if (result == kCannotSwitch) GTEST_SKIP() << "cannot switch to uid 65534";
    EXPECT_EQ(result, 0);
    // Leaves time for a raise that was accepted but held back to come out before the count is
    // checked.
    QTest::qWait(2 * FolderInstance::kRaiseGapMs);
    EXPECT_EQ(raised.count(), 0);
    // Shows that the silence was meant for the other user and that the socket still works. It
    // comes after the count, since this claim may raise the game itself.
    EXPECT_EQ(claimFromAnotherThread(), FolderInstance::Claim::HandedOver);
}

TEST_F(FolderInstanceGuardTest, AnotherUsersIdleConnectionsUseNoneOfTheGamesFiles) {
    SKIP_WITHOUT_STRANGER();
    FolderInstance game;
    ASSERT_EQ(game.claim(), FolderInstance::Claim::Ours);
    const Address address = abstractAddress(game.serverName());
    // Taken after the claim, so the game's own lock and listening socket are already counted.
    const int before = openDescriptors();

    // More than the usual limit of 1024 open files per process, which is why Stranger raises the
    // limit for the child.
    constexpr int kConnections = 1100;
    Stranger stranger([&](Stranger& self) {
        int made = 0;
        // The descriptors are left open on purpose: they are the idle connections, and they close
        // when the child exits.
        for (int i = 0; i < kConnections; ++i)
            if (connectTo(address) >= 0) ++made;
        self.tellReady();
        self.waitToEnd();
        return made == kConnections ? 0 : 2;
    });
    ASSERT_TRUE(stranger.waitReady());
    QTest::qWait(200);
    // Up to kMaxClients connections may still be waiting for their turn to be closed; 1100 may
    // not.
    EXPECT_LE(openDescriptors(), before + FolderInstance::kMaxClients);
    // The game still answers its own user while the stranger holds its connections.
    EXPECT_EQ(claimFromAnotherThread(), FolderInstance::Claim::HandedOver);
    const int result = stranger.finish();
    if (result == kCannotSwitch) GTEST_SKIP() << "cannot switch to uid 65534";
    EXPECT_EQ(result, 0) << "the stranger could not connect";
}

TEST_F(FolderInstanceGuardTest, AGameWhoseSocketAnotherUserHoldsIsNotBelieved) {
    SKIP_WITHOUT_STRANGER();
    // The stranger listens on a name, answers "ok" to anything and counts what it is told.
    const QString name = QStringLiteral("brikko-test-%1").arg(::getpid());
    const Address address = abstractAddress(name);
    Stranger stranger([&](Stranger& self) {
        // Created in the child, after the change of user, because the kernel tells a connecting
        // process which user listens.
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(server, reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
                0 ||
            ::listen(server, 8) != 0)
            return 2;
        ::fcntl(server, F_SETFL, O_NONBLOCK);
        // Sent only once the socket listens, so the claim below is sure to find it.
        self.tellReady();
        int told = 0;
        for (;;) {
            // Waits at most 50 ms, so that letGo() is asked regularly. The socket does not block,
            // and accept gives -1 when nobody has come.
            pollfd watch{server, POLLIN, 0};
            ::poll(&watch, 1, 50);
            const int client = ::accept(server, nullptr, nullptr);
            if (client >= 0) {
                (void)!::send(client, "ok\n", 3, MSG_NOSIGNAL);
                pollfd in{client, POLLIN, 0};
                char bytes[64];
                // Counts a client that sends anything within 200 ms. The expected count is 0: the
                // claim has to see who listens before it hands over a token, whatever the answer
                // says.
                if (::poll(&in, 1, 200) > 0 && ::read(client, bytes, sizeof bytes) > 0) ++told;
                ::close(client);
            }
            if (self.letGo()) return told == 0 ? 0 : 1;
        }
    });
    ASSERT_TRUE(stranger.waitReady());

    // A live holder of the lock (another program keeps its flock) whose record names that socket.
    std::ofstream(FolderInstance::kLockName) << ::getpid() << "\nhost\n0\n"
                                             << name.toStdString() << "\n";
    QProcess holder;
    holder.start(QStringLiteral("flock"), {FolderInstance::kLockName, "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted());
    // waitForStarted only tells that the program runs, not that it has taken the lock yet.
    QTest::qWait(200);

    FolderInstance instance;
    instance.setAnswerWait(300); // nobody will answer: no need for the game's five seconds
    EXPECT_EQ(instance.claim(), FolderInstance::Claim::Refused);
    EXPECT_TRUE(instance.refusal().contains("another user")) << instance.refusal().toStdString();
    holder.kill();
    holder.waitForFinished();
    const int result = stranger.finish();
    if (result == kCannotSwitch) GTEST_SKIP() << "cannot switch to uid 65534";
    EXPECT_EQ(result, 0) << "the stranger was told something";
}

TEST_F(FolderInstanceGuardTest, IdleAndHalfSentConnectionsAreClosed) {
    FolderInstance game;
    ASSERT_EQ(game.claim(), FolderInstance::Claim::Ours);
    QSignalSpy raised(&game, &FolderInstance::raiseRequested);
    std::vector<std::unique_ptr<QLocalSocket>> connections;
    // Twice the number the game keeps, so that both the connections within the limit and those
    // beyond it have to be closed.
    for (int i = 0; i < 2 * FolderInstance::kMaxClients; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket->connectToServer(game.serverName());
        ASSERT_TRUE(socket->waitForConnected(1000));
        if (i % 2) socket->write("rai"); // a request that never ends
        socket->flush();
        connections.push_back(std::move(socket));
    }
    // Both ends of the connections live in this thread, so the wait drives the game's closing as
    // well as the sockets' notice of it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& socket : connections)
                if (socket->state() != QLocalSocket::UnconnectedState) return false;
            return true;
        },
        5000));
    EXPECT_EQ(raised.count(), 0);
    EXPECT_EQ(claimFromAnotherThread(), FolderInstance::Claim::HandedOver);
}

TEST_F(FolderInstanceGuardTest, RaisesInABurstAreOneOrTwoWithTheLastToken) {
    FolderInstance game;
    ASSERT_EQ(game.claim(), FolderInstance::Claim::Ours);
    QSignalSpy raised(&game, &FolderInstance::raiseRequested);
    constexpr int kStarts = 12;
    std::atomic<int> handedOver = 0;
    std::atomic<bool> done = false;
    // The starts need a thread of their own: claim() blocks until the game answers, and the game
    // answers from this thread's event loop.
    std::thread starts([&] {
        for (int i = 0; i < kStarts; ++i) {
            FolderInstance start;
            if (start.claim(QByteArray("token-") + QByteArray::number(i)) ==
                FolderInstance::Claim::HandedOver)
                ++handedOver;
        }
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 30000));
    starts.join();
    // The last raise of a burst may be held back, so its gap has to pass before the signals are
    // counted.
    QTest::qWait(2 * FolderInstance::kRaiseGapMs);
    EXPECT_EQ(handedOver.load(), kStarts);
    EXPECT_GE(raised.count(), 1);
    // 12 / 2 = 6, so at most 5 raises pass. That leaves room for a burst that stretches over
    // several gaps on a slow machine.
    EXPECT_LT(raised.count(), kStarts / 2);
    ASSERT_FALSE(raised.isEmpty());
    // The starts are numbered from 0 to 11. When raises are merged, the newest token has to
    // survive.
    EXPECT_EQ(raised.last().at(0).toByteArray(), "token-11");
}

// ---- a folder whose file system has no locks ----

// Runs under the no-locks preload (ctest's shell.folder_without_locks), which makes every lock
// on a file in the folder named by BRIKKO_NO_LOCKS_IN fail with ENOLCK.
class NoLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("BRIKKO_NO_LOCKS_IN", fs::canonical(dir.path()).c_str(), 1);
        std::ofstream{"probe"};
        const int fd = ::open("probe", O_RDONLY | O_CLOEXEC);
        const bool locks = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        fs::remove("probe");
        // Fails instead of skipping when the preload is said to be loaded, since a skip would hide
        // that none of these tests ran.
        if (locks && std::getenv("BRIKKO_NO_LOCKS_PRELOADED"))
            FAIL() << "the no-locks preload does not answer here";
        if (locks) GTEST_SKIP() << "runs under the no-locks preload: ctest -R folder_without_locks";
    }
    void TearDown() override { ::unsetenv("BRIKKO_NO_LOCKS_IN"); }

    // A record in the form the game writes: process, computer, start, socket.
    static void writeRecord(qint64 pid, const std::string& start) {
        // Uses this computer's name, as a process number means nothing on another one, and leaves
        // the socket line empty.
        std::ofstream(FolderInstance::kLockName)
            << pid << "\n"
            << QSysInfo::machineHostName().toStdString() << "\n"
            << start << "\n\n";
    }
    static std::string startOf(qint64 pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself hold spaces or brackets, so
        // counting starts after the last ")" and the space behind it. The first field read is then
        // the 3rd of the line, the state, and the 20th is the 22nd, the start time. The process
        // must still exist.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 0; i < 20; ++i) fields >> field;
        return field;
    }

    testing::QtAppFirst app;
    testing::TempDir dir;
};

TEST_F(NoLocksTest, TheFirstStartHoldsTheFolderAndTheSecondHandsOver) {
    FolderInstance first;
    ASSERT_EQ(first.claim(), FolderInstance::Claim::Ours);
    QSignalSpy raised(&first, &FolderInstance::raiseRequested);
    EXPECT_EQ(claimFromAnotherThread("token-7"), FolderInstance::Claim::HandedOver);
    // The signal may already have come while the claim was waited for. wait() only sees new ones,
    // so the count decides in that case.
    ASSERT_TRUE(raised.wait(1000) || raised.count() == 1);
    first.release();
    EXPECT_FALSE(fs::exists(FolderInstance::kLockName));
}

TEST_F(NoLocksTest, ALockIsToldStaleByItsProcess) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {"60"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 live = sleeper.processId();
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    // Read before the process is waited for, because QProcess forgets the number once it has
    // finished.
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    struct Case {
        const char* what;
        std::function<void()> make;
        bool takenOver;
    };
    // The second case keeps a live process number but moves the start time by one, as if the
    // number had been given to a later process. The last case has both right and must be
    // respected.
    const std::vector<Case> cases = {
        {"lock of a crashed game", [&] { writeRecord(gone, "12345"); }, true},
        {"its number now another process's",
         [&] { writeRecord(live, std::to_string(std::stoull(startOf(live)) + 1)); }, true},
        {"file that is not a lock",
         [] {
             std::ofstream(FolderInstance::kLockName) << "my notes";
             makeOld(FolderInstance::kLockName);
         },
         true},
        {"lock of a process that runs", [&] { writeRecord(live, startOf(live)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        FolderInstance instance;
        instance.setAnswerWait(300); // a live record's process never answers here
        const FolderInstance::Claim claim = instance.claim();
        // The first word of the file, kept as text so that contents which are no number show up in
        // a failure too.
        std::string pid;
        std::ifstream(FolderInstance::kLockName) >> pid;
        if (c.takenOver) {
            EXPECT_EQ(claim, FolderInstance::Claim::Ours);
            EXPECT_EQ(pid, std::to_string(QCoreApplication::applicationPid()));
        } else {
            EXPECT_EQ(claim, FolderInstance::Claim::Refused);
            EXPECT_TRUE(instance.refusal().contains("does not answer"))
                << instance.refusal().toStdString();
            EXPECT_EQ(pid, std::to_string(live));
        }
        // Let go first, then removed: a refused claim leaves the record lying there, and the next
        // case needs a free name.
        instance.release();
        fs::remove(FolderInstance::kLockName);
    }
    sleeper.kill();
    sleeper.waitForFinished();
}

} // namespace
} // namespace brikko
