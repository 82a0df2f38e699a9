/*
 * Draws a button whose glyph picture holds the normal and the disabled image side by side.
 * Painting undoes the window's zoom for its coordinates, draws the edge for the button's state,
 * then asks the glyph for a pixmap at the screen's ratio times the zoom. The glyph makes each
 * ratio on first use and keeps it. The enter and leave events keep the hover flag that gives a
 * flat button its edge.
 */
#include "window/speed_button.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>

#include "platform/qt/zoom.h"
#include "window/picture_ratio.h"
#include "window/picture_table.h"

namespace brikko {

namespace {

QPixmap transparentByBottomLeft(QImage image) {
    // In this format each pixel is one QRgb, which lets the loop below read and write scan lines
    // as QRgb values. The match is exact, so a pixel one shade off the key colour stays visible.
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

Glyph::Glyph(const QString& resource) : resource_(resource) {
    const QImage both = readPicture(resource, "png");
    // A picture one pixel wide cannot be split into two images, so it counts as missing.
    if (!both.isNull() && both.width() >= 2) base_ = both;
}

const QPixmap& Glyph::pixmap(int ratio, bool enabled) {
    // Static, because the function returns a reference and needs something lasting to refer to
    // when there is no glyph.
    static const QPixmap none;
    if (isNull()) return none;
    ratio = std::clamp(ratio, 1, kMaxRatio);
    auto drawn = drawn_.find(ratio);
    if (drawn == drawn_.end()) {
        QImage both = ratio == 1 ? base_ : pictureAtRatio(base_, ratio, [this](int r) {
            return readPicture(QString::fromStdString(renditionName(resource_.toStdString(), r)),
                               "png");
        });
        both.setDevicePixelRatio(1);
        // A 40 x 20 picture at ratio 2 is 80 x 40 pixels, so the images start at columns 0 and 40.
        // With an odd width the last column is left out.
        const int half = both.width() / 2;
        std::array<QPixmap, 2> images;
        for (int i = 0; i < 2; ++i) {
            // The split comes first, so each image takes its transparent colour from its own
            // bottom-left pixel.
            images[std::size_t(i)] =
                transparentByBottomLeft(both.copy(i * half, 0, half, both.height()));
            images[std::size_t(i)].setDevicePixelRatio(ratio);
        }
        // Adding to a std::map leaves its other elements in place, so a reference returned earlier
        // stays valid when another ratio is made, until the Glyph itself is assigned to or
        // destroyed.
        drawn = drawn_.emplace(ratio, std::move(images)).first;
    }
    return drawn->second[enabled ? 0 : 1];
}

namespace {

int glyphRatio(const QWidget& widget) {
    // A screen ratio of 1.5 at a zoom of 1.5 gives 2.25, so the glyph is made at 3.
    return std::min(pictureRatioFor(widget.devicePixelRatioF() * windowZoom(widget)),
                    Glyph::kMaxRatio);
}

} // namespace

SpeedButton::SpeedButton(QWidget* parent, bool flat) : QAbstractButton(parent), flat_(flat) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setGlyph(Glyph glyph) {
    glyph_ = std::move(glyph);
    // The size is read from the member, since the argument has been moved from.
    setIconSize(glyph_.size());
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
    // At a zoom the button is drawn at 1x under the zoom's scale: edges and glyph grow together.
    const double zoom = windowZoom(*this);
    if (zoom != 1.0) painter.scale(zoom, zoom);
    const QRect r = unzoomed(rect(), zoom);
    const bool down = isDown() && isEnabled();
    const QColor light(255, 255, 255), face(192, 192, 192), shadow(128, 128, 128), dark(0, 0, 0);

    // The bottom and right lines are drawn last, so their colour owns the bottom-left and
    // top-right corners, which both pairs of lines touch.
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

    // The glyph of the screen's whole ratio, rounded up; shrunk smoothly on a fractional one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& glyph = glyph_.pixmap(glyphRatio(*this), isEnabled());
    if (glyph.isNull()) return;
    // The size in window pixels, not the pixmap's own: 80 pixels at ratio 2 count as 40, which is
    // what centring in r needs.
    const QSize size = glyph.deviceIndependentSize().toSize();
    QPoint at((r.width() - size.width()) / 2, (r.height() - size.height()) / 2);
    // A pressed button's glyph moves one pixel right and down along with the sunken edge.
    if (down) at += QPoint(1, 1);
    painter.drawPixmap(at, glyph);
}

} // namespace brikko
