#pragma once
// A paint box: a plain area whose owner draws it in a paint handler.

#include <QWidget>
#include <functional>

class QPainter;

namespace brikko {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter&)>;

    PaintBox(QWidget* parent, QRect geometry) : QWidget(parent) { setGeometry(geometry); }
    void setPaintHandler(PaintHandler handler) {
        onPaint_ = std::move(handler);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintHandler onPaint_;
};

} // namespace brikko
