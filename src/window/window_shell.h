#pragma once
// What the game window asks of the program around it: the dialogs and message boxes the engine
// opens, the new-game options the engine reads, and the boss option when the window is
// minimised, restored and closed. The program's shell implements it once for all of them.

#include <optional>
#include <string>

#include "engine/ports.h"

class QWidget;

namespace brikko {

// The live values of the boss option, for the settings file.
struct BossSettings {
    std::string title; // Windows-1252 bytes
    std::string icon;
    bool enabled = false;
};

class WindowShell : public GameDialogs, public NewGameOptions {
public:
    // The game window has just been minimised / restored: the boss option disguises it or
    // brings it back.
    virtual void AppMinimize(QWidget& gameWindow) = 0;
    virtual void AppRestore(QWidget& gameWindow) = 0;
    // The boss option's values as they stand; nothing while there is no boss dialog, and the
    // values read at start go back unchanged.
    virtual std::optional<BossSettings> liveBossSettings() const = 0;
};

} // namespace brikko
