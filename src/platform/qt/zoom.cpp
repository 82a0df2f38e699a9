/*
 * Scales widget windows and works out the scaled lengths, rectangles and fonts. zoomWindow first
 * collects the 1x values of the window and its controls, then applies fonts, size limits and
 * places, and finally records what each widget really got. Those records sit in properties on the
 * widgets, and the next zoom compares against them, so it starts from 1x again instead of from an
 * already scaled value. The program-wide percentage is only stored here; setting it resizes
 * nothing.
 */
#include "platform/qt/zoom.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace brikko {

namespace {

// Changed only by setProgramZoomPercent, so it is always one of kZoomPercents.
int programZoom = kNoZoomPercent;

// What a window's control had at 1x, and what the last zoom gave it.
constexpr char kZoomProperty[] = "brikkoZoom";
// The base values are at 1x, the placed ones are those read back after the last zoom. As
// properties of the widget they disappear with it.
constexpr char kBaseGeometry[] = "brikkoZoomBaseGeometry";
constexpr char kBaseMinimum[] = "brikkoZoomBaseMinimum";
constexpr char kBaseMaximum[] = "brikkoZoomBaseMaximum";
constexpr char kBaseFont[] = "brikkoZoomBaseFont";
constexpr char kPlacedGeometry[] = "brikkoZoomPlacedGeometry";
constexpr char kPlacedMinimum[] = "brikkoZoomPlacedMinimum";
constexpr char kPlacedMaximum[] = "brikkoZoomPlacedMaximum";
constexpr char kPlacedFont[] = "brikkoZoomPlacedFont";

// A percentage that is no level gives index 0, so largerZoom(125) is 150 and smallerZoom(125) is
// 100.
std::size_t levelOf(int percent) {
    const auto* at = std::find(kZoomPercents.begin(), kZoomPercents.end(), percent);
    return at == kZoomPercents.end() ? 0 : std::size_t(at - kZoomPercents.begin());
}

// A size limit at `zoom`: the side of a control's own size becomes its zoomed place's (so a
// fixed size and the place agree), an unlimited side stays unlimited, any other is scaled.
QSize zoomedLimit(const QSize& limit, const QRect& oneX, const QRect& place, double zoom) {
    auto side = [zoom](int length, int oneXLength, int placed) {
        // QWIDGETSIZE_MAX is Qt's mark for no limit; scaling it would lose that meaning.
        if (length >= QWIDGETSIZE_MAX) return QWIDGETSIZE_MAX;
        // Rounded edges can give another width than a rounded length. At 1.5, a control at x 1 and
        // 75 wide runs from 2 to 114, so it is 112 wide, while 75 alone becomes 113; a fixed width
        // has to be 112 too.
        if (length == oneXLength) return placed;
        return std::min(zoomed(length, zoom), QWIDGETSIZE_MAX);
    };
    return {side(limit.width(), oneX.width(), place.width()),
            side(limit.height(), oneX.height(), place.height())};
}

// A base value: the one kept, unless the program has set another since the last zoom.
template <typename T>
T baseOf(QWidget& widget, const char* base, const char* placed, const T& now) {
    const QVariant kept = widget.property(base);
    // A control at x 10 zoomed to 2 stands at 20. If it is still at 20, the next zoom to 1.5
    // starts from 10 and gives 15. Had the program moved it to 24, then 24 would be the new base
    // and give 36.
    if (kept.isValid() && widget.property(placed).value<T>() == now) return kept.value<T>();
    widget.setProperty(base, QVariant::fromValue(now));
    return now;
}

struct Base {
    QWidget* widget;
    QRect geometry;
    QSize minimum, maximum;
    QFont font;
    bool placesItself; // laid out by its parent's layout, or the window itself
};

// A control whose own parts are placed by itself (a list's viewport and scroll bars, a spin
// box's editor): it is zoomed, its parts follow it.
bool placesItsParts(const QWidget& widget) {
    return qobject_cast<const QAbstractScrollArea*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget);
}

// Adds a widget before its children, and zoomWindow relies on that order: a parent's font is set
// before the child's own, so it cannot alter a child already recorded.
void collect(QWidget& widget, bool isRoot, std::vector<Base>& out) {
    const bool inLayout = !isRoot && widget.parentWidget() && widget.parentWidget()->layout();
    // The window's own place is the window manager's and the dialog's: only its size counts.
    const QRect geometry = isRoot ? QRect(QPoint(0, 0), widget.size()) : widget.geometry();
    out.push_back({&widget, baseOf(widget, kBaseGeometry, kPlacedGeometry, geometry),
                   baseOf(widget, kBaseMinimum, kPlacedMinimum, widget.minimumSize()),
                   baseOf(widget, kBaseMaximum, kPlacedMaximum, widget.maximumSize()),
                   baseOf(widget, kBaseFont, kPlacedFont, widget.font()), isRoot || inLayout});
    if (placesItsParts(widget)) return;
    // Children include layouts and other objects that are not widgets. Child windows are left out,
    // since they carry a zoom of their own.
    for (QObject* child : widget.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow()) collect(*control, false, out);
    }
}

} // namespace

bool isZoomPercent(int percent) {
    return std::find(kZoomPercents.begin(), kZoomPercents.end(), percent) != kZoomPercents.end();
}

int largerZoom(int percent) {
    return kZoomPercents[std::min(levelOf(percent) + 1, kZoomPercents.size() - 1)];
}

int smallerZoom(int percent) {
    const std::size_t level = levelOf(percent);
    return kZoomPercents[level == 0 ? 0 : level - 1];
}

