#pragma once
// The program: the archive check, the splash, the windows created once each in their order,
// the message loop, and a clean end after any failure of the start-up.

#include <QString>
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

// Runs the program in the application there is and returns its exit code: 0 after a normal
// close (or when the game already running in the folder was brought forward), 1 when it could
// not start. The command line has been read and the folder chosen before the application was
// made.
int runProgram(const ProgramHooks& hooks = {});

// Shows why the program cannot start (its data folder refused, say) in the program's message
// box, in the application there is, and returns the exit code 1.
int showStartFailure(const QString& text);

} // namespace brikko
