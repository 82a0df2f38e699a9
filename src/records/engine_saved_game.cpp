#include "records/engine_saved_game.h"

#include "engine/game_engine.h"
#include "engine/playable_state.h"

namespace brikko {

void EngineSavedGame::FErase() {
    engine_.FErase();
}

void EngineSavedGame::FDraw() {
    engine_.FDraw();
}

SavedGame EngineSavedGame::captureGame() {
    const GameEngine& e = engine_;
    SavedGame game;
    game.Score = e.Score;
    game.Lines = e.Lines;
    game.Level = e.Level;
    game.LevelLines = e.LevelLines;
    game.Glass = e.Glass;
    game.NextFigNo = e.NextFigNo;
    game.FigNo = e.FigNo;
    game.FigTurn = e.FigTurn;
    game.FigX = e.FigX;
    game.FigY = e.FigY;
    game.Interval = e.Ports.tBrikko->Interval();
    const NewGameOptions& options = *e.Ports.options;
    game.options.cbNext = options.Checked(Option::cbNext);
    game.options.cbColors = options.Checked(Option::cbColors);
    game.options.cbRndColor = options.Checked(Option::cbRndColor);
    game.options.cbSuper = options.Checked(Option::cbSuper);
    game.options.cbRules = options.Checked(Option::cbRules);
    game.options.cbDownKey = options.Checked(Option::cbDownKey);
    return game;
}

bool EngineSavedGame::canRestore(const SavedGame& game) {
    if (!IsPlayableState(game.Glass, game.FigNo, game.FigTurn, game.FigX, game.FigY, game.NextFigNo,
                         game.Interval))
        return false;
    GameEngine probe = engine_;
    probe.Glass = game.Glass;
    probe.FigNo = game.FigNo;
    probe.FigTurn = game.FigTurn;
    probe.FCopy();
    // The stored row is one above the figure; the resuming tick brings it down to FigY + 1.
    return probe.TestPlace(game.FigX, game.FigY + 1);
}

void EngineSavedGame::restoreGame(const SavedGame& game) {
    GameEngine& e = engine_;
    e.Score = game.Score;
    e.Lines = game.Lines;
    e.Level = game.Level;
    NewGameOptions& options = *e.Ports.options;
    options.SetChecked(Option::cbNext, game.options.cbNext);
    options.SetChecked(Option::cbColors, game.options.cbColors);
    options.SetChecked(Option::cbRndColor, game.options.cbRndColor);
    options.SetChecked(Option::cbSuper, game.options.cbSuper);
    options.SetChecked(Option::cbRules, game.options.cbRules);
    options.SetChecked(Option::cbDownKey, game.options.cbDownKey);
    // "Random color" can be clicked only while "Colors" is on, as after a click on "Colors".
    options.SetRndColorEnabled(game.options.cbColors);
    e.NextFigNo = game.NextFigNo;
    e.FigNo = game.FigNo;
    e.FigTurn = game.FigTurn;
    e.FigX = game.FigX;
    e.FigY = game.FigY;
    e.LevelLines = game.LevelLines;
    e.LoadedInterval = game.Interval;
    e.Glass = game.Glass;
    e.FCopy();
}

void EngineSavedGame::setGameLoaded(bool loaded) {
    engine_.GameLoaded = ToFlag(loaded);
}

} // namespace brikko
