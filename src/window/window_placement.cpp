/*
 * Settles the window's top-left corner by comparing plain rectangles. A restored position first
 * passes dragStripReachable, then keepOnScreen, which hands it on to wholeOnScreen only on a
 * scaled screen; a zoom change goes to wholeOnScreen directly. Only screenAreas and
 * restoredWindowPosition ask Qt about screens, so the rest works on whatever areas it is given.
 */
#include "window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "window/drag_strip.h"

namespace brikko {

namespace {

// The outer max wins over the inner min, so a window longer than the area is aligned to its start:
// length 500 in an area from 0 to 400 gives last = -100 and the result 0.
int keepInside(int at, int length, int start, int extent) {
    const int last = start + extent - length;
    return std::max(start, std::min(at, last));
}

} // namespace

QPoint keepOnScreen(QPoint stored, QSize size, const std::vector<QRect>& areas, double ratio) {
    // Written as a negation so that a NaN ratio also leaves the position alone.
    if (!(ratio > 1.0)) return stored;
    return wholeOnScreen(stored, size, areas);
}

QPoint wholeOnScreen(QPoint stored, QSize size, const std::vector<QRect>& areas) {
    if (areas.empty()) return stored;
    const QRect window(stored, size);
    for (const QRect& area : areas)
        if (area.contains(window)) return stored;
    QRect area = areas.front();
    for (const QRect& candidate : areas)
        if (candidate.contains(stored)) {
            area = candidate;
            break;
        }
    return {keepInside(stored.x(), size.width(), area.x(), area.width()),
            keepInside(stored.y(), size.height(), area.y(), area.height())};
}

bool dragStripReachable(QPoint stored, const std::vector<QRect>& areas) {
    // In 64 bits: a position read from a file may lie anywhere in the 32-bit range.
    const std::int64_t left = stored.x(), top = stored.y();
    for (const QRect& area : areas) {
        const std::int64_t areaRight = std::int64_t{area.x()} + area.width();
        const std::int64_t areaBottom = std::int64_t{area.y()} + area.height();
        // Half-open on both axes: with an area from 0 to 1920, left = 1919 still shows one pixel
        // column of the strip and left = 1920 shows none.
        if (left < areaRight && area.x() < left + kDragStripWidth && top < areaBottom &&
            area.y() < top + kDragStripHeight)
            return true;
    }
    return false;
}

namespace {

// The available areas of the screens, primary first.
std::vector<QRect> screenAreas() {
    std::vector<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(screen->availableGeometry());
    return areas;
}

} // namespace

std::optional<QPoint> restoredWindowPosition(QPoint stored, QSize size, double zoom) {
    const std::vector<QRect> areas = screenAreas();
    // With no screens there is no area to hold the strip, so this also returns nothing.
    if (!dragStripReachable(stored, areas)) return std::nullopt;
    const QScreen* holder = QGuiApplication::screenAt(stored);
    if (!holder) holder = QGuiApplication::primaryScreen();
    return keepOnScreen(stored, size, areas, (holder ? holder->devicePixelRatio() : 1.0) * zoom);
}

QPoint zoomedWindowPosition(QPoint corner, QSize size) {
    return wholeOnScreen(corner, size, screenAreas());
}

} // namespace brikko