int fittingZoom(int percent, QSize oneX, QSize area) {
    int fitting = kNoZoomPercent;
    // Levels rise, so the last one that fits wins. With up to 300 allowed, a 400 by 300 window in
    // a 1000 by 700 area fits at 200 (800 by 600) but not at 300, which gives 200.
    for (const int level : kZoomPercents) {
        if (level > percent) break;
        const QSize size = zoomed(oneX, zoomFactor(level));
        if (size.width() <= area.width() && size.height() <= area.height()) fitting = level;
    }
    return fitting;
}

const char* zoomName(int percent) {
    switch (percent) {
    case 150:
        return "1.5x";
    case 200:
        return "2x";
    case 300:
        return "3x";
    default:
        return "1x";
    }
}

ZoomKey zoomKeyOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    if (!(held & Qt::ControlModifier) || (held & (Qt::AltModifier | Qt::MetaModifier)))
        return ZoomKey::None;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return ZoomKey::Larger;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return ZoomKey::Smaller;
    case Qt::Key_0:
        return ZoomKey::Reset;
    default:
        return ZoomKey::None;
    }
}

int zoomed(int length, double zoom) {
    // Halves round away from zero: 3 at 1.5 is 4.5 and becomes 5.
    return static_cast<int>(std::lround(length * zoom));
}

QRect zoomed(const QRect& rect, double zoom) {
    // The far edge is rounded as a position and the width is the difference, so a neighbour
    // starting at that edge gets the same rounded value and no gap or overlap appears.
    const int left = zoomed(rect.x(), zoom), top = zoomed(rect.y(), zoom);
    return {left, top, zoomed(rect.x() + rect.width(), zoom) - left,
            zoomed(rect.y() + rect.height(), zoom) - top};
}

QSize zoomed(const QSize& size, double zoom) {
    return {zoomed(size.width(), zoom), zoomed(size.height(), zoom)};
}

QFont zoomed(const QFont& font, double zoom) {
    QFont result = font;
    // Qt reports a pixel size of -1 for a font given in points. The lower bound of 1 is there
    // because setPixelSize refuses zero.
    if (font.pixelSize() > 0)
        result.setPixelSize(std::max(1, zoomed(font.pixelSize(), zoom)));
    else
        result.setPointSizeF(font.pointSizeF() * zoom);
    return result;
}

QRect unzoomed(const QRect& rect, double zoom) {
    // Written as a negation so that a NaN is turned away along with zero and negative zooms,
    // before the division.
    if (!(zoom > 0)) return rect;
    return zoomed(rect, 1.0 / zoom);
}

QFont unzoomed(const QFont& font, double zoom) {
    if (!(zoom > 0)) return font;
    QFont result = font;
    if (font.pixelSize() > 0)
        result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() / zoom))));
    else
        result.setPointSizeF(font.pointSizeF() / zoom);
    return result;
}

int programZoomPercent() {
    return programZoom;
}

void setProgramZoomPercent(int percent) {
    programZoom = isZoomPercent(percent) ? percent : kNoZoomPercent;
}

void zoomToolTips(int percent) {
    static std::optional<QFont> oneX;
    // Kept once, because later calls would read a font already zoomed and multiply it again.
    if (!oneX) oneX = QToolTip::font();
    QToolTip::setFont(zoomed(*oneX, zoomFactor(isZoomPercent(percent) ? percent : kNoZoomPercent)));
}

double windowZoom(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QVariant zoom = window ? window->property(kZoomProperty) : QVariant();
    bool ok = false;
    const double value = zoom.toDouble(&ok);
    // A window without the mark, or with one that is not a positive number, counts as 1x.
    return ok && value > 0 ? value : 1.0;
}

void markWindowZoom(QWidget& window, double zoom) {
    window.setProperty(kZoomProperty, zoom);
}

void zoomWindow(QWidget& window, double zoom) {
    // Never zoomed and asked for 1x: the window stays exactly as it was made.
    if (!window.property(kBaseGeometry).isValid() && zoom == 1.0) return;
    // Set before any control changes, so that code run by the resizing already reads the new zoom
    // from windowZoom.
    markWindowZoom(window, zoom);
    std::vector<Base> controls;
    // All bases are read before the first change. A font set on the window passes down to its
    // children, and reading them afterwards would take the zoomed font for a new base.
    collect(window, true, controls);
    for (const Base& base : controls) {
        QWidget& widget = *base.widget;
        const QFont font = zoomed(base.font, zoom);
        widget.setFont(font);
        const QRect place = zoomed(base.geometry, zoom);
        // Limits come before the place, because Qt holds a size within them: a control fixed at 80
        // wide could not grow to 160 under its old maximum.
        widget.setMinimumSize(zoomedLimit(base.minimum, base.geometry, place, zoom));
        widget.setMaximumSize(zoomedLimit(base.maximum, base.geometry, place, zoom));
        // The window is resized but not moved, and controls in a layout are left for the layout to
        // place.
        if (&widget == &window)
            widget.resize(place.size());
        else if (!base.placesItself)
            widget.setGeometry(place);
        // Read back from the widget instead of storing what was asked for, as Qt may merge in
        // inherited font attributes or bound a size; baseOf compares with the widget's actual
        // values.
        widget.setProperty(kPlacedFont, QVariant::fromValue(widget.font()));
        widget.setProperty(kPlacedMinimum, widget.minimumSize());
        widget.setProperty(kPlacedMaximum, widget.maximumSize());
        // The window's position is stored as 0, 0, as collect reads it, so moving the window does
        // not count as a new base.
        widget.setProperty(kPlacedGeometry, &widget == &window ? QRect(QPoint(0, 0), widget.size())
                                                               : widget.geometry());
    }
}

} // namespace brikko
