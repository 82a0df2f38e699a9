/*
 * Paints a gradient title bar with an optional close box and turns mouse input on it into a close
 * request or a move of the window. Painting works in 1x pixels under a scaled painter, while mouse
 * positions arrive in the widget's real pixels, so the close box has a rectangle for each. A left
 * press either arms the close box, which the release then confirms or drops, or starts a move, by
 * the window system if it can and otherwise by following the mouse.
 */
#include "platform/qt/caption_bar.h"

#include "platform/qt/fonts.h"
#include "platform/qt/zoom.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace brikko {

// The lowest byte is red: 0x00804020 gives red 32, green 64, blue 128. The top byte is ignored.
QColor colorFromWindowsValue(uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TMSOfficeCaption::TMSOfficeCaption(QWidget* parent)
    : QWidget(parent), end_(colorFromWindowsValue(255)),
      captionFont_(arialFont(10, Bold | Italic)) {
    // Without tracking, move events come only while a button is held, and closeHover_ would miss
    // the rest.
    setMouseTracking(true);
    setFixedHeight(kHeight);
}

TMSOfficeCaption* TMSOfficeCaption::makeStandard(QWidget* parent, bool closeBox) {
    auto* bar = new TMSOfficeCaption(parent);
    // Read from the palette once, so a bar made here keeps these colours when the palette changes
    // later.
    const QColor caption = bar->palette().color(QPalette::Active, QPalette::Highlight);
    bar->setColorStart(caption.darker(150));
    bar->setColorActive(caption);
    bar->setCaptionFont(msSansSerifFont(8, Bold));
    bar->setCloseBox(closeBox);
    return bar;
}

void TMSOfficeCaption::setText(const QString& text) {
    text_ = text;
    update();
}

void TMSOfficeCaption::setColorActive(QColor color) {
    end_ = color;
    update();
}

void TMSOfficeCaption::setColorStart(QColor color) {
    start_ = color;
    update();
}

QColor TMSOfficeCaption::startColor() const {
    // Looked up at each call, so a bar without a start colour of its own follows the palette.
    return start_.isValid() ? start_ : palette().color(QPalette::Active, QPalette::Highlight);
}

void TMSOfficeCaption::setCaptionFont(const QFont& font) {
    captionFont_ = font;
    update();
}

void TMSOfficeCaption::setCloseBox(bool shown) {
    closeBox_ = shown;
    update();
}

QRect TMSOfficeCaption::closeBoxRect() const {
    // In the widget's real pixels, for hit tests against mouse positions.
    return zoomed(unzoomedCloseBoxRect(), windowZoom(*this));
}

QRect TMSOfficeCaption::unzoomedCloseBoxRect() const {
    if (!closeBox_) return {};
    // The size of a classic caption button: 16 x 14, 2 pixels from the right and centred.
    const QRect bar = unzoomed(rect(), windowZoom(*this));
    // On a bar 300 wide and 20 high this is (282, 3), 16 x 14: it covers columns 282 to 297 and
    // leaves 298 and 299 free.
    return QRect(bar.width() - 2 - 16, (bar.height() - 14) / 2, 16, 14);
}

void TMSOfficeCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At a zoom the bar is drawn at 1x under the zoom's scale, its text in its font, crisp.
    const double zoom = windowZoom(*this);
    if (zoom != 1.0) painter.scale(zoom, zoom);
    const QRect bar = unzoomed(rect(), zoom);
    QLinearGradient gradient(0, 0, bar.width() - 1, 0);
    gradient.setColorAt(0, startColor());
    gradient.setColorAt(1, end_);
    painter.fillRect(bar, gradient);

    QRect textRect = bar.adjusted(5, 0, -4, 0);
    // With the box at 282 the text may run from column 5 to 278; without a box it may run to 295.
    if (closeBox_) textRect.setRight(unzoomedCloseBoxRect().left() - 4);
    painter.setFont(captionFont_);
    painter.setPen(Qt::white);
    // Measured after setFont, since the painter's metrics are those of its current font.
    const QString shown = painter.fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if (closeBox_) paintCloseBox(painter);
}

void TMSOfficeCaption::paintCloseBox(QPainter& painter) const {
    const QRect box = unzoomedCloseBoxRect();
    const QPalette& pal = palette();
    // Dragging off the box with the button held raises it again, showing that a release there will
    // not close.
    const bool sunken = closePressed_ && closeHover_;
    painter.fillRect(box, pal.color(QPalette::Button));
    // Classic raised edge: light top-left, dark bottom-right; reversed while pressed.
    const QColor light = sunken ? QColor(Qt::black) : pal.color(QPalette::Light);
    const QColor dark = sunken ? pal.color(QPalette::Light) : QColor(Qt::black);
    painter.setPen(light);
    // The light lines stop one pixel short of the top-right and bottom-left corners, which belong
    // to the dark edge.
    painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
    painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
    painter.setPen(dark);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(box.bottomLeft() + QPoint(1, -1), box.bottomRight() - QPoint(1, 1));
    painter.drawLine(box.topRight() + QPoint(-1, 1), box.bottomRight() - QPoint(1, 1));

    // The cross, two pixels thick, 8 x 7.
    const int shift = sunken ? 1 : 0;
    const int x = box.left() + 4 + shift;
    const int y = box.top() + 3 + shift;
    painter.setPen(Qt::black);
    // Each row sets two pixels of either stroke: row 0 has columns 0, 1, 6 and 7, and in row 3
    // both strokes meet on columns 3 and 4.
    for (int i = 0; i < 7; ++i) {
        painter.drawPoint(x + i, y + i);
        painter.drawPoint(x + i + 1, y + i);
        painter.drawPoint(x + 6 - i, y + i);
        painter.drawPoint(x + 7 - i, y + i);
    }
}

void TMSOfficeCaption::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (closeBox_ && closeBoxRect().contains(event->position().toPoint())) {
        closePressed_ = true;
        closeHover_ = true;
        update();
        return;
    }
    QWidget* dialog = window();
    emit moveStarted();
    // Once the system has taken over the move, manualDrag_ stays false and mouseMoveEvent does not
    // move the window as well.
    if (dialog->windowHandle() && dialog->windowHandle()->startSystemMove()) return;
    // The window manager cannot move it for us: follow the mouse by hand.
    manualDrag_ = true;
    // The grab point within the window stays fixed: pressed at (500, 300) with the window at (400,
    // 200), the offset is (100, 100), and a mouse at (510, 300) puts the window at (410, 200).
    dragOffset_ = event->globalPosition().toPoint() - dialog->pos();
}

void TMSOfficeCaption::mouseMoveEvent(QMouseEvent* event) {
    if (manualDrag_) {
        window()->move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    const bool hover = closeBox_ && closeBoxRect().contains(event->position().toPoint());
    if (hover != closeHover_) {
        closeHover_ = hover;
        // Hover alone does not change how the box looks, so only a pressed box needs repainting.
        if (closePressed_) update();
    }
}

void TMSOfficeCaption::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    manualDrag_ = false;
    if (closePressed_) {
        closePressed_ = false;
        update();
        // Emitted last, with the pressed state already cleared, because the receiver may close the
        // dialog. A release outside the box just drops the press.
        if (closeBoxRect().contains(event->position().toPoint())) emit closeRequested();
    }
}

void TMSOfficeCaption::leaveEvent(QEvent*) {
    if (closeHover_) {
        closeHover_ = false;
        update();
    }
}

} // namespace brikko
