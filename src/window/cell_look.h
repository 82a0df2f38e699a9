#pragma once
// How the figures' cells look beyond the archive's pictures: the colour-blind-safe faces and the
// marks, a small shape of its own for each colour. Both come from the program's resources, drawn
// at each ratio, so they work with any archive; the empty cell is never changed.

#include <QImage>
#include <QString>

#include "window/picture_table.h"

namespace brikko {

struct CellLook {
    bool safePalette = false;
    bool marks = false;
    bool operator==(const CellLook& other) const {
        return safePalette == other.safePalette && marks == other.marks;
    }
};

// The colours 1 to 7 of the figures; 7, the grey every figure gets with "Colors" off, carries no
// mark, so with "Colors" off the cells look as they always did.
inline constexpr int kFirstFigureColour = 1;
inline constexpr int kLastFigureColour = 7;
inline constexpr int kLastMarkedColour = 6;

// The resource of colour `colour`'s safe face, and of its mark (1 to kLastMarkedColour).
QString safeCellResource(int colour);
QString markResource(int colour);

// The safe face of `colour` at `ratio` (with that device pixel ratio), or a null image when the
// resource is missing.
QImage safeCellPicture(int colour, int ratio);
// The mark of `colour` at `ratio` with its transparency, or a null image when it has none.
QImage cellMark(int colour, int ratio);

// `cell` with `mark` laid over it, at the cell's device pixel ratio.
QImage withMark(const QImage& cell, const QImage& mark);

// The cells 1 to 7 of `table`, drawn at `ratio`, made to look as `look` asks. A face or mark
// whose resource is missing leaves the table's picture as it was.
void applyCellLook(PictureTable& table, int ratio, CellLook look);

} // namespace brikko
