#pragma once
// What the game window asks of the program around it: the dialogs and message boxes the engine
// opens, the new-game options the engine reads, the boss option when the window is minimised,
// restored and closed, and the rest of the start once the window is up. The program's shell
// implements it once for all of them.

#include <optional>

#include "engine/ports.h"
#include "window/key_map.h"
#include "window/window_settings.h"

class QWidget;

namespace brikko {

class WindowShell : public GameDialogs, public NewGameOptions {
public:
    // The game window has just been minimised / restored: the boss option disguises it or
    // brings it back.
    virtual void AppMinimize(QWidget& gameWindow) = 0;
    virtual void AppRestore(QWidget& gameWindow) = 0;
    // Puts the boss option's values as they stand into settings; while there is no boss dialog
    // the values read at start stay as they are.
    virtual void fillBossSettings(WindowSettings& settings) const = 0;
    // The game window has been painted and its players are open: what waited for that starts.
    virtual void startAfterFirstPaint() = 0;
    // The Controls dialog, modally, from `controls`; the keys it ended with, or nothing when it
    // was cancelled.
    virtual std::optional<Controls> showControls(const Controls& controls) = 0;
};

} // namespace brikko
