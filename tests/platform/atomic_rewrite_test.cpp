// A rewrite keeps what the player made of a file: a symbolic link stays a link and its target
// gets the bytes, the file's mode stays, and a reader or a signal never meets half a file.

#include "file_permissions.h"
#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "temp_dir.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

using namespace brikko;
using brikko::testing::readBytes;
using brikko::testing::TempDir;
using brikko::testing::writeBytes;
namespace fs = std::filesystem;

namespace {

// Differs in both length and content from the one to three bytes the tests put down first, so a
// file that was never rewritten cannot compare equal to it.
const std::vector<std::uint8_t> kFresh(532, 0x5A);

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorted names let a test compare whole vectors and
    // so catch a missing entry and a stray one in one check.
    std::sort(names.begin(), names.end());
    return names;
}

// stat follows symbolic links, so for a link this is the target's mode. The mask drops the file
// type and keeps the permission, setuid, setgid and sticky bits. If stat fails the zeroed struct
// gives 0, which no test here expects.
mode_t modeOf(const char* path) {
    struct stat st {};
    ::stat(path, &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(AtomicRewrite, ALinkStaysALinkAndItsTargetGetsTheBytes) {
    struct Case {
        const char* what;
        std::function<void()> make; // makes brikko.top in "game", pointing somewhere
        const char* written;        // the file that must hold the new bytes
    };
    const std::vector<Case> cases = {
        {"relative link to another folder",
         [] {
             writeBytes("shared/brikko.top", {1, 2, 3});
             // A relative link is resolved from the folder that holds it, here game, not from the
             // current directory; hence the leading "..".
             fs::create_symlink("../shared/brikko.top", "game/brikko.top");
         },
         "shared/brikko.top"},
        {"absolute link",
         [] {
             writeBytes("shared/brikko.top", {1, 2, 3});
             fs::create_symlink(fs::absolute("shared/brikko.top"), "game/brikko.top");
         },
         "shared/brikko.top"},
        {"link to a link",
         [] {
             writeBytes("shared/real.top", {1, 2, 3});
             // Two hops with different bases: game/brikko.top leads to shared/brikko.top, whose
             // own text "real.top" is then read relative to shared. Stopping after the first hop
             // would replace the inner link.
             fs::create_symlink("real.top", "shared/brikko.top");
             fs::create_symlink("../shared/brikko.top", "game/brikko.top");
         },
         "shared/real.top"},
        {"link pointing nowhere yet",
         [] { fs::create_symlink("../shared/brikko.top", "game/brikko.top"); },
         "shared/brikko.top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories("game");
        fs::create_directories("shared");
        c.make();
        // Taken after make() and before the write, so the later comparison shows only what the
        // write itself added or removed.
        const std::vector<std::string> sharedBefore = namesIn("shared");

        writeFileAtomically("game/brikko.top", kFresh);

        EXPECT_TRUE(fs::is_symlink("game/brikko.top"));
        EXPECT_EQ(readBytes(c.written), std::vector<unsigned char>(kFresh.begin(), kFresh.end()));
        EXPECT_EQ(namesIn("game"), std::vector<std::string>{"brikko.top"}) << "a stray file";
        std::vector<std::string> sharedAfter = namesIn("shared");
        // Only the link pointing nowhere starts with an empty shared folder, and there the write
        // has to create the target. In the other cases the names must be unchanged, so a temporary
        // left beside the target would show.
        if (sharedBefore.empty())
            EXPECT_EQ(sharedAfter, std::vector<std::string>{"brikko.top"});
        else
            EXPECT_EQ(sharedAfter, sharedBefore);
    }
}

// The link's target lies in a folder that does not exist. The write must neither create "gone" nor
// put a regular file in the link's place, and the single remaining name proves both.
TEST(AtomicRewrite, ALinkIntoAMissingFolderRaisesAndStays) {
    TempDir dir;
    fs::create_symlink("gone/brikko.top", "brikko.top");
    EXPECT_THROW(writeFileAtomically("brikko.top", kFresh), IoError);
    EXPECT_TRUE(fs::is_symlink("brikko.top"));
    EXPECT_EQ(namesIn("."), std::vector<std::string>{"brikko.top"});
}

TEST(AtomicRewrite, ALinkLoopRaises) {
    TempDir dir;
    fs::create_symlink("b.top", "a.top");
    fs::create_symlink("a.top", "b.top");
    EXPECT_THROW(writeFileAtomically("a.top", kFresh), IoError);
    // is_symlink looks at the link itself without following it, so it still answers for a loop
    // that has no end.
    EXPECT_TRUE(fs::is_symlink("a.top"));
}

TEST(AtomicRewrite, TheFileKeepsItsModeAndANewFileFollowsTheUmask) {
    TempDir dir;
    writeBytes("brikko.bri", {1});
    ::chmod("brikko.bri", 0604);
    writeFileAtomically("brikko.bri", kFresh);
    // 0604 gives others more than the group, so it cannot come from the usual 0666 less a umask of
    // 022, which would be 0644.
    EXPECT_EQ(modeOf("brikko.bri"), 0604u);

    // Through a link, the target's mode counts.
    writeBytes("real.sav", {1});
    ::chmod("real.sav", 0640);
    fs::create_symlink("real.sav", "brikko1.sav");
    writeFileAtomically("brikko1.sav", kFresh);
    EXPECT_EQ(modeOf("real.sav"), 0640u);

    // The umask belongs to the whole process, so it is put back right after the write. brikko.top
    // does not exist yet, and 0666 without the bits of 027 leaves 0640.
    const mode_t previous = ::umask(027);
    writeFileAtomically("brikko.top", kFresh);
    ::umask(previous);
    EXPECT_EQ(modeOf("brikko.top"), 0640u);
}

// A file the player made read-only is left as it is, bytes and mode, and no temporary stays;
// through a link, its target's permission counts. Permissions apply here even as root.
TEST(AtomicRewrite, AReadOnlyFileRaisesAccessDeniedAndStays) {
    struct Case {
        const char* what;
        const char* written; // the name the game writes
        const char* file;    // where the bytes are
    };
    const Case cases[] = {
        {"a read-only file", "brikko.bri", "brikko.bri"},
        {"a link to a read-only file", "brikko.top", "real.top"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeBytes(c.file, {1, 2, 3});
        ::chmod(c.file, 0444);
        // In the first case both names are the same, so there is no link to make.
        if (std::string(c.written) != c.file) fs::create_symlink(c.file, c.written);
        const std::vector<std::string> before = namesIn(".");
        // Created once the files, modes and link are in place, and destroyed before dir because
        // locals go in reverse order. If it is not ok, GTEST_SKIP returns from the whole test, not
        // just from this case.
        brikko::testing::PermissionsApply permissions;
        if (!permissions.ok()) GTEST_SKIP() << "permissions cannot be made to apply here";
        try {
            writeFileAtomically(c.written, kFresh);
            ADD_FAILURE() << c.what << " was written";
        } catch (const IoError& e) {
            EXPECT_EQ(e.fault(), IoFault::AccessDenied) << c.what;
            EXPECT_STREQ(e.what(), "File access denied") << c.what;
        }
        EXPECT_EQ(readBytes(c.file), (std::vector<unsigned char>{1, 2, 3})) << c.what;
        EXPECT_EQ(modeOf(c.file), 0444u) << c.what;
        EXPECT_EQ(namesIn("."), before) << c.what;
    }
}

namespace {

std::atomic<int> interruptions{0};
// Runs on the writer's thread in the middle of its work, so it does no more than one atomic add.
// Relaxed order is enough because the count guards no other data.
void countInterruption(int) {
    interruptions.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Each rewrite is seen whole or not at all by a reader, while signals without SA_RESTART keep
// breaking into the writer's system calls.
TEST(AtomicRewrite, AReaderNeverSeesHalfAFileWhileSignalsInterruptTheWriter) {
    TempDir dir;
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = countInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // interrupted calls fail with EINTR
    ::sigaction(SIGUSR1, &action, &previous);

    // Each version is a single repeated byte, so a mix of old and new content shows as two
    // different values and a partly written file as a wrong size.
    const std::vector<std::uint8_t> oldBytes(64 * 1024, 0x11);
    const std::vector<std::uint8_t> newBytes(64 * 1024, 0x22);
    // Written before the reader starts, so that its first read already finds a complete file.
    writeFileAtomically("brikko.top", oldBytes);

    std::atomic<bool> done{false};
    // Taken here, on the thread that does the writing; inside the lambda pthread_self would name
    // the interrupter instead.
    const pthread_t writerThread = ::pthread_self();
    std::thread interrupter([&] {
        while (!done) {
            ::pthread_kill(writerThread, SIGUSR1);
            std::this_thread::yield();
        }
    });
    // A plain int is enough: the reader alone changes it, and this thread looks at it only after
    // join.
    int torn = 0;
    std::thread reader([&] {
        while (!done) {
            const std::vector<unsigned char> seen = readBytes("brikko.top");
            // The size is compared first, so seen[0] is never touched when the read came back
            // empty.
            const bool whole = seen.size() == oldBytes.size() &&
                               std::all_of(seen.begin(), seen.end(),
                                           [&](unsigned char b) { return b == seen[0]; });
            if (!whole) ++torn;
        }
    });
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
        // An exception leaving the loop would destroy two joinable threads and end the process
        // through std::terminate, so failures are counted and checked after the joins.
        try {
            // Even rounds write 0x22 and odd rounds 0x11. As the file starts with 0x11, each
            // successful round changes every byte.
            writeFileAtomically("brikko.top", i % 2 ? oldBytes : newBytes);
        } catch (const IoError&) {
            ++failures;
        }
    }
    done = true;
    // The interrupter must have stopped before the old handler returns: SIGUSR1 under its default
    // action would kill the test process.
    interrupter.join();
    reader.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    // Without at least one delivered signal, the zero failures below would prove nothing about
    // interrupted calls.
    EXPECT_GT(interruptions.load(), 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(namesIn("."), std::vector<std::string>{"brikko.top"});
}
