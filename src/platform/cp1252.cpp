/*
 * Converts text between UTF-8 and Windows-1252 around one 32-entry table for the bytes 0x80 to
 * 0x9F; bytes outside that range equal their code points. Decoding indexes the table by byte and
 * writes the result as UTF-8, while encoding parses UTF-8 into a code point and searches the same
 * table backwards. Neither direction reports a failure: what cannot be encoded turns into question
 * marks.
 */
#include "platform/cp1252.h"

namespace brikko {

namespace {

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::optional<std::uint8_t> cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return std::uint8_t(cp);
    // U+0081 matches here through its zero entry and gives 0x81, but U+0080 finds nothing, since
    // byte 0x80 stands for U+20AC.
    for (int i = 0; i < 32; ++i) {
        // An undefined byte stands for its own code point, a defined one for its character.
        const char32_t stands = kHigh[i] != 0 ? kHigh[i] : char32_t(0x80 + i);
        if (stands == cp) return std::uint8_t(0x80 + i);
    }
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        char32_t cp = b;
        if (b >= 0x80 && b <= 0x9F) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : char32_t(b);
        appendUtf8(out, cp);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // The sum is the index of the sequence's last byte, so a cut sequence is caught before the
        // loop below reads past the end.
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0xE2 has extra 2, so 0x0F leaves 2, and 0x82
        // 0xAC then build 0x20AC, stored as 0x80.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<std::uint8_t>(text[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead byte is skipped, so an intact character inside the broken sequence is
            // still converted.
            ++i;
            continue;
        }
        out += char(cp1252Byte(cp).value_or('?'));
        i += std::size_t(extra) + 1;
    }
    return out;
}

} // namespace brikko
