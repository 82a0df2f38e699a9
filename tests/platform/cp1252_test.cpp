#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <string>

using namespace brikko;

namespace {

// Byte `b` as the C library's iconv reads Windows-1252, in UTF-8; empty when iconv has no
// character for it.
std::string iconvCp1252(unsigned char b) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == iconv_t(-1)) return "iconv cannot open CP1252";
    char in[1] = {char(b)};
    char out[8] = {};
    char* from = in;
    char* to = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t done = iconv(cd, &from, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == std::size_t(-1)) return {};
    return std::string(out, sizeof out - outLeft);
}

bool undefinedInCp1252(int b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

TEST(Cp1252, EveryByteMapsAsIconvReadsItAndBack) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string expected = iconvCp1252(static_cast<unsigned char>(b));
        if (undefinedInCp1252(b)) {
            // iconv refuses these five; Windows maps each to the control character of its number.
            ASSERT_EQ(expected, "");
            expected = {char(0xC2), char(b)};
        }
        ASSERT_FALSE(expected.empty());
        const std::string byte(1, char(b));
        EXPECT_EQ(cp1252ToUtf8(byte), expected);
        EXPECT_EQ(utf8ToCp1252(expected), byte);
    }
}

TEST(Cp1252, AStringOfAllBytesRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheSpecialRangeAndReplacesTheUnmappable) {
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(cp1252ToUtf8("J\xFCrgen"), "J\u00FCrgen");
    EXPECT_EQ(utf8ToCp1252("\u20AC \u00E9 \u4E2D"), "\x80 \xE9 ?");
    EXPECT_EQ(utf8ToCp1252("\xC3"), "?"); // cut-off sequence
    // The control characters whose bytes hold other characters have no byte of their own.
    EXPECT_EQ(utf8ToCp1252("\u0080\u0093\u03A9"), "???");
}

TEST(Cp1252, TellsWhichCharactersItCanStore) {
    const struct {
        char32_t cp;
        std::optional<std::uint8_t> byte;
    } cases[] = {{U'A', 0x41},           {0x00E9, 0xE9},         {0x20AC, 0x80},
                 {0x201C, 0x93},         {0x201D, 0x94},         {0x0081, 0x81},
                 {0x009D, 0x9D},         {0x0080, std::nullopt}, {0x03A9, std::nullopt},
                 {0x1F600, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(cp1252Byte(c.cp), c.byte) << std::hex << unsigned(c.cp);
}
