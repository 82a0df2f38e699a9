#pragma once
// The zoom: the whole program, the game window and every dialog and message box, at 1x, 1.5x,
// 2x or 3x of its size. Our windows are laid out in fixed window pixels, so the zoom is ours:
// each window's controls are placed and sized at the zoom, its fonts are set at the zoom's
// size (so text is drawn by the font, crisp), and what we paint ourselves is painted under the
// zoom's scale, with pictures drawn for the screen's ratio times the zoom. On a scaled screen
// (QT_SCALE_FACTOR, a 2x display) the zoom multiplies the screen's ratio.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

class QKeyEvent;
class QWidget;

namespace brikko {

// The zoom levels in percent, smallest first; the first is the program as it always was.
inline constexpr std::array<int, 4> kZoomPercents{100, 150, 200, 300};
inline constexpr int kNoZoomPercent = 100;

bool isZoomPercent(int percent);
// The next level up or down from `percent`, staying at the largest or the smallest; a value of
// no level counts as 100.
int largerZoom(int percent);
int smallerZoom(int percent);
// Window pixels per unzoomed window pixel.
constexpr double zoomFactor(int percent) {
    return percent / 100.0;
}
// The largest level up to `percent` at which a window of `oneX` at 1x fits in `area`; 100 when
// none does.
int fittingZoom(int percent, QSize oneX, QSize area);
// "1x", "1.5x", "2x", "3x".
const char* zoomName(int percent);

// What a key asks of the zoom: Ctrl with Plus (or "=", the plus key unshifted), Minus or 0, on
// the main keys or the keypad, with or without Shift; never with Alt.
enum class ZoomKey { None, Larger, Smaller, Reset };
ZoomKey zoomKeyOf(const QKeyEvent& event);

// Lengths, rectangles and fonts at `zoom`. A rectangle's edges are each scaled and rounded,
// so rectangles that touch at 1x still touch.
int zoomed(int length, double zoom);
QRect zoomed(const QRect& rect, double zoom);
QSize zoomed(const QSize& size, double zoom);
// `font` `zoom` times as large, in points or in pixels as it is given.
QFont zoomed(const QFont& font, double zoom);
// A zoomed widget's own rectangle back at 1x, for painting under the zoom's scale.
QRect unzoomed(const QRect& rect, double zoom);
QFont unzoomed(const QFont& font, double zoom);

// The zoom the whole program is shown at: set by the game window, read by each window as it
// is shown.
int programZoomPercent();
void setProgramZoomPercent(int percent);

// Tooltips at `percent`, from the tooltips' font as it is at the first call (so the first call
// comes once the program's fonts are in place).
void zoomToolTips(int percent);

// The zoom `widget`'s window is shown at (1 when it has none).
double windowZoom(const QWidget& widget);
// Marks `window` as shown at `zoom`, for what paints itself in it; a window that lays itself
// out (a message box, the file chooser) is given its zoomed font, and needs nothing else.
void markWindowZoom(QWidget& window, double zoom);
// Shows `window` and every control in it at `zoom`: places, sizes, size limits and fonts are
// those of 1x times `zoom`. What each control had at 1x is kept from the first call; a place
// or font the program has changed since the last call is taken as the new one at 1x.
void zoomWindow(QWidget& window, double zoom);

} // namespace brikko
