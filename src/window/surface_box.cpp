#include "window/surface_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace brikko {

SurfaceBox::SurfaceBox(QWidget* parent, QSize size)
    : QWidget(parent), surface_(size, QImage::Format_RGB32) {
    surface_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

} // namespace brikko
