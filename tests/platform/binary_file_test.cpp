#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/le_bytes.h"
#include "temp_dir.h"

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
    EXPECT_EQ(readFileUpTo("f.bin", 99).size(), 5u);
    try {
        readFileHead("f.bin", 6);
        FAIL() << "a short file must raise";
    } catch (const IoError& e) {
        EXPECT_EQ(e.fault(), IoFault::ReadBeyondEnd);
    }
    EXPECT_THROW(readFileHead("missing.bin", 1), IoError);
    std::filesystem::create_directory("folder");
    EXPECT_THROW(readFileHead("folder", 1), IoError);
    EXPECT_FALSE(fileExists("folder"));
}

TEST(BinaryFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    writeBytes("t.top", std::vector<unsigned char>(400, 7));
    std::vector<std::uint8_t> fresh(360, 1);
    writeFileAtomically("t.top", fresh);
    EXPECT_EQ(readBytes("t.top"), std::vector<unsigned char>(360, 1));
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(BinaryFile, AtomicWriteIntoAReadOnlyFolderRaisesAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    writeBytes("keep.bri", {9, 9});
    ::chmod(".", 0555);
    EXPECT_THROW(writeFileAtomically("keep.bri", std::vector<std::uint8_t>(3, 0)), IoError);
    ::chmod(".", 0755);
    EXPECT_EQ(readBytes("keep.bri"), (std::vector<unsigned char>{9, 9}));
}

TEST(LeBytes, FieldsAreLittleEndianAndStringsAreClamped) {
    std::vector<std::uint8_t> rec(24, 0xEE);
    putI32(rec, 4, -1);
    putI32(rec, 8, 1998);
    EXPECT_EQ(rec[8], 0xCE);
    EXPECT_EQ(rec[9], 0x07);
    EXPECT_EQ(getI32(rec, 4), -1);
    putShortString(rec, 12, 5, "abcdefgh");
    EXPECT_EQ(rec[12], 5);
    EXPECT_EQ(getShortString(rec, 12, 5), "abcde");
    rec[12] = 200; // a damaged length byte never reads past the field
    EXPECT_EQ(getShortString(rec, 12, 5), "abcde");
}
