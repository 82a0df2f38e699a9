/*
 * Draws the panels, bevels and group frames from one-pixel lines in palette colours, and lays out
 * the radio group's buttons. Each paint event first has paintAtOneX scale the painter by the
 * window's zoom, then works in 1x coordinates, so the line offsets are the same at each zoom.
 * RadioGroup inherits its frame and title from GroupFrame and adds only the buttons, whose ids in
 * the button group are their indexes.
 */
#include "platform/qt/panels.h"

#include "platform/qt/zoom.h"

#include <QButtonGroup>
#include <QPainter>
#include <QRadioButton>

namespace brikko {

namespace {

// One pixel of edge: top-left in `topLeft`, bottom-right in `bottomRight`.
void drawEdge(QPainter& painter, QRect r, QColor topLeft, QColor bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, this colour takes the two corners both pairs of lines share, bottom left and
    // top right.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// A lowered bevel is a raised one with its two colours swapped, as if lit from the top left.
void drawBevel(QPainter& painter, QRect r, BevelCut cut, const QPalette& pal) {
    if (cut == BevelCut::None) return;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Mid);
    if (cut == BevelCut::Raised)
        drawEdge(painter, r, light, dark);
    else
        drawEdge(painter, r, dark, light);
}

// A painter of `widget` that draws at 1x under its window's zoom, and the widget's rectangle
// at 1x.
QRect paintAtOneX(QPainter& painter, const QWidget& widget) {
    const double zoom = windowZoom(widget);
    if (zoom != 1.0) painter.scale(zoom, zoom);
    return unzoomed(widget.rect(), zoom);
}

} // namespace

Panel::Panel(QWidget* parent, QRect geometry, bool singleBorder, BevelCut outer, BevelCut inner)
    : QWidget(parent), singleBorder_(singleBorder), outer_(outer), inner_(inner) {
    setGeometry(geometry);
    // Qt fills the background before paintEvent runs, which then has only the edges to draw.
    setAutoFillBackground(true);
}

void Panel::placeChild(QWidget* child, QRect clientRect) {
    child->setParent(this);
    // With a single border, a client position of (0, 0) lands at (2, 2); the bevels' widths are
    // not added. Qt hides a widget when its parent changes, so a child put into a panel already on
    // screen needs a show().
    child->setGeometry(clientRect.translated(borderWidth(), borderWidth()));
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = paintAtOneX(painter, *this).adjusted(0, 0, -1, -1);
    if (singleBorder_) {
        drawEdge(painter, r, pal.color(QPalette::Mid), pal.color(QPalette::Light));
        r.adjust(1, 1, -1, -1);
        drawEdge(painter, r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
        r.adjust(1, 1, -1, -1);
    }
    drawBevel(painter, r, outer_, pal);
    // The inner bevel moves in by a pixel only if an outer one was drawn; otherwise it takes the
    // outer one's place.
    if (outer_ != BevelCut::None) r.adjust(1, 1, -1, -1);
    drawBevel(painter, r, inner_, pal);
}

Bevel::Bevel(QWidget* parent, QRect geometry, Shape shape) : QWidget(parent), shape_(shape) {
    setGeometry(geometry);
    // Mouse events pass through to what lies beneath, so a bevel laid over other widgets does not
    // block them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = paintAtOneX(painter, *this);
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    switch (shape_) {
    case Shape::Frame:
        // Two outlines one pixel apart make the etched line. drawRect reaches one pixel past the
        // rectangle's width, so in an area 100 wide the light sides fall on columns 1 and 99 and
        // the dark ones on 0 and 98. Dark goes last and wins where they cross.
        painter.setPen(light);
        painter.drawRect(r.adjusted(1, 1, -1, -1));
        painter.setPen(dark);
        painter.drawRect(r.adjusted(0, 0, -2, -2));
        break;
    case Shape::TopLine:
        painter.setPen(dark);
        painter.drawLine(0, 0, r.width() - 1, 0);
        painter.setPen(light);
        painter.drawLine(0, 1, r.width() - 1, 1);
        break;
    case Shape::LeftLine:
        painter.setPen(dark);
        painter.drawLine(0, 0, 0, r.height() - 1);
        painter.setPen(light);
        painter.drawLine(1, 0, 1, r.height() - 1);
        break;
    }
}

GroupFrame::GroupFrame(QWidget* parent, QRect geometry, const QString& title)
    : QWidget(parent), title_(title) {
    setGeometry(geometry);
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = paintAtOneX(painter, *this);
    // The painter already scales, so the font goes back to its 1x size; otherwise the title would
    // be enlarged twice.
    const QFont oneX = unzoomed(font(), windowZoom(*this));
    painter.setFont(oneX);
    const QFontMetrics metrics(oneX);
    // The top line runs through the middle of the title: with a text height of 16 the frame starts
    // at 8.
    const int lineY = metrics.height() / 2;
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    const QRect frame(0, lineY, r.width(), r.height() - lineY);
    painter.setPen(light);
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(dark);
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    if (title_.isEmpty()) return;
    const QRect textRect(8, 0, metrics.horizontalAdvance(title_), metrics.height());
    // Wipes out the frame's line behind the title, so it must come after the frame and before the
    // text.
    painter.fillRect(textRect, palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
}

RadioGroup::RadioGroup(QWidget* parent, QRect geometry, const QString& title,
                       const QStringList& items)
    : GroupFrame(parent, geometry, title), group_(new QButtonGroup(this)) {
    const int textHeight = QFontMetrics(font()).height();
    const int room = geometry.height() - textHeight - 5;
    // At least 1, so that an empty list does not divide by zero.
    const int count = std::max<int>(1, int(items.size()));
    const int itemHeight = room / count;
    // Half the pixels left over by the division go above the first item. With a height of 101, a
    // text height of 16 and three items, room is 80, each item gets 26, and the 2 left over put
    // the tops at 18, 44 and 70.
    const int top = textHeight + 1 + (room % count) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setGeometry(4, top + i * itemHeight, geometry.width() - 10, itemHeight);
        group_->addButton(button, i);
        items_.append(button);
    }
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index out of range is ignored, so -1 does not clear the selection.
    if (index >= 0 && index < count()) items_.at(index)->setChecked(true);
}

} // namespace brikko
