#include "platform/qt/error_box.h"

#include "platform/io_error.h"
#include "platform/qt/message_box.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace brikko {

void showErrorBox(QWidget* owner, const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    // The file a fault is about goes under its text, so that the player knows what to mend.
    const auto* fileError = dynamic_cast<const IoError*>(&error);
    if (fileError && !fileError->file().empty()) {
        std::fprintf(stderr, "brikko: %s: %s\n", error.what(), fileError->file().c_str());
        text += QLatin1Char('\n') + QFile::decodeName(fileError->file().c_str());
    } else {
        std::fprintf(stderr, "brikko: %s\n", error.what());
    }
    showMessage(owner, text, QString::fromUtf8(kApplicationTitle), MessageIcon::Error);
}

void showUnknownErrorBox(QWidget* owner) {
    showMessage(owner, QStringLiteral("Unexpected error"), QString::fromUtf8(kApplicationTitle),
                MessageIcon::Error);
}

} // namespace brikko
