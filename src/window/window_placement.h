#pragma once
// Where the game window stands when it is restored from the settings. On an ordinary screen the
// stored position is taken as stored, as the original did (Alt+Enter brings back a window that
// was left off screen). On a scaled screen a position written at another scale easily puts the
// window, twice or three times as large on the screen, partly past its edge; there the window
// is moved the least distance that brings it wholly onto a screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace brikko {

// `stored` unchanged when `ratio` is 1 or less, or when the window of `size` at `stored` lies
// wholly inside one of `areas`. Otherwise the position moved into the area that holds `stored`
// (else the first area), keeping the window's top-left corner inside when it is larger than the
// area. No areas: `stored`.
QPoint keepOnScreen(QPoint stored, QSize size, const std::vector<QRect>& areas, double ratio);

// KeepOnScreen with the available areas of the screens Qt knows, primary first, and the pixel
// ratio of the screen that holds `stored` (else the primary screen's).
QPoint restoredWindowPosition(QPoint stored, QSize size);

} // namespace brikko
