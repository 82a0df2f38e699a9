// The life of a game: new game, pause, reset, quit, the dialogs around a game, the focus.

#include "engine/engine_fixture.h"

namespace brikko::testing {
namespace {

using ControlTest = EngineTest;

// StartGame takes the first figure, the next figure and a level counted from zero, while
// state().Level counts from one: 3 becomes Level 4, with a tick interval of 990.
TEST_F(ControlTest, ANewGameStartsAtTheChosenLevelWithTheFirstFigureInFullView) {
    StartGame(1, 4, 3);
    EXPECT_TRUE(state().InGame);
    EXPECT_FALSE(state().Paused);
    EXPECT_EQ(state().Level, 4);
    EXPECT_EQ(state().Score, 0);
    EXPECT_EQ(state().FigNo, 1);
    EXPECT_EQ(state().NextFigNo, 4);
    EXPECT_EQ(state().FigX, 2);
    EXPECT_EQ(state().FigY, 0); // brought from row -1 by the first tick
    EXPECT_EQ(state().FigColor, FigureColors[1]);
    EXPECT_EQ(state().NextColor, FigureColors[4]);
    EXPECT_TRUE(fake.tBrikko.enabled_);
    EXPECT_EQ(fake.tBrikko.interval_, 990);
    EXPECT_TRUE(fake.view.visible_[Box::pbNext]);
    EXPECT_TRUE(fake.view.enabled_[Button::sbPause]);
    EXPECT_TRUE(fake.view.enabled_[Button::sbSave]);
    // The lying bar fills four columns from FigX = 2, so columns 2 to 5 of the top row hold its
    // colour.
    for (int c = 2; c < 6; ++c) EXPECT_EQ(Cell(c, 0), FigureColors[1]);
    // The seed is taken before the figures are drawn.
    EXPECT_EQ(fake.log.only({"Randomize", "below"}).front(), "Randomize");
}

// The whole log is compared, so one added, missing or moved call fails the test. Random colours
// cost two more draws after the two for the figures, and a drawn value is raised by one to give
// the colour: 4 becomes 5 and 6 becomes 7.
TEST_F(ControlTest, ANewGameResetsDrawsTheFiguresAndStartsInThisOrder) {
    fake.options.checked_[Option::cbRndColor] = true;
    fake.random.script_ = {0, 2, 4, 6}; // a square, then an S; colours 5 and 7
    engine.sbNewGameClick();
    // Cells are 18 pixels wide: 54 and 72 are columns 3 and 4, and the heights 1 and 19 are rows 0
    // and 1. At row -1 only the lower half of the square is inside the field, which is why the
    // first drawing has two cells and the one after the tick has four.
    EXPECT_EQ(
        fake.log.events(),
        (std::vector<std::string>{
            "ShowNewGame",
            // the reset
            "tBrikko.Enabled 0", "SetEnabled sbPause 0", "SetEnabled sbSave 0", "pbScorePaint",
            "pbLinesPaint", "pbLevelPaint", "Hide pbNext", "Hide pbField",
            // the counters of the new game, its figures and its speed
            "pbScorePaint", "pbLinesPaint", "pbLevelPaint", "Randomize", "below 7", "below 7",
            "tBrikko.Interval 1485",
            // the common start: buttons, field, colours, next box, figure, timer
            "SetEnabled sbPause 1", "SetEnabled sbSave 1", "pbFieldPaint", "below 7", "below 7",
            "Show pbNext", "pbNextPaint", "DrawRect 54 1 5", "DrawRect 72 1 5", "tBrikko.Enabled 1",
            // the first tick brings the square from row -1 to row 0
            "EraseRect 54 1", "EraseRect 72 1", "DrawRect 54 1 5", "DrawRect 72 1 5",
            "DrawRect 54 19 5", "DrawRect 72 19 5", "mpMidi.Position", "mpMidi.Length"}));
    EXPECT_EQ(state().FigColor, 5);
    EXPECT_EQ(state().NextColor, 7);
}

TEST_F(ControlTest, TheFirstTwoFiguresAreNeverBothBars) {
    // The script offers the bar three times before a 5. Drawing has to go on past the repeated
    // bars, which leaves the pair 1 and 5.
    fake.random.script_ = {1, 1, 1, 5};
    engine.sbNewGameClick();
    EXPECT_EQ(state().FigNo, 1);
    EXPECT_EQ(state().NextFigNo, 5);
}

TEST_F(ControlTest, ANewGameEmptiesTheWellAndDiscardsTheRunningGame) {
    StartGame(0, 0);
    // The list names the columns left empty, so this fills row 15 except for column 0. Together
    // with the values set below it gives the old game something in each place that the new one
    // must clear.
    FillRow(15, {0});
    state().SuperMode = kTrue;
    state().Score = 999;
    state().Lines = 5;
    StartGame(4, 2);
    EXPECT_FALSE(state().SuperMode);
    EXPECT_EQ(state().Score, 0);
    EXPECT_EQ(state().Lines, 0);
    int filled = 0;
    for (std::uint8_t cell : state().Glass) filled += cell != 0;
    EXPECT_EQ(filled, 4); // the new figure alone
    EXPECT_FALSE(state().Paused);
}

TEST_F(ControlTest, ADropInProgressGoesOnIntoTheNextGameUntilItsFirstLanding) {
    // The two passes show that a reset between the games does not end the drop either.
    for (bool resetFirst : {false, true}) {
        StartGame(0, 0);
        engine.Drop();
        if (resetFirst) engine.sbInitClick();
        StartGame(4, 2);
        EXPECT_TRUE(state().Dropping) << resetFirst;
        EXPECT_EQ(state().Score, 1) << resetFirst;             // the drop point of the first tick
        // The timer runs at the new game's pace and not at the drop's interval of 30, although
        // Dropping is still set.
        EXPECT_EQ(fake.tBrikko.interval_, 1485) << resetFirst; // at the new game's own speed
        fake.log.clear();
        std::uint16_t space = 32;
        engine.FormKeyDown(space, 0); // the drop key does nothing meanwhile
        EXPECT_FALSE(fake.log.has("mpDown.Play")) << resetFirst;
        // The well has 16 rows, so 20 ticks are enough for a landing; the limit keeps the loop
        // finite if Dropping is not cleared.
        for (int tick = 0; tick < 20 && state().Dropping; ++tick) engine.tBrikkoTimer();
        EXPECT_FALSE(state().Dropping) << resetFirst;
        engine.sbInitClick();
    }
}

TEST_F(ControlTest, ANewGameCountsItsRowsTowardsTheNextLevelFromZero) {
    StartGame(0, 0);
    // If this count survived into the next game, the single row completed below would raise the
    // level to 2.
    state().LevelLines = 20; // one row short of a rise
    StartGame(0, 0);
    EXPECT_EQ(state().LevelLines, 0);
    // The falling figure's cells are part of Glass, so the figure of the new game is cleared
    // before another is placed. The square at row 14 covers rows 14 and 15 and fills the gap in
    // columns 0 and 1, so one tick lands it and completes the row.
    ClearFigure();
    FillRow(15, {0, 1});
    Place(0, 0, 0, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Level, 1);
    EXPECT_EQ(state().LevelLines, 1);
}

TEST_F(ControlTest, ACancelledNewGameLetsTheRunningGameGoOn) {
    StartGame(5, 2);
    // One tick takes the figure off its starting row, so a restart by mistake would show in FigY
    // as well as in the score of 77.
    engine.tBrikkoTimer();
    const auto glass = state().Glass;
    const auto figY = state().FigY;
    state().Score = 77;
    bool pausedDuringDialog = false;
    // The callback runs while the dialog is open, the only moment at which the temporary pause can
    // be seen; after the click the game is already running again.
    fake.dialogs.onNewGame_ = [&] {
        pausedDuringDialog = state().Paused && !fake.tBrikko.enabled_;
    };
    // A tag of 1 is the dialog's answer for cancel.
    fake.dialogs.newGameTag_ = 1;
    engine.sbNewGameClick();
    EXPECT_TRUE(pausedDuringDialog);
    EXPECT_FALSE(state().Paused);
    EXPECT_TRUE(fake.tBrikko.enabled_);
    EXPECT_EQ(state().Glass, glass);
    EXPECT_EQ(state().FigY, figY);
    EXPECT_EQ(state().Score, 77);
}

TEST_F(ControlTest, ACancelledNewGameWithoutAGameStartsNothing) {
    fake.dialogs.newGameTag_ = 1;
    engine.sbNewGameClick();
    EXPECT_FALSE(state().InGame);
    EXPECT_FALSE(fake.tBrikko.enabled_);
    // No reset calls appear in the log, so the dialog is answered before anything of the old state
    // is touched.
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"ShowNewGame"});
}

