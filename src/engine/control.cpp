// The life of a game: new game, resumption of a loaded game, pause, reset, quit, the dialogs
// around a running game and the application's focus.

#include <cassert>

#include "engine/game_engine.h"

namespace brikko {

namespace {

// The buttons a pause disables and a resumption enables again, in that order.
constexpr Button kPausedButtons[] = {Button::sbMPlay, Button::sbMSelect, Button::sbNewGame,
                                     Button::sbSave,  Button::sbTable,   Button::sbLoad};
constexpr Button kResumedButtons[] = {Button::sbMPlay, Button::sbMSelect, Button::sbNewGame,
                                      Button::sbSave,  Button::sbLoad,    Button::sbTable};

constexpr std::int32_t kNewGameCancelled = 1;
constexpr std::int32_t kSlotSave = 1;
constexpr std::int32_t kSlotLoad = 2;

} // namespace

void GameEngine::sbNewGameClick() {
    if (GameLoaded) {
        ResumeLoadedGame();
        return;
    }
    if (Paused) return;
    if (InGame) sbPauseClick();
    if (Ports.dialogs->ShowNewGame() == kNewGameCancelled) {
        if (InGame) sbPauseClick();
        return;
    }
    NewGameStart();
}

void GameEngine::NewGameStart() {
    GlassInit();
    sbInitClick();
    Level = Ports.options->LevelIndex() + 1;
    VarInit();

    RandomSource& random = *Ports.random;
    random.Randomize();
    FigNo = static_cast<std::uint8_t>(random.Below(kFigureCount));
    NextFigNo = static_cast<std::uint8_t>(random.Below(kFigureCount));
    while (FigNo == 1 && NextFigNo == 1) // the first two figures are never both bars
        NextFigNo = static_cast<std::uint8_t>(random.Below(kFigureCount));
    assert(FigNo < kFigureCount && NextFigNo < kFigureCount);
    if (FigNo >= kFigureCount) FigNo = 0;
    if (NextFigNo >= kFigureCount) NextFigNo = 0;

    FigTurn = 0;
    FigY = -1;
    FigX = (kGlassColumns - FigureSize[FigNo].width) / 2;
    IntervalRule(); // SuperMode is off after the reset
    CommonStart();
}

void GameEngine::ResumeLoadedGame() {
    // A slot holds no super level: the loaded game starts without the one it replaces, and can
    // still enter it by passing from level 9 to 10.
    SuperMode = kFalse;
    ShowNumbers();
    GameLoaded = kFalse;
    Ports.tBrikko->SetInterval(LoadedInterval);
    // A slot keeps the figure one row above where it stood, and the first tick brings it back
    // down. A figure saved under an overhang does not fit up there: drawn there it would
    // overwrite landed cells that the tick then erases. Such a figure goes straight back to its
    // own row instead.
    FCopy();
    const bool fitsAbove = TestPlace(FigX, FigY);
    if (!fitsAbove) ++FigY;
    CommonStart(fitsAbove);
}

void GameEngine::CommonStart(bool firstTick) {
    // A landing asked for before this game belongs to no figure of it.
    LandNow = kFalse;
    const NewGameOptions& options = *Ports.options;
    NextHidden = options.Checked(Option::cbNext) ? 0 : 1;
    InGame = kTrue;
    EnableButtons();
    Ports.view->pbFieldPaint();

    if (!options.Checked(Option::cbColors)) {
        FigColor = 7;
        NextColor = 7;
    } else if (options.Checked(Option::cbRndColor)) {
        FigColor = Ports.random->Below(7) + 1;
        NextColor = static_cast<std::uint8_t>(Ports.random->Below(7) + 1);
    } else {
        assert(FigNo < kFigureCount && NextFigNo < kFigureCount);
        FigColor = FigureColors[FigNo % kFigureCount];
        NextColor = FigureColors[NextFigNo % kFigureCount];
    }
    assert(FigColor >= 1 && FigColor <= 7 && NextColor >= 1 && NextColor <= 7);

    FCopy();
    Ports.view->SetVisible(Box::pbNext, true);
    Ports.view->pbNextPaint();
    FDraw();
    Ports.tBrikko->SetEnabled(true);
    if (firstTick) tBrikkoTimer(); // brings a new game's first figure from row -1 into view at once
}

void GameEngine::sbPauseClick() {
    if (!InGame) return;
    GameView& view = *Ports.view;
    if (!Paused) {
        Ports.tBrikko->SetEnabled(false);
        if (SoundOK) {
            Player(PlayerId::mpLine).Rewind();
            Player(PlayerId::mpBoom).Rewind();
            Player(PlayerId::mpDown).Rewind();
            if (MidiReady()) Player(PlayerId::mpMidi).Stop();
        }
        Paused = kTrue;
        view.pbFieldPaint();
        for (const Button button : kPausedButtons) view.SetEnabled(button, false);
    } else {
        Paused = kFalse;
        view.pbFieldPaint();
        if (MidiReady() && MusicOn) Player(PlayerId::mpMidi).Play();
        for (const Button button : kResumedButtons) view.SetEnabled(button, true);
        Ports.tBrikko->SetEnabled(true);
    }
}

void GameEngine::sbInitClick() {
    SuperMode = kFalse;
    if (Paused) sbPauseClick();
    Ports.tBrikko->SetEnabled(false);
    InGame = kFalse;
    EnableButtons();
    Level = 0;
    VarInit();
    Ports.view->SetVisible(Box::pbNext, false);
    Ports.view->SetVisible(Box::pbField, false);
}

void GameEngine::sbQuitClick() {
    if (InGame && !Ports.dialogs->AskYesNo(kQuitText, kQuitCaption)) return;
    Ports.window->CloseGameWindow();
}

void GameEngine::sbCloseClick() {
    sbQuitClick();
}

void GameEngine::sbMinimizeClick() {
    Ports.window->MinimizeApplication();
}

void GameEngine::sbTableClick() {
    if (Paused) return;
    if (InGame) sbPauseClick();
    Ports.dialogs->ShowTable();
    if (InGame) sbPauseClick();
}

void GameEngine::pbTitulClick() {
    const bool wasPaused = Paused != kFalse;
    if (InGame && !wasPaused) sbPauseClick();
    Ports.dialogs->ShowAbout();
    if (InGame && !wasPaused) sbPauseClick();
}

void GameEngine::sbSaveClick() {
    if (!InGame || Paused) return;
    sbPauseClick();
    Ports.dialogs->ShowLoadSave(kSlotSave);
    sbPauseClick();
}

void GameEngine::sbLoadClick() {
    if (Paused) return;
    if (InGame) sbPauseClick();
    Ports.dialogs->ShowLoadSave(kSlotLoad);
    if (InGame) sbPauseClick();
    if (GameLoaded) sbNewGameClick();
}

void GameEngine::AppDeactivate() {
    if (InGame) {
        if (Paused) {
            DeactPaused = kFalse;
        } else {
            sbPauseClick();
            DeactPaused = kTrue;
        }
    }
    Ports.view->SetVisible(Box::pbDeact, true);
}

void GameEngine::AppActivate() {
    if (InGame && DeactPaused) sbPauseClick();
    Ports.view->SetVisible(Box::pbDeact, false);
}

void GameEngine::ClearNumbers() {
    Level = 0;
    VarInit();
}

void GameEngine::VarInit() {
    Score = 0;
    Lines = 0;
    LevelLines = 0;
    ShowNumbers();
}

void GameEngine::ShowNumbers() {
    Ports.view->pbScorePaint();
    Ports.view->pbLinesPaint();
    Ports.view->pbLevelPaint();
}

void GameEngine::EnableButtons() {
    Ports.view->SetEnabled(Button::sbPause, InGame != kFalse);
    Ports.view->SetEnabled(Button::sbSave, InGame != kFalse);
}

} // namespace brikko
