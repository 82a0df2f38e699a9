#include "window/speed_button.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace brikko {

namespace {

QPixmap transparentByBottomLeft(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

} // namespace

QIcon loadGlyph(const QString& resource) {
    const QImage both(resource);
    if (both.isNull() || both.width() < 2) return {};
    const int half = both.width() / 2;
    QIcon icon;
    icon.addPixmap(transparentByBottomLeft(both.copy(0, 0, half, both.height())), QIcon::Normal);
    icon.addPixmap(transparentByBottomLeft(both.copy(half, 0, half, both.height())),
                   QIcon::Disabled);
    return icon;
}

SpeedButton::SpeedButton(QWidget* parent, bool flat) : QAbstractButton(parent), flat_(flat) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setGlyph(const QIcon& glyph, QSize glyphSize) {
    setIcon(glyph);
    glyphSize_ = glyphSize;
    setIconSize(glyphSize);
    update();
}

void SpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown() && isEnabled();
    const QColor light(255, 255, 255), face(192, 192, 192), shadow(128, 128, 128), dark(0, 0, 0);

    auto edge = [&](const QColor& topLeft, const QColor& bottomRight, int inset) {
        const QRect e = r.adjusted(inset, inset, -inset, -inset);
        painter.setPen(topLeft);
        painter.drawLine(e.topLeft(), e.topRight());
        painter.drawLine(e.topLeft(), e.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(e.bottomLeft(), e.bottomRight());
        painter.drawLine(e.topRight(), e.bottomRight());
    };

    if (flat_) {
        // The background picture shows through; the edge appears under the mouse.
        if (down)
            edge(shadow, light, 0);
        else if (hovered_ && isEnabled())
            edge(light, shadow, 0);
    } else {
        painter.fillRect(r, face);
        if (down) {
            edge(dark, light, 0);
            edge(shadow, face, 1);
        } else {
            edge(light, dark, 0);
            edge(face, shadow, 1);
        }
    }

    const QPixmap glyph = icon().pixmap(glyphSize_, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (glyph.isNull()) return;
    const QSize size = glyph.deviceIndependentSize().toSize();
    QPoint at((r.width() - size.width()) / 2, (r.height() - size.height()) / 2);
    if (down) at += QPoint(1, 1);
    painter.drawPixmap(at, glyph);
}

} // namespace brikko