// The timer is the first thing to stop and the last to start, so no tick falls between the other
// steps. sbPause is not among the disabled buttons, since the same button has to end the pause.
TEST_F(ControlTest, PauseAndResume) {
    StartGame(0, 0);
    fake.log.clear();
    engine.sbPauseClick();
    EXPECT_TRUE(state().Paused);
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"tBrikko.Enabled 0", "mpLine.Rewind", "mpBoom.Rewind",
                                        "mpDown.Rewind", "mpMidi.Stop", "pbFieldPaint",
                                        "SetEnabled sbMPlay 0", "SetEnabled sbMSelect 0",
                                        "SetEnabled sbNewGame 0", "SetEnabled sbSave 0",
                                        "SetEnabled sbTable 0", "SetEnabled sbLoad 0"}));
    fake.log.clear();
    engine.sbPauseClick();
    EXPECT_FALSE(state().Paused);
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"pbFieldPaint", "mpMidi.Play", "SetEnabled sbMPlay 1",
                                        "SetEnabled sbMSelect 1", "SetEnabled sbNewGame 1",
                                        "SetEnabled sbSave 1", "SetEnabled sbLoad 1",
                                        "SetEnabled sbTable 1", "tBrikko.Enabled 1"}));
}

TEST_F(ControlTest, PauseWithoutAGameDoesNothing) {
    engine.sbPauseClick();
    EXPECT_FALSE(state().Paused);
    // Not even a repaint or a button change is logged.
    EXPECT_TRUE(fake.log.events().empty());
}

