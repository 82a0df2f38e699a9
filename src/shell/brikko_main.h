#pragma once
// The program: the archive check, the splash, the windows created once each in their order,
// the message loop, and a clean end after any failure of the start-up.

#include <functional>

#include "shell/program_options.h"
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
// not start. `options` come from parseProgramOptions; what needs no display (help, version, an
// unknown option) has been answered before the application was made, and counts as Play here.
int runProgram(const ProgramOptions& options, const ProgramHooks& hooks = {});

} // namespace brikko
