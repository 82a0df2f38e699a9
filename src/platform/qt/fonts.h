#pragma once
// The original's fonts on Linux: "Arial" (Liberation Sans through fontconfig), "MS Sans Serif"
// (a plain sans), "Impact" (a condensed heavy sans), and any other family with a sans fallback
// when it is not installed.

#include <QFont>
#include <QString>
#include <QStringList>

namespace brikko {

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// `family` when it is installed, else the first installed of the given fallbacks, else the
// system's sans; always at `points` points with the given FontStyle bits.
QFont makeFont(const QString& family, int points, unsigned styles = Regular,
               const QStringList& fallbacks = {});

QFont arialFont(int points, unsigned styles = Regular);
// The dialogs' default font, also the message boxes' face.
QFont msSansSerifFont(int points = 8, unsigned styles = Regular);
// Impact where it is installed, else Roboto Condensed Bold (fonts-roboto-unhinted), the closest
// condensed heavy face Debian ships.
QFont impactFont(int points);

// Makes the application's font, which message boxes and the file chooser use, a proportional
// sans chosen by name at the desktop's size: on a minimal system fontconfig may answer the
// generic sans with a monospace face.
void useProgramFonts();

} // namespace brikko