TEST_F(ControlTest, PausingKeepsTheDropGoing) {
    StartGame(0, 0);
    engine.Drop();
    engine.sbPauseClick();
    // The second click resumes. The timer must come back at the drop's interval of 30, not at the
    // level's own.
    engine.sbPauseClick();
    EXPECT_EQ(fake.tBrikko.interval_, 30);
    EXPECT_TRUE(state().Dropping);
}

TEST_F(ControlTest, ResetDuringAPauseResumesFirstAndKeepsTheWell) {
    StartGame(0, 0);
    state().SuperMode = kTrue;
    engine.sbPauseClick();
    // Taken after the pause, to show that the reset hides the field but leaves its cells alone;
    // they are emptied when the next game starts.
    const auto glass = state().Glass;
    fake.log.clear();
    engine.sbInitClick();
    EXPECT_FALSE(state().InGame);
    EXPECT_FALSE(state().Paused);
    EXPECT_FALSE(state().SuperMode);
    EXPECT_EQ(state().Level, 0);
    EXPECT_FALSE(fake.tBrikko.enabled_);
    EXPECT_FALSE(fake.view.visible_[Box::pbNext]);
    EXPECT_FALSE(fake.view.visible_[Box::pbField]);
    EXPECT_FALSE(fake.view.enabled_[Button::sbPause]);
    EXPECT_FALSE(fake.view.enabled_[Button::sbSave]);
    // Pausing disabled this button, and resuming is what enables it again. A reset that skipped
    // the resume would leave the player unable to start a new game.
    EXPECT_TRUE(fake.view.enabled_[Button::sbNewGame]);
    EXPECT_EQ(state().Glass, glass);
    const auto& events = fake.log.events();
    const auto play = std::find(events.begin(), events.end(), "mpMidi.Play");
    const auto stop = std::find(events.begin(), events.end(), "tBrikko.Enabled 0");
    // If the music were not restarted, play would be the end of the log and the comparison would
    // fail too.
    EXPECT_LT(play, stop); // the music starts again before the game stops
}

