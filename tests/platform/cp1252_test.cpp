#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace brikko;

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += char(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheSpecialRangeAndReplacesTheUnmappable) {
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(cp1252ToUtf8("J\xFCrgen"), "J\u00FCrgen");
    EXPECT_EQ(utf8ToCp1252("\u20AC \u00E9 \u4E2D"), "\x80 \xE9 ?");
    EXPECT_EQ(utf8ToCp1252("\xC3"), "?"); // cut-off sequence
}
