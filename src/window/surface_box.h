#pragma once
// A box of the game window that the game draws into at any time, not only in paint events: it
// keeps its own picture, drawing goes into that picture at once, and painting only copies it.

#include <QImage>
#include <QWidget>

namespace brikko {

class SurfaceBox : public QWidget {
    Q_OBJECT
public:
    SurfaceBox(QWidget* parent, QSize size);

    QImage& surface() { return surface_; }
    const QImage& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage surface_;
};

} // namespace brikko