TEST_F(ControlTest, QuitAsksOnlyDuringAGameWhichGoesOnMeanwhile) {
    engine.sbQuitClick();
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"CloseGameWindow"});

    StartGame(0, 0);
    fake.log.clear();
    fake.dialogs.quitAnswer_ = false;
    engine.sbCloseClick();
    // The question is the only call logged: the timer is not stopped, unlike with the other
    // dialogs opened around a running game.
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"AskYesNo"});
    ASSERT_EQ(fake.dialogs.messages_.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages_[0].first, "Game not finished. Are You sure?");
    EXPECT_EQ(fake.dialogs.messages_[0].second, "BRIKKO Classic Quit");
    EXPECT_TRUE(state().InGame);
    EXPECT_FALSE(state().Paused);

    // The log has not been cleared since the refusal, when it held AskYesNo alone, so a
    // CloseGameWindow found now comes from this click.
    fake.dialogs.quitAnswer_ = true;
    engine.sbQuitClick();
    EXPECT_TRUE(fake.log.has("CloseGameWindow"));
}

TEST_F(ControlTest, DialogsAroundARunningGamePauseIt) {
    struct Case {
        const char* name;
        void (GameEngine::*click)();
        const char* dialog;
    } cases[] = {{"table", &GameEngine::sbTableClick, "ShowTable"},
                 {"about", &GameEngine::pbTitulClick, "ShowAbout"},
                 {"save", &GameEngine::sbSaveClick, "ShowLoadSave 1"},
                 {"load", &GameEngine::sbLoadClick, "ShowLoadSave 2"}};
    for (const Case& c : cases) {
        StartGame(0, 0);
        fake.log.clear();
        (engine.*c.click)();
        const auto& events = fake.log.events();
        const auto dialog = std::find(events.begin(), events.end(), c.dialog);
        // The position of the dialog splits the log in two: the timer must stop in the part before
        // it and start in the part after it, so the dialog has to be found first.
        ASSERT_NE(dialog, events.end()) << c.name;
        EXPECT_TRUE(std::find(events.begin(), dialog, "tBrikko.Enabled 0") != dialog) << c.name;
        EXPECT_TRUE(std::find(dialog, events.end(), "tBrikko.Enabled 1") != events.end()) << c.name;
        EXPECT_FALSE(state().Paused) << c.name;
    }
}

TEST_F(ControlTest, DialogsDuringAPause) {
    StartGame(0, 0);
    engine.sbPauseClick();
    fake.log.clear();
    // The handlers are called directly, past the disabled buttons, so each one has to refuse by
    // itself while the game is paused.
    engine.sbTableClick();
    engine.sbSaveClick();
    engine.sbLoadClick();
    engine.sbNewGameClick();
    EXPECT_TRUE(fake.log.events().empty());
    engine.pbTitulClick(); // About opens and the game stays paused
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"ShowAbout"});
    EXPECT_TRUE(state().Paused);
}

TEST_F(ControlTest, DialogsWithoutAGame) {
    // Saving needs a game and is ignored without one; the other three dialogs open, with no timer
    // or music calls around them.
    engine.sbSaveClick();
    EXPECT_TRUE(fake.log.events().empty());
    engine.sbTableClick();
    engine.sbLoadClick();
    engine.pbTitulClick();
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"ShowTable", "ShowLoadSave 2", "ShowAbout"}));
}

