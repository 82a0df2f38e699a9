#pragma once
// The program: the archive check, the splash, the windows created once each in their order,
// the message loop, and a clean end after any failure of the start-up.

#include <functional>

#include "window/game_players.h"

namespace brikko {

class GameShell;
class SettingsStore;

// What tests change about a run; the program itself uses the defaults.
struct ProgramHooks {
    PlayerFactory players;             // empty: the real players on the audio device
    SettingsStore* settings = nullptr; // null: brikko.bri in the current directory
    // Runs once the game window is shown, before the message loop.
    std::function<void(GameShell&)> started;
};

// Runs the program and returns its exit code: 0 after a normal close, 1 when it could not
// start. Uses the QApplication there is, or makes one from argc and argv.
int BrikkoMain(int argc, char** argv, const ProgramHooks& hooks = {});

} // namespace brikko
