#include "window/surface_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace brikko {

SurfaceBox::SurfaceBox(QWidget* parent, QSize size) : QWidget(parent), size_(size) {
    setRatio(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceBox::setRatio(int ratio) {
    ratio_ = ratio < 1 ? 1 : ratio;
    surface_ = QImage(size_ * ratio_, QImage::Format_RGB32);
    surface_.setDevicePixelRatio(ratio_);
    surface_.fill(Qt::black);
}

QRect SurfaceBox::onWidget(const QRect& part) const {
    if (size() == size_) return part;
    const qreal across = qreal(width()) / size_.width(), down = qreal(height()) / size_.height();
    return QRectF(part.x() * across, part.y() * down, part.width() * across, part.height() * down)
        .toAlignedRect();
}

void SurfaceBox::updatePart(const QRect& boxPart) {
    const QRect part = onWidget(boxPart);
    // Device pixels per picture pixel: a fractional number puts device pixels across the edge.
    const qreal perPixel = devicePixelRatioF() * width() / size_.width();
    if (perPixel == static_cast<int>(perPixel))
        update(part);
    else
        update(part.adjusted(-1, -1, 1, 1));
}

void SurfaceBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (size() != size_) {
        paintZoomed(painter, event->rect());
        return;
    }
    // The same ratio as the screen copies pixel for pixel; a fractional screen ratio shrinks
    // the picture of the next whole ratio, and then a pixel at the part's edge is only partly
    // covered by the part, so one window pixel more on each side is drawn (the clip keeps it in).
    const QRect part = event->rect().adjusted(-1, -1, 1, 1) & rect();
    const QRect pixels(part.topLeft() * ratio_, part.size() * ratio_);
    if (ratio_ > 1 && devicePixelRatioF() == ratio_) {
        // Pixel for pixel, in device pixels: under the painter's scale the same copy would take
        // the much slower path of a scaled drawing.
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio_, 1.0 / ratio_));
        const QImage device(surface_.constBits(), surface_.width(), surface_.height(),
                            surface_.bytesPerLine(), surface_.format());
        painter.drawImage(pixels.topLeft(), device, pixels);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(part, surface_, pixels);
}

void SurfaceBox::paintZoomed(QPainter& painter, const QRect& widgetPart) {
    // The box's own pixels under the part, and one more on each side, for the smoothing at
    // a zoom that puts a box pixel across device pixels.
    const qreal across = qreal(width()) / size_.width(), down = qreal(height()) / size_.height();
    const QRect part = QRectF(widgetPart.x() / across, widgetPart.y() / down,
                              widgetPart.width() / across, widgetPart.height() / down)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1) &
                       QRect(QPoint(0, 0), size_);
    const QRectF target(part.x() * across, part.y() * down, part.width() * across,
                        part.height() * down);
    const QRectF pixels(part.x() * ratio_, part.y() * ratio_, part.width() * ratio_,
                        part.height() * ratio_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, surface_, pixels);
}

} // namespace brikko
