#pragma once
// The shell's "open" action on a web or mailto address, through a hook tests can replace.

#include <QString>

namespace brikko {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the desktop; the result is not examined by the game.
    virtual void open(const QString& address) = 0;
};

// nullptr brings back the QDesktopServices opener. Returns the opener installed before.
UrlOpener* setUrlOpener(UrlOpener* opener);

void openAddress(const QString& address);

} // namespace brikko
