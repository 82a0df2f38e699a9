/*
 * Lends the owner's handler a painter that lasts for one paint event.
 */
#include "platform/qt/paint_box.h"

#include <QPainter>

namespace brikko {

void PaintBox::paintEvent(QPaintEvent*) {
    if (!onPaint_) return;
    QPainter painter(this);
    onPaint_(painter);
}

} // namespace brikko
