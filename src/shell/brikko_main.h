#pragma once
// The program: the archive check, the splash, the windows created once each in their order,
// the message loop, and a clean end after any failure of the start-up.

#include <functional>
#include <memory>

#include "window/game_players.h"

namespace brikko {

class RecordsWiring;
class SettingsStore;
class TfmAbout;
class TfmBoss;
class TfmGame;
class TfmNew;

// The windows of a running program.
struct ProgramWindows {
    TfmGame* fmGame = nullptr;
    TfmAbout* fmAbout = nullptr;
    TfmNew* fmNew = nullptr;
    // TfmFinal, TfmTable, TfmName, TfmSavedName and TfmLoadSave with their logic.
    std::shared_ptr<RecordsWiring> records;
    TfmBoss* fmBoss = nullptr;
};

// What tests change about a run; the program itself uses the defaults.
struct ProgramHooks {
    PlayerFactory players;             // empty: the real players on the audio device
    SettingsStore* settings = nullptr; // null: brikko.bri in the current directory
    // Runs once the game window is shown, before the message loop.
    std::function<void(const ProgramWindows&)> started;
};

// Runs the program and returns its exit code: 0 after a normal close, 1 when it could not
// start. Uses the QApplication there is, or makes one from argc and argv.
int BrikkoMain(int argc, char** argv, const ProgramHooks& hooks = {});

} // namespace brikko
