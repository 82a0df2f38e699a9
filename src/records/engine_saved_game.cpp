/*
 * Passes each save-slot request straight to the game engine, which it borrows by reference and
 * which must outlive it.
 */
#include "records/engine_saved_game.h"

#include "engine/game_engine.h"

namespace brikko {

void EngineSavedGame::FErase() {
    engine_.FErase();
}

void EngineSavedGame::FDraw() {
    engine_.FDraw();
}

SavedGame EngineSavedGame::captureGame() {
    return engine_.Capture();
}

bool EngineSavedGame::canRestore(const SavedGame& game) {
    // Asked of the class, not of engine_, so the running game is not involved.
    return GameEngine::CanRestore(game);
}

void EngineSavedGame::restoreGame(const SavedGame& game) {
    engine_.Restore(game);
}

void EngineSavedGame::setGameLoaded(bool loaded) {
    engine_.SetGameLoaded(loaded);
}

} // namespace brikko
