#include "platform/qt/resources.h"

#include <QPixmap>

namespace brikko {

QCursor handCursor() {
    QPixmap hand(QString::fromLatin1(kHandCursorResource));
    if (hand.isNull()) return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 5, 1);
}

QIcon programIcon() {
    QIcon icon(QString::fromLatin1(kProgramIconResource));
    // QIcon of a missing file is not null until asked for a size; make the miss plain.
    if (icon.availableSizes().isEmpty()) return QIcon();
    return icon;
}

} // namespace brikko
