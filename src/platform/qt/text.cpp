/*
 * Converts text by way of UTF-8, and rewrites line separators for display or storage.
 */
#include "platform/qt/text.h"

#include "platform/cp1252.h"

#include <QStringList>

namespace brikko {

QString qs(std::string_view utf8) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString fromCp1252(const std::string& bytes) {
    return QString::fromStdString(cp1252ToUtf8(bytes));
}

std::string toCp1252(const QString& text) {
    return utf8ToCp1252(text.toStdString());
}

QString crToLines(const QString& text) {
    QString lines = text;
    // Pairs go first: otherwise "a\r\nb" would come out with two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QString joinCr(const QStringList& lines) {
    return lines.join(QLatin1Char('\r'));
}

} // namespace brikko
