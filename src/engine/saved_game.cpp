// A running game handed out to a save slot and a loaded one taken back in.

#include "engine/game_engine.h"
#include "engine/playable_state.h"

namespace brikko {

namespace {

// The form a figure shows at a turn, as FCopy selects it (the square ignores its turn).
const FigForm& FormOf(std::uint8_t figNo, std::int8_t figTurn) {
    const std::size_t turn = figNo == 0 ? 0 : static_cast<std::size_t>(figTurn);
    return FigureTable[figNo][turn];
}

} // namespace

SavedGame GameEngine::Capture() const {
    SavedGame game;
    game.Score = Score;
    game.Lines = Lines;
    game.Level = Level;
    game.LevelLines = LevelLines;
    game.Glass = Glass;
    game.NextFigNo = NextFigNo;
    game.FigNo = FigNo;
    game.FigTurn = FigTurn;
    game.FigX = FigX;
    game.FigY = FigY;
    game.Interval = Ports.tBrikko->Interval();
    const NewGameOptions& options = *Ports.options;
    for (const Option option : kOptions) game.options[option] = options.Checked(option);
    return game;
}

bool GameEngine::CanRestore(const SavedGame& game) {
    if (!IsPlayableState(game.Glass, game.FigNo, game.FigTurn, game.FigX, game.FigY, game.NextFigNo,
                         game.Interval))
        return false;
    // The stored row is one above the figure; the resuming tick brings it down to FigY + 1.
    return FormFits(game.Glass, FormOf(game.FigNo, game.FigTurn), game.FigX, game.FigY + 1);
}

bool GameEngine::Restore(const SavedGame& game) {
    if (!CanRestore(game)) return false;
    Score = game.Score;
    Lines = game.Lines;
    Level = game.Level;
    NewGameOptions& options = *Ports.options;
    for (const Option option : kOptions) options.SetChecked(option, game.options[option]);
    // "Random color" can be clicked only while "Colors" is on, as after a click on "Colors".
    options.SetRndColorEnabled(game.options[Option::cbColors]);
    NextFigNo = game.NextFigNo;
    FigNo = game.FigNo;
    FigTurn = game.FigTurn;
    FigX = game.FigX;
    FigY = game.FigY;
    LevelLines = game.LevelLines;
    LoadedInterval = game.Interval;
    Glass = game.Glass;
    FCopy();
    return true;
}

void GameEngine::SetGameLoaded(bool loaded) {
    GameLoaded = ToFlag(loaded);
}

} // namespace brikko
