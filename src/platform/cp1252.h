#pragma once
// Text in the game's files is Windows-1252; the rest of the program works in UTF-8 (and Qt's
// Unicode). These convert at the file boundary only. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, as Windows maps them, so that every byte survives a round trip.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brikko {

std::string cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold become '?'; each character gives exactly one byte.
std::string utf8ToCp1252(std::string_view text);

// The byte that stores the character `cp`; nothing when Windows-1252 has none for it.
std::optional<std::uint8_t> cp1252Byte(char32_t cp);

} // namespace brikko
