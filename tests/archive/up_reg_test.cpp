#include "archive/up_reg.h"

#include <gtest/gtest.h>

namespace brikko {
namespace {

TEST(UpReg, FoldsOnlyLowerCaseAsciiLetters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"main.bmp", "MAIN.BMP"},
        {"Mixed Case 09_-.", "MIXED CASE 09_-."},
        {"`az{", "`AZ{"},                         // the bytes around a..z stay
        {"@AZ[", "@AZ["},                         // upper case is left alone
        {"\xE4\xF6\xFC\xE9", "\xE4\xF6\xFC\xE9"}, // Windows-1252 letters are not folded
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UpReg(c.in), c.out) << c.in;
}

} // namespace
} // namespace brikko
