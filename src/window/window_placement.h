#pragma once
// Where the game window stands when it is restored from the settings. On an ordinary screen the
// stored position is taken as stored, as the original did, as long as the drag strip can be
// reached on some screen; a position written on a larger or a second screen that leaves it on
// none gets the window centred as on the first start instead. On a scaled screen a position written
// at another scale easily puts the window, twice or three times as large on the screen, partly past
// its edge; there the window is moved the least distance that brings it wholly onto a screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace brikko {

// `stored` unchanged when `ratio` is 1 or less, or when the window of `size` at `stored` lies
// wholly inside one of `areas`. Otherwise the position moved into the area that holds `stored`
// (else the first area), keeping the window's top-left corner inside when it is larger than the
// area. No areas: `stored`.
QPoint keepOnScreen(QPoint stored, QSize size, const std::vector<QRect>& areas, double ratio);

// `stored` unchanged when the window of `size` there lies wholly inside one of `areas`, else
// moved as keepOnScreen moves it. No areas: `stored`.
QPoint wholeOnScreen(QPoint stored, QSize size, const std::vector<QRect>& areas);

// Whether some part of the drag strip of a window whose top-left corner stands at `stored` lies
// in one of `areas`, so that the player can reach it to drag the window back.
bool dragStripReachable(QPoint stored, const std::vector<QRect>& areas);

// With the available areas of the screens Qt knows, primary first: nothing when the drag strip
// would be out of reach (the caller centres the window), else keepOnScreen with the pixel ratio
// of the screen that holds `stored` (else the primary screen's) times `zoom`, the program's own
// zoom, which makes the window as much larger.
std::optional<QPoint> restoredWindowPosition(QPoint stored, QSize size, double zoom = 1.0);

// Where a window whose top-left corner stands at `corner` goes when it has just taken `size`
// (a new zoom): where it is if it lies wholly on the screens Qt knows, else moved the least
// distance that brings it wholly onto the screen that holds its corner (else the primary one).
QPoint zoomedWindowPosition(QPoint corner, QSize size);

} // namespace brikko
