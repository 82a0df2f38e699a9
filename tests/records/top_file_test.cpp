/*
 * Pins down the bytes of the "brikko.top" table: ten records of 36 bytes, 360 in all, with numbers
 * stored least significant byte first. One test builds the bytes by hand and reads them, one
 * writes a table and compares the bytes, and one reads a file that is too short. Each test makes
 * its TempDir first, because the file is named without a folder.
 */
#include "records/top_file.h"

#include "platform/io_error.h"
#include "temp_dir.h"

#include "record_printers.h"

#include <gtest/gtest.h>

namespace brikko {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Shifting gives the same order on any host: 500 is 0x1F4 and becomes F4 01 00 00. The caller must
// keep at + 3 inside the vector.
void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = (unsigned char)(v >> (8 * i));
}

TEST(TopFile, ReadsARecordTableBuiltByteByByte) {
    TempDir dir;
    std::vector<unsigned char> bytes(360, 0xCC); // fillers and unused name bytes are noise
    // Place 1: "Ann", 500 points, 31 lines, marker.
    bytes[0] = 3;
    bytes[1] = 'A', bytes[2] = 'n', bytes[3] = 'n';
    // Within a record the name length is at 0, the name at 1 to 20 and the three numbers at 24, 28
    // and 32, which leaves 21 to 23 as filler.
    put32(bytes, 24, 500);
    put32(bytes, 28, 31);
    put32(bytes, 32, 1998);
    // Place 2: a length byte of 200 is read as the whole 20-byte field; a negative score.
    bytes[36] = 200;
    for (int i = 0; i < 20; ++i) bytes[37 + std::size_t(i)] = (unsigned char)('a' + i);
    // As a signed 32-bit number this is -2.
    put32(bytes, 60, 0xFFFFFFFEu);
    // Four different bytes, so a wrong byte order would give a different number.
    put32(bytes, 64, 0x01020304u);
    put32(bytes, 68, 7);
    // Place 10: an empty name, a Windows-1252 byte kept as it is.
    bytes[324] = 1;
    bytes[325] = 0xE9;
    // Place 10 starts at 9 * 36 = 324, so its score is at 324 + 24 = 348.
    put32(bytes, 348, 12);
    bytes.resize(400, 0x55); // bytes after the tenth record are never read
    writeBytes("brikko.top", bytes);

    const TopTable table = readTopFile();
    EXPECT_EQ(table[0], (TopRecord{"Ann", 500, 31, 1998}));
    EXPECT_EQ(table[1], (TopRecord{"abcdefghijklmnopqrst", -2, 0x01020304, 7}));
    EXPECT_EQ(table[9].name, "\xE9");
    EXPECT_EQ(table[9].score, 12);
    EXPECT_TRUE(hasFileMarker(table));
}

TEST(TopFile, WritesExactlyTenRecordsFieldByField) {
    TempDir dir;
    TopTable table = emptyTopTable();
    table[0] = TopRecord{"Bob", 0x00010203, 9, 1998};
    // The 25-character name has to be cut to the 20 bytes of the field, so a length byte of 20 is
    // expected below.
    table[9] = TopRecord{std::string(25, 'z'), -1, 2, 3};
    writeTopFile(table);

    const auto bytes = readBytes("brikko.top");
    ASSERT_EQ(bytes.size(), 360u);
    std::vector<unsigned char> first(36, 0);
    first[0] = 3, first[1] = 'B', first[2] = 'o', first[3] = 'b';
    first[24] = 0x03, first[25] = 0x02, first[26] = 0x01;
    first[28] = 9;
    first[32] = 0xCE, first[33] = 0x07; // 1998
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 36), first);

    // An untouched place is written with the name "<empty>", and its unused name bytes and numbers
    // are zeros.
    std::vector<unsigned char> empty(36, 0);
    empty[0] = 7;
    std::copy_n("<empty>", 7, empty.begin() + 1);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 36, bytes.begin() + 72), empty);

    std::vector<unsigned char> last(36, 0);
    last[0] = 20;
    std::fill_n(last.begin() + 1, 20, 'z');
    std::fill_n(last.begin() + 24, 4, 0xFF);
    last[28] = 2, last[32] = 3;
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 324, bytes.end()), last);
}

TEST(TopFile, AShortFileIsAReadBeyondTheEnd) {
    TempDir dir;
    // 300 bytes hold eight whole records (288 bytes) and 12 bytes of the ninth, so the read runs
    // out inside the table.
    writeBytes("brikko.top", std::vector<unsigned char>(300, 0));
    try {
        readTopFile();
        FAIL() << "a 300-byte table was read";
    } catch (const IoError& error) {
        EXPECT_EQ(error.fault(), IoFault::ReadBeyondEnd);
        EXPECT_STREQ(error.what(), "Read beyond end of file");
    }
}

} // namespace
} // namespace brikko
