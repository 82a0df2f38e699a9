#pragma once
// Text at the boundary between the game's Windows-1252 bytes and Qt's Unicode, and the
// carriage-return line separator of the original's multi-line texts.

#include <QString>
#include <string>
#include <string_view>

namespace brikko {

// The program's own texts, which are UTF-8.
QString qs(std::string_view utf8);

QString fromCp1252(const std::string& bytes);
// Characters Windows-1252 cannot hold become '?'; one byte per character.
std::string toCp1252(const QString& text);

// "a\rb" -> "a\nb": a carriage return alone (or CR LF) separates lines.
QString crToLines(const QString& text);
// Joins lines with a carriage return, no separator after the last one.
QString joinCr(const QStringList& lines);

} // namespace brikko
