#include "platform/qt/resources.h"

#include <QPixmap>

namespace brikko {

QCursor handCursor() {
    QPixmap hand(QString::fromLatin1(kHandCursorResource));
    if (hand.isNull()) return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 5, 1);
}

namespace {

QIcon readProgramIcon() {
    QIcon icon(QString::fromLatin1(kProgramIconResource));
    // QIcon of a missing file is not null until asked for a size; make the miss plain.
    if (icon.availableSizes().isEmpty()) return QIcon();
    return icon;
}

} // namespace

QIcon programIcon() {
    // Read once: the application, the game window and the boss restore all ask for it. Never
    // freed, so that no pixmap outlives the application at exit.
    static const QIcon* const icon = new QIcon(readProgramIcon());
    return *icon;
}

} // namespace brikko