TEST_F(ControlTest, ALoadedGameResumesAtItsRowWithoutTheReplacedGamesSuperLevel) {
    StartGame(0, 0);
    state().SuperMode = kTrue;
    state().Dropping = kTrue;
    // The callback plays the part of a slot being read: it overwrites the state while the old game
    // is paused and sets GameLoaded, which tells the engine to start from that state instead of
    // resuming. The engine clears the flag again afterwards.
    fake.dialogs.onLoadSave_ = [&] {
        EXPECT_TRUE(state().Paused);
        engine.GlassInit();
        // Glass is stored column by column with 16 rows each, so this is column 0, row 15, read
        // below as Cell(0, 15).
        state().Glass[0 * 16 + 15] = 2;
        state().FigNo = 4;
        state().FigTurn = 2;
        state().FigX = 3;
        state().FigY = 6; // one above the row it stood in when saved
        state().NextFigNo = 1;
        state().Score = 4321;
        state().Lines = 12;
        state().Level = 5;
        state().LevelLines = 12;
        state().LoadedInterval = 660;
        fake.options.checked_[Option::cbNext] = false;
        state().GameLoaded = kTrue;
    };
    fake.log.clear();
    engine.sbLoadClick();
    EXPECT_FALSE(fake.log.has("ShowNewGame"));
    EXPECT_FALSE(state().GameLoaded);
    EXPECT_TRUE(state().InGame);
    EXPECT_FALSE(state().Paused);
    EXPECT_FALSE(state().SuperMode); // a slot holds no super level
    EXPECT_TRUE(state().Dropping);
    // Follows from the cbNext option that the callback switched off.
    EXPECT_EQ(state().NextHidden, 1);
    EXPECT_EQ(state().FigY, 7);
    EXPECT_EQ(state().FigTurn, 2);
    EXPECT_EQ(state().FigCells, FigureTable[4][2]);
    EXPECT_EQ(state().FigColor, FigureColors[4]);
    EXPECT_EQ(state().NextColor, FigureColors[1]);
    EXPECT_EQ(state().Score, 4321 + 1); // the drop point of the first tick
    // The loaded interval is used as it is, even though the drop carried over from the replaced
    // game is still going.
    EXPECT_EQ(fake.tBrikko.interval_, 660);
    EXPECT_TRUE(fake.tBrikko.enabled_);
    EXPECT_EQ(Cell(0, 15), 2);
    EXPECT_EQ(Cell(4, 8), FigureColors[4]); // T pointing down: (1,1) of the form at row 7 + 1
}

TEST_F(ControlTest, ALoadedGameScoresAndRunsAtItsOwnLevelAfterASuperLevelGame) {
    // The option stays on throughout, so what must not carry over is the replaced game's SuperMode
    // itself.
    fake.options.checked_[Option::cbSuper] = true;
    StartGame(0, 0);
    state().SuperMode = kTrue;
    fake.dialogs.onLoadSave_ = [&] {
        engine.GlassInit();
        FillRow(15, {0, 1});
        state().FigNo = 0;
        state().FigTurn = 0;
        state().FigX = 0;
        state().FigY = 12; // the first tick brings the square to row 13, the next to 14
        state().NextFigNo = 0;
        state().Score = 0;
        state().Level = 3;
        state().LevelLines = 0;
        state().LoadedInterval = 1155;
        state().GameLoaded = kTrue;
    };
    engine.sbLoadClick();
    engine.tBrikkoTimer();
    ASSERT_EQ(state().FigY, 14);
    // Read once the square rests at row 14, so the difference holds only what the landing tick
    // adds. At level 3 that is 98 + 18 = 116.
    const std::int32_t before = state().Score;
    engine.tBrikkoTimer(); // lands and completes row 15
    EXPECT_EQ(state().Score - before, (4 * 3 + 86) + (4 * 3 + 6));
    EXPECT_EQ(fake.tBrikko.interval_, 1155);
}

// A LandNow left set would make the first tick of the next game land its figure where it starts
// instead of moving it down.
TEST_F(ControlTest, ALandingAskedForBeforeAGameStartsDoesNotEndIt) {
    // A landing asked for during one game and not yet taken by a tick when the next one starts.
    struct Case {
        const char* what;
        bool load;
    } cases[] = {{"new game", false}, {"loaded game", true}};
    for (const Case& c : cases) {
        StartGame(0, 0);
        // Set in both passes but run only when the load dialog opens.
        fake.dialogs.onLoadSave_ = [&] {
            engine.GlassInit();
            state().FigNo = 4;
            state().FigTurn = 0;
            state().FigX = 2;
            state().FigY = 4;
            state().NextFigNo = 2;
            state().LoadedInterval = 1485;
            state().GameLoaded = kTrue;
        };
        state().LandNow = kTrue;
        fake.log.clear();
        if (c.load)
            engine.sbLoadClick();
        else
            StartGame(2, 3);
        EXPECT_TRUE(state().InGame) << c.what;
        EXPECT_FALSE(fake.log.has("TestTable")) << c.what;
        EXPECT_FALSE(state().LandNow) << c.what;
        // The first tick must have moved the figure by one row: from 4 to 5 in the loaded game,
        // from -1 to 0 in the new one.
        EXPECT_EQ(state().FigY, c.load ? 5 : 0) << c.what;
        fake.dialogs.onLoadSave_ = nullptr;
        engine.sbInitClick();
    }
}

