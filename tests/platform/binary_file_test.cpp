/*
 * Exercises reading, atomic replacement and leftover removal on real files, each test in its own
 * TempDir, then checks the little-endian record helpers on a plain buffer. Files are set up and
 * mostly checked with writeBytes and readBytes rather than with the functions under test. Two
 * calls depend on each other: writeFileAtomically names its temporary after the target plus
 * ".writing-", and removeWriteLeftovers later finds abandoned ones by that pattern, their file
 * type and a lock.
 */
#include "file_permissions.h"
#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/le_bytes.h"
#include "silent_fifo.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brikko;
using brikko::testing::readBytes;
using brikko::testing::TempDir;
using brikko::testing::writeBytes;

TEST(BinaryFile, ReadsTheHeadAndRefusesAShortFile) {
    TempDir dir;
    writeBytes("f.bin", {1, 2, 3, 4, 5});
    EXPECT_EQ(readFileHead("f.bin", 3), (std::vector<std::uint8_t>{1, 2, 3}));
    // The two readers treat their number differently: here 99 is a ceiling and five bytes are a
    // full answer, while readFileHead needs exactly the count asked for and raises when 6 are
    // wanted from 5.
    EXPECT_EQ(readFileUpTo("f.bin", 99).size(), 5u);
    try {
        readFileHead("f.bin", 6);
        FAIL() << "a short file must raise";
    } catch (const IoError& e) {
        EXPECT_EQ(e.fault(), IoFault::ReadBeyondEnd);
    }
    EXPECT_THROW(readFileHead("missing.bin", 1), IoError);
    std::filesystem::create_directory("folder");
    // On POSIX systems a folder can be opened for reading and only the read fails, so a successful
    // open does not prove there is a file.
    EXPECT_THROW(readFileHead("folder", 1), IoError);
    EXPECT_FALSE(fileExists("folder"));
}

// The read grows its buffer block by block; every size around the block edges comes back
// whole, or cut at the limit.
TEST(BinaryFile, ReadUpToALimitGivesTheFileOrItsHeadAtAnySize) {
    TempDir dir;
    struct Case {
        std::size_t size, limit;
    };
    // 65536 is tried with one byte less and one more. 196608 is three times 65536, once as both
    // size and limit, and 196609 cuts a longer file one byte past that edge.
    for (const Case c :
         {Case{0, 10}, Case{65535, 1 << 24}, Case{65536, 1 << 24}, Case{65537, 1 << 24},
          Case{300000, 1 << 24}, Case{300000, 65536}, Case{300000, 196609}, Case{196608, 196608}}) {
        std::vector<std::uint8_t> bytes(c.size);
        // i * 7 alone repeats every 256 bytes, which would make all blocks equal. The i / 251 term
        // shifts them: byte 0 is 0 but byte 65536 is 5, so a repeated or swapped block is noticed.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
        writeBytes("f.bin", bytes);
        const std::vector<std::uint8_t> read = readFileUpTo("f.bin", c.limit);
        bytes.resize(std::min(c.size, c.limit));
        // Compared inside EXPECT_TRUE so that a failure prints the sizes, not hundreds of
        // thousands of bytes.
        EXPECT_TRUE(read == bytes)
            << c.size << " bytes, limit " << c.limit << ": got " << read.size();
    }
}

