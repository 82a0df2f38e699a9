#pragma once
// Waiting until a window just shown is on the screen, for a window that must be seen before the
// event loop runs (the splash, shown while the game window is made): mapped by the window
// manager, painted, its picture taken by the display server, and on Wayland presented by the
// compositor once.

#include <QWidget>

namespace brikko {

enum class OnScreen {
    Shown,    // painted and flushed to the display server (on Wayland, presented)
    Painted,  // exposed and painted, but the compositor did not present it in time
    TimedOut, // never exposed in time (covered, or a window manager that does not map it)
};

// Waits, at most `timeoutMs` in all and without handling user input, until `window`, shown,
// has been exposed, painted and taken by the display server. Returns at once on platforms with
// no screen (offscreen).
OnScreen waitUntilOnScreen(QWidget& window, int timeoutMs);

} // namespace brikko