TEST_F(ControlTest, AGameSavedUnderAnOverhangResumesWithoutLosingLandedCells) {
    fake.dialogs.onLoadSave_ = [&] {
        engine.GlassInit();
        // The stored bar covers columns 2 to 5 of row 9 and so claims this cell too. If the first
        // tick erased the bar from row 9 as usual, the landed cell would be lost.
        Cell(3, 9) = 5; // a landed cell right above the lying bar
        state().FigNo = 1;
        state().FigTurn = 0;
        state().FigX = 2;
        state().FigY = 9; // stored one row up, where the bar overlaps the landed cell
        state().LoadedInterval = 990;
        state().GameLoaded = kTrue;
    };
    engine.sbLoadClick();
    EXPECT_TRUE(state().InGame);
    EXPECT_EQ(state().FigY, 10);
    EXPECT_EQ(Cell(3, 9), 5);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(Cell(c, 10), state().FigColor) << c;
    // Row 9 keeps the landed cell but no trace of the bar, which now lies wholly in row 10.
    EXPECT_EQ(Cell(2, 9), 0);
}

TEST_F(ControlTest, AFailedLoadLeavesTheRunningGameGoing) {
    StartGame(0, 0);
    const auto glass = state().Glass;
    // No load callback is set, so GameLoaded stays false when the dialog closes, and the engine
    // resumes the old game.
    engine.sbLoadClick();
    EXPECT_TRUE(state().InGame);
    EXPECT_FALSE(state().Paused);
    EXPECT_EQ(state().Glass, glass);
}

TEST_F(ControlTest, LosingTheFocusPausesARunningGameUntilItComesBack) {
    StartGame(0, 0);
    engine.AppDeactivate();
    EXPECT_TRUE(state().Paused);
    // Records that the pause came from losing the focus; AppActivate resumes the game only in that
    // case.
    EXPECT_TRUE(state().DeactPaused);
    EXPECT_TRUE(fake.view.visible_[Box::pbDeact]);
    fake.log.clear();
    engine.AppActivate();
    EXPECT_FALSE(state().Paused);
    EXPECT_FALSE(fake.view.visible_[Box::pbDeact]);
    EXPECT_TRUE(fake.log.has("mpMidi.Play"));
}

TEST_F(ControlTest, AGamePausedByThePlayerStaysPausedWhenTheFocusReturns) {
    StartGame(0, 0);
    engine.sbPauseClick();
    engine.AppDeactivate();
    // The game was already paused, so the engine does not claim the pause as its own. The overlay
    // still comes and goes with the focus.
    EXPECT_FALSE(state().DeactPaused);
    EXPECT_TRUE(fake.view.visible_[Box::pbDeact]);
    engine.AppActivate();
    EXPECT_TRUE(state().Paused);
    EXPECT_FALSE(fake.view.visible_[Box::pbDeact]);
}

TEST_F(ControlTest, FocusWithoutAGameOnlyShowsTheOverlay) {
    engine.AppDeactivate();
    engine.AppActivate();
    // Neither the timer nor the music is touched when there is no game to pause.
    EXPECT_EQ(fake.log.events(), (std::vector<std::string>{"Show pbDeact", "Hide pbDeact"}));
}

using SilentControlTest = SilentEngineTest;

TEST_F(SilentControlTest, PauseAndResumeWithoutSoundCallNoPlayer) {
    StartGame(0, 0);
    engine.sbPauseClick();
    engine.sbPauseClick();
    engine.AppDeactivate();
    engine.AppActivate();
    // The players' log entries start with mp, as in mpLine, mpBoom, mpDown and mpMidi, so one
    // count covers the rewinds, the stop and the restart.
    EXPECT_EQ(fake.log.count("mp"), 0);
}

} // namespace
} // namespace brikko::testing
