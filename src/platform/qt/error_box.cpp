#include "platform/qt/error_box.h"

#include "platform/qt/message_box.h"

#include <QString>

namespace brikko {

void showErrorBox(QWidget* owner, const std::exception& error) {
    showMessage(owner, QString::fromUtf8(error.what()), QString::fromUtf8(kApplicationTitle),
                MessageIcon::Error);
}

void showUnknownErrorBox(QWidget* owner) {
    showMessage(owner, QStringLiteral("Unexpected error"), QString::fromUtf8(kApplicationTitle),
                MessageIcon::Error);
}

} // namespace brikko
