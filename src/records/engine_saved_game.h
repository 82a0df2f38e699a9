#pragma once
// The running game as the save slots see it: the state of the game engine, the interval of its
// game timer and the new-game options, handed over for saving and taken back when loading.

#include "records/load_save.h"

namespace brikko {

class GameEngine;

class EngineSavedGame final : public SavedGameHost {
public:
    explicit EngineSavedGame(GameEngine& engine) : engine_(engine) {}

    void FErase() override;
    void FDraw() override;
    SavedGame captureGame() override;
    // The state must be playable and the figure must fit where it stood when saved; the game on
    // screen is not touched.
    bool canRestore(const SavedGame& game) override;
    void restoreGame(const SavedGame& game) override;
    void setGameLoaded(bool loaded) override;

private:
    GameEngine& engine_;
};

} // namespace brikko
