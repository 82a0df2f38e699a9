/*
 * Uppercases a copy byte by byte, whatever the locale.
 */
#include "archive/up_reg.h"

namespace brikko {

std::string UpReg(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return result;
}

} // namespace brikko
