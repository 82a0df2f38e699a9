#pragma once
// A box of the game window that the game draws into at any time, not only in paint events: it
// keeps its own picture, drawing goes into that picture at once, and painting only copies it.
// The picture has `ratio` device pixels per window pixel (its device pixel ratio), so drawing
// into it is done in window pixels at any ratio.

#include <QImage>
#include <QWidget>

namespace brikko {

class SurfaceBox : public QWidget {
    Q_OBJECT
public:
    SurfaceBox(QWidget* parent, QSize size);

    QImage& surface() { return surface_; }
    const QImage& surface() const { return surface_; }

    // The box is shown at its widget's size, which a zoom makes larger than its picture's;
    // `part` is always in the picture's window pixels.
    // Repaints `part` of the box from its picture. On a screen of fractional ratio a device
    // pixel can straddle the part's edge; the part is then grown by a window pixel so that such
    // a pixel is repainted too.
    void updatePart(const QRect& boxPart);

    // Makes a black picture of the box's size at `ratio` device pixels per window pixel.
    void setRatio(int ratio);
    int ratio() const { return ratio_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // `part` of the picture where it lies on the widget.
    QRect onWidget(const QRect& part) const;
    void paintZoomed(QPainter& painter, const QRect& widgetPart);

    QSize size_;
    int ratio_ = 1;
    QImage surface_;
};

} // namespace brikko
