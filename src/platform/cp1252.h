#pragma once
// Text in the game's files is Windows-1252; the rest of the program works in UTF-8 (and Qt's
// Unicode). These convert at the file boundary only.

#include <string>
#include <string_view>

namespace brikko {

std::string cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold become '?'; each character gives exactly one byte.
std::string utf8ToCp1252(std::string_view text);

} // namespace brikko
