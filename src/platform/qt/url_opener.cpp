/*
 * Sends every address through one replaceable pointer, which starts at the desktop's own opener.
 */
#include "platform/qt/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace brikko {

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QString& address) override {
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
};

DesktopUrlOpener desktopOpener;
UrlOpener* currentOpener = &desktopOpener;

} // namespace

UrlOpener* setUrlOpener(UrlOpener* opener) {
    UrlOpener* previous = currentOpener;
    // A replacement is borrowed, not owned: it must outlive its time as the current opener.
    currentOpener = opener ? opener : &desktopOpener;
    return previous;
}

void openAddress(const QString& address) {
    currentOpener->open(address);
}

} // namespace brikko
