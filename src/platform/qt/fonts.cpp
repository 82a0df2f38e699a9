#include "platform/qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace brikko {

namespace {

bool installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

QFont makeFont(const QString& family, int points, unsigned styles, const QStringList& fallbacks) {
    QString chosen = family;
    if (!installed(family)) {
        chosen.clear();
        for (const QString& fallback : fallbacks) {
            if (installed(fallback)) {
                chosen = fallback;
                break;
            }
        }
    }
    QFont font;
    if (chosen.isEmpty()) {
        // fontconfig may map an unknown family to a symbol font; ask for a sans instead.
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    } else {
        font = QFont(chosen);
    }
    font.setPointSize(points);
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    return font;
}

QFont arialFont(int points, unsigned styles) {
    return makeFont(QStringLiteral("Arial"), points, styles,
                    {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                     QStringLiteral("DejaVu Sans")});
}

QFont msSansSerifFont(int points, unsigned styles) {
    // Liberation Sans is close to the widths of the original's bitmap font, so texts fit the
    // original control sizes; DejaVu Sans is wider.
    return makeFont(QStringLiteral("MS Sans Serif"), points, styles,
                    {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont impactFont(int points) {
    if (installed(QStringLiteral("Impact"))) return makeFont(QStringLiteral("Impact"), points);
    return makeFont(QStringLiteral("Roboto Condensed"), points, Bold,
                    {QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans")});
}

void useProgramFonts() {
    const int points = QApplication::font().pointSize();
    QApplication::setFont(makeFont(QStringLiteral("Liberation Sans"), points > 0 ? points : 9,
                                   Regular, {QStringLiteral("DejaVu Sans")}));
}

} // namespace brikko