TEST(BinaryFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    writeBytes("t.top", std::vector<unsigned char>(400, 7));
    // Shorter than the 400 bytes it replaces: overwriting in place without truncating would leave
    // 40 old bytes at the end.
    std::vector<std::uint8_t> fresh(360, 1);
    writeFileAtomically("t.top", fresh);
    EXPECT_EQ(readBytes("t.top"), std::vector<unsigned char>(360, 1));
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(BinaryFile, AtomicWriteIntoAReadOnlyFolderRaisesAndKeepsTheOldFile) {
    TempDir dir;
    writeBytes("keep.bri", {9, 9});
    ::chmod(".", 0555);
    {
        brikko::testing::PermissionsApply permissions;
        // GTEST_SKIP returns at once, so the folder gets its write bit back first; files cannot
        // normally be removed from a 0555 folder.
        if (!permissions.ok()) {
            ::chmod(".", 0755);
            GTEST_SKIP() << "permissions cannot be made to apply here";
        }
        EXPECT_THROW(writeFileAtomically("keep.bri", std::vector<std::uint8_t>(3, 0)), IoError);
    }
    ::chmod(".", 0755);
    EXPECT_EQ(readBytes("keep.bri"), (std::vector<unsigned char>{9, 9}));
}

TEST(BinaryFile, ReadsRefuseAFifoWithoutWaitingForAWriter) {
    TempDir dir;
    brikko::testing::SilentFifo fifo("pipe.top");
    ASSERT_TRUE(fifo.made());
    // A plain blocking open of a FIFO for reading waits until some writer opens it, so the type
    // must be found out without such an open. Both readers are tried.
    fifo.run([] {
        try {
            readFileUpTo("pipe.top", 360);
            ADD_FAILURE() << "a FIFO was read";
        } catch (const IoError& e) {
            EXPECT_EQ(e.fault(), IoFault::AccessDenied);
        }
        EXPECT_THROW(readFileHead("pipe.top", 1), IoError);
    });
    EXPECT_FALSE(fifo.blocked());
}

TEST(BinaryFile, AtomicWriteKeepsTheFilesPermissions) {
    TempDir dir;
    writeBytes("private.bri", {1});
    ::chmod("private.bri", 0600);
    writeFileAtomically("private.bri", std::vector<std::uint8_t>(3, 0));
    writeFileAtomically("new.bri", std::vector<std::uint8_t>(3, 0));
    struct stat st {};
    ASSERT_EQ(::stat("private.bri", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat("new.bri", &st), 0);
    // 0644 is 0666 less a umask of 022, so this expectation relies on the tests running under that
    // umask.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A write killed before its rename: here the file size limit kills the writing process.
TEST(BinaryFile, AWriteKilledBeforeItsRenameLeavesALeftoverTheNextStartRemoves) {
    TempDir dir;
    writeBytes("t.top", std::vector<unsigned char>(360, 7));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limits are set in the child alone. Without this one, a core file could land in the
        // folder and be counted as a second leftover.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Only 10 of the 360 bytes fit; writing past that raises SIGXFSZ, which kills the child
        // with its temporary still in place. Should the write return after all, _exit keeps the
        // child out of the remaining tests and WIFSIGNALED fails in the parent.
        const rlimit small{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &small);
        writeFileAtomically("t.top", std::vector<std::uint8_t>(360, 1));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut short";
    std::vector<std::string> leftovers;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename() != "t.top") leftovers.push_back(e.path().filename().string());
    ASSERT_EQ(leftovers.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(leftovers[0].rfind("t.top.writing-", 0), 0u) << leftovers[0];

    removeWriteLeftovers("t.top");
    EXPECT_FALSE(std::filesystem::exists(leftovers[0]));
    EXPECT_EQ(readBytes("t.top"), std::vector<unsigned char>(360, 7));
}

TEST(BinaryFile, OnlyUnlockedRegularFilesOfTheWritePatternAreLeftovers) {
    TempDir dir;
    writeBytes("players.txt", {1});
    // The suffix must be exactly six letters or digits: five, seven, a dot among them or a further
    // extension all disqualify a name.
    const struct {
        const char* name;
        bool leftover;
    } files[] = {
        {"t.top.writing-Ab3dE9", true},      {"t.top.writing-Ab3dE", false},
        {"t.top.writing-Ab3dE9x", false},    {"t.top.writing-Ab3d.9", false},
        {"t.top.tmp-Ab3dE9", false},         {"other.top.writing-Ab3dE9", false},
        {"t.top.writing-Ab3dE9.bak", false},
    };
    for (const auto& f : files) writeBytes(f.name, {2});
    // Folder, Link01, Fifo01 and Busy01 are six characters too, so their names fit the pattern and
    // only the file type or the lock keeps them.
    std::filesystem::create_directory("t.top.writing-Folder");
    std::filesystem::create_symlink("players.txt", "t.top.writing-Link01");
    ASSERT_EQ(::mkfifo("t.top.writing-Fifo01", 0644), 0);
    // One that a running write holds.
    writeBytes("t.top.writing-Busy01", {3});
    // A flock lock belongs to this particular open, so it conflicts with another open of the file
    // even within one process. The descriptor stays open until the removal is over, since closing
    // it drops the lock.
    const int busy = ::open("t.top.writing-Busy01", O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    removeWriteLeftovers("t.top");
    ::close(busy);

    for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(f.name), !f.leftover) << f.name;
    // symlink_status examines the entry itself; plain exists would follow Link01 and answer for
    // players.txt.
    for (const char* kept : {"t.top.writing-Folder", "t.top.writing-Link01", "t.top.writing-Fifo01",
                             "t.top.writing-Busy01", "players.txt"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << kept;
}

TEST(LeBytes, FieldsAreLittleEndianAndStringsAreClamped) {
    std::vector<std::uint8_t> rec(24, 0xEE);
    putI32(rec, 4, -1);
    // 1998 is 0x07CE, so the low byte CE goes to offset 8 and 07 to offset 9. Reading back -1 from
    // offset 4 shows that the neighbouring field was not disturbed.
    putI32(rec, 8, 1998);
    EXPECT_EQ(rec[8], 0xCE);
    EXPECT_EQ(rec[9], 0x07);
    EXPECT_EQ(getI32(rec, 4), -1);
    // Offset 12 holds the length and the characters follow it, so of eight letters only the five
    // that fit are kept.
    putShortString(rec, 12, 5, "abcdefgh");
    EXPECT_EQ(rec[12], 5);
    EXPECT_EQ(getShortString(rec, 12, 5), "abcde");
    rec[12] = 200; // a damaged length byte never reads past the field
    EXPECT_EQ(getShortString(rec, 12, 5), "abcde");
}
