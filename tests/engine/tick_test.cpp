// The game tick: falling, landing, rows, scores, levels, the next figure and the end of a game.

#include "engine/engine_fixture.h"
#include "platform/io_error.h"

namespace brikko::testing {
namespace {

// Drives the engine one timer tick at a time on recording fakes and checks the game state, the
// well and the log of drawing and sound calls. A typical test calls Running, takes the starting
// square out with ClearFigure, lays out rows with FillRow and Cell, puts a figure with Place where
// the next tick must land it, then calls tBrikkoTimer. Running comes first because it starts a new
// game and clears the log. That one tick lands the figure, removes full rows, scores, may raise
// the level, and brings in the next figure or ends the game.
class TickTest : public EngineTest {
protected:
    // A running game at the given level with a square at the top; the log is empty.
    void Running(int levelIndex = 0) {
        // The index counts from 0 while state().Level counts from 1, so Running(2) plays level 3
        // and Running(8) level 9.
        StartGame(0, 0, levelIndex);
        fake.log.clear();
    }
};

TEST_F(TickTest, AFallingTickMovesTheFigureWithAtMostEightCellDrawings) {
    Running();
    ASSERT_EQ(state().FigY, 0);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().FigY, 1);
    // The old and new squares share the two cells of row 1, yet all four cells are erased and all
    // four drawn, which gives the limit of eight.
    EXPECT_EQ(fake.log.count("EraseRect"), 4);
    EXPECT_EQ(fake.log.count("DrawRect"), 4);
    EXPECT_EQ(fake.log.count("pbFieldPaint"), 0);
    EXPECT_EQ(fake.log.count("pb"), 0); // nor any panel
    EXPECT_EQ(Cell(3, 1), 3);
    EXPECT_EQ(Cell(3, 0), 0);
}

TEST_F(TickTest, FourRowsAtOnceGoAndTheRowsAboveMoveDownByFour) {
    Running();
    ClearFigure();
    // The list names the columns left empty, here column 0, which the upright bar then closes in
    // all four rows.
    for (int r = 12; r <= 15; ++r) FillRow(r, {0});
    Cell(3, 10) = 5;
    Cell(6, 11) = 2;
    Place(1, 1, -1, 14); // upright bar in column 0, rows 12 to 15
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Lines, 4);
    EXPECT_EQ(state().LevelLines, 4);
    // At level 1 a row earns 4 * 1 + 86 = 90 and the landing 4 * 1 + 6 = 10, so four rows at once
    // earn 370 with no extra for the number.
    EXPECT_EQ(state().Score, 4 * 90 + 10);
    EXPECT_EQ(Cell(3, 14), 5);
    EXPECT_EQ(Cell(6, 15), 2);
    int filled = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 2; r < 16; ++r) filled += Cell(c, r) != 0;
    EXPECT_EQ(filled, 2); // below the new figure only the two moved cells remain
    EXPECT_TRUE(fake.log.has("mpLine.Play"));
    EXPECT_FALSE(fake.log.has("mpBoom.Play"));
}

// The removed rows are not adjacent, so each remaining row must drop by the number of removed rows
// beneath it: row 14 has one and ends in row 15, row 12 has two and ends in row 14. Moving
// everything by a single distance would fail here.
TEST_F(TickTest, RowsThirteenAndFifteenGoAndRowFourteenEndsInRowFifteen) {
    Running();
    ClearFigure();
    FillRow(13, {0});
    FillRow(15, {0});
    Cell(2, 14) = 4;
    Cell(3, 14) = 4;
    Place(1, 1, -1, 14); // column 0, rows 12 to 15
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Lines, 2);
    EXPECT_EQ(Cell(0, 15), 3);
    EXPECT_EQ(Cell(2, 15), 4);
    EXPECT_EQ(Cell(3, 15), 4);
    EXPECT_EQ(Cell(1, 15), 0);
    EXPECT_EQ(Cell(0, 14), 3); // the top of the bar, two rows lower
    EXPECT_EQ(Cell(0, 13), 0);
}

struct ScoreCase {
    bool preview;
    bool completesRow;
    int expected;
};

TEST_F(TickTest, ScoresAtLevelThreeWithAndWithoutThePreview) {
    // At level 3 with the preview a landing earns 4 * 3 + 6 = 18 and a row 4 * 3 + 86 = 98. Hiding
    // the preview adds 6 to each, giving 24 and 104.
    const ScoreCase cases[] = {
        {true, false, 18}, {true, true, 98 + 18}, {false, false, 24}, {false, true, 104 + 24}};
    for (const ScoreCase& c : cases) {
        fake.options.checked_[Option::cbNext] = c.preview;
        Running(2);
        ClearFigure();
        if (c.completesRow) FillRow(15, {0, 1});
        Place(0, 0, 0, 14);
        engine.tBrikkoTimer();
        EXPECT_EQ(state().Score, c.expected) << c.preview << c.completesRow;
        EXPECT_EQ(state().NextHidden, c.preview ? 0 : 1);
    }
}

TEST_F(TickTest, EmptyingTheWellEarnsTheBonus) {
    Running();
    ClearFigure();
    // Columns 0 to 3 stay open for the lying bar, which fills them exactly and leaves no cell
    // behind once the row goes.
    FillRow(15, {0, 1, 2, 3});
    Place(1, 0, 0, 15);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Score, 90 + 2321 + 10);

    // In super mode the amounts are different: 3421 for the row, 8765 for the empty well and 1321
    // for the landing.
    state().SuperMode = kTrue;
    // The first landing brought in another figure, whose cells at the top would otherwise keep the
    // well from being empty.
    ClearFigure();
    state().Score = 0;
    FillRow(15, {4, 5, 6, 7});
    Place(1, 0, 4, 15);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Score, 3421 + 8765 + 1321);
}

// The stray cell ends at index 7 * 16 + 15 = 127. An emptiness check that ended one cell early
// would add the bonus of 2321.
TEST_F(TickTest, ALeftOverCellInTheLastColumnsBottomRowIsNoEmptyWell) {
    Running();
    ClearFigure();
    FillRow(15, {0, 1, 2, 3});
    Cell(7, 14) = 2; // falls into row 15, the last cell of the well, when row 15 goes
    Place(1, 0, 0, 15);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Lines, 1);
    EXPECT_EQ(Cell(7, 15), 2);
    EXPECT_EQ(state().Score, 90 + 10); // the row and the landing, no bonus
}

// The level rises only when LevelLines passes 20: 19 + 1 = 20 stays at level 1, while 20 + 1 = 21
// gives level 2, a counter of 0 and an interval 165 ms shorter.
TEST_F(TickTest, TheLevelRisesWithTheTwentyFirstRowNotTheTwentieth) {
    struct Case {
        int levelLinesBefore;
        int level, levelLines, interval;
    } cases[] = {{19, 1, 20, 1485}, {20, 2, 0, 1320}};
    for (const Case& c : cases) {
        Running();
        state().LevelLines = c.levelLinesBefore;
        ClearFigure();
        FillRow(15, {0, 1});
        Place(0, 0, 0, 14); // completes one row
        engine.tBrikkoTimer();
        EXPECT_EQ(state().Level, c.level) << c.levelLinesBefore;
        EXPECT_EQ(state().LevelLines, c.levelLines) << c.levelLinesBefore;
        EXPECT_EQ(fake.tBrikko.interval_, c.interval) << c.levelLinesBefore;
    }
}

// 19 + 3 = 22 is one row more than the rise needs. That extra row is not carried over to level 2.
TEST_F(TickTest, TheLevelRisesAfterTheTwentyFirstRowAndCountsAfreshFromZero) {
    Running();
    state().LevelLines = 19;
    ClearFigure();
    for (int r = 13; r <= 15; ++r) FillRow(r, {0});
    Place(1, 1, -1, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Level, 2);
    EXPECT_EQ(state().LevelLines, 0);
    EXPECT_EQ(state().Score, 3 * 90 + 10); // scored at the level before the rise
    EXPECT_EQ(fake.tBrikko.interval_, 1320);
    // The level panel is painted after the score and lines panels, so it is the last of the three
    // in the log.
    EXPECT_EQ(fake.log.only({"pbScore", "pbLines", "pbLevel"}).back(), "pbLevelPaint");
}

TEST_F(TickTest, PassingToLevelTenWithSuperLevelOnHalvesTheScore) {
    fake.options.checked_[Option::cbSuper] = true;
    Running(8);
    state().LevelLines = 20;
    // Leaves room for the row (122) and the landing (42) at level 9, which bring the score to
    // 12345. Halving comes after both and drops the remainder: 12345 / 2 = 6172.
    state().Score = 12345 - (4 * 9 + 86) - (4 * 9 + 6);
    ClearFigure();
    FillRow(15, {0, 1});
    Place(0, 0, 0, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Level, 10);
    EXPECT_TRUE(state().SuperMode);
    EXPECT_EQ(state().Score, 6172);
    EXPECT_EQ(fake.tBrikko.interval_, 55);

    ClearFigure();
    state().Score = 0;
    FillRow(15, {2, 3}); // the square from before lies in row 15, columns 0 and 1
    Place(0, 0, 2, 14);
    engine.tBrikkoTimer();
    // The upper half of the new square drops into row 15, so the well is not empty and no bonus is
    // added to the super mode amounts.
    EXPECT_EQ(state().Score, 3421 + 1321);
    EXPECT_EQ(fake.tBrikko.interval_, 55);
}

TEST_F(TickTest, WithoutSuperLevelLevelTenPlaysAtTheFastestNormalSpeed) {
    Running(8);
    state().LevelLines = 20;
    ClearFigure();
    FillRow(15, {0, 1});
    Place(0, 0, 0, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Level, 10);
    EXPECT_FALSE(state().SuperMode);
    EXPECT_EQ(fake.tBrikko.interval_, 55);
    const std::int32_t before = state().Score;
    ClearFigure();
    // Columns 4 and 5 complete no row, so the difference in score is the landing alone, by the
    // normal rule: 4 * 10 + 6 = 46.
    Place(0, 0, 4, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Score - before, 4 * 10 + 6);
}

// Super mode comes from the step from level 9 to 10, not from being at level 10 or above. This
// game starts at 10 and steps to 11, so the option has no effect.
TEST_F(TickTest, AGameStartedAtLevelTenRunsAtFiftyFiveAndNeverTurnsSuper) {
    fake.options.checked_[Option::cbSuper] = true;
    Running(9);
    EXPECT_EQ(fake.tBrikko.interval_, 55);
    state().LevelLines = 20;
    ClearFigure();
    FillRow(15, {0, 1});
    Place(0, 0, 0, 14);
    engine.tBrikkoTimer();
    EXPECT_EQ(state().Level, 11);
    EXPECT_FALSE(state().SuperMode);
}

TEST_F(TickTest, IntervalRuleByLevel) {
    // Each level up to 9 takes 165 ms off 1485: level 4 gives 1485 - 3 * 165 = 990 and level 9
    // gives 165. Level 10 would reach 0 by that rule, so from there the interval stays at 55.
    const std::pair<int, int> cases[] = {{1, 1485}, {4, 990}, {9, 165}, {10, 55}, {25, 55}};
    for (auto [level, interval] : cases) {
        state().Level = level;
        engine.IntervalRule();
        EXPECT_EQ(fake.tBrikko.interval_, interval) << level;
    }
    // Level 1 alone would give 1485, so the 55 below can come only from SuperMode.
    state().Level = 1;
    state().SuperMode = kTrue;
    engine.IntervalRule();
    EXPECT_EQ(fake.tBrikko.interval_, 55);
}

TEST_F(TickTest, AFigureThatDoesNotFitAtColumnTwoIsTriedAtColumnThree) {
    for (int figure = 2; figure <= 6; ++figure) {
        Running();
        ClearFigure();
        // Both rows of column 2 are blocked because a figure may touch its left column in only one
        // of them; the T does so only in its lower row.
        Cell(2, 0) = 1;
        Cell(2, 1) = 1;
        Place(0, 0, 6, 14);
        state().NextFigNo = static_cast<std::uint8_t>(figure);
        engine.tBrikkoTimer();
        EXPECT_TRUE(state().InGame) << figure;
        EXPECT_EQ(state().FigNo, figure);
        EXPECT_EQ(state().FigX, 3) << figure;
        EXPECT_EQ(state().FigY, 0);
    }
}

// Each block is a column and row pair, filled before the landing to obstruct the figure that
// enters next.
struct GameOverCase {
    int figure;
    std::vector<std::pair<int, int>> blocks;
};

TEST_F(TickTest, AFigureThatFindsNoRoomEndsTheGame) {
    // The S and J need blocks for two tries: from column 2 they span columns 2 to 4 and from
    // column 3 columns 3 to 5, so columns 2 and 5 are both obstructed.
    const GameOverCase cases[] = {
        {0, {{3, 0}}},                         // the square is not tried further right
        {1, {{2, 0}}},                         // nor the bar
        {2, {{2, 0}, {2, 1}, {5, 0}, {5, 1}}}, // S: neither column 2 nor 3
        {6, {{2, 0}, {2, 1}, {5, 0}, {5, 1}}}, // J
    };
    for (const GameOverCase& c : cases) {
        Running(2);
        state().Score = 500;
        state().Lines = 7;
        ClearFigure();
        for (auto [col, row] : c.blocks) Cell(col, row) = 1;
        // Copied after the blocks are in but before the square is placed, so the square's landed
        // cells can be added by hand for the final comparison.
        const auto glass = state().Glass;
        Place(0, 0, 6, 14);
        state().NextFigNo = static_cast<std::uint8_t>(c.figure);
        // -1 is no real score, line count or level, so a callback that never ran would show up in
        // the checks.
        std::int32_t seenScore = -1, seenLines = -1, seenLevel = -1;
        bool timerStopped = false, ended = false;
        // Score and Level are back at 0 by the time the tick returns, so the values the record
        // table gets to see must be captured while it is being called.
        fake.dialogs.onTestTable_ = [&] {
            seenScore = state().Score;
            seenLines = state().Lines;
            seenLevel = state().Level;
            timerStopped = !fake.tBrikko.enabled_;
            ended = !state().InGame;
        };
        fake.log.clear();
        engine.tBrikkoTimer();
        EXPECT_EQ(seenScore, 500) << c.figure; // no landing score
        EXPECT_EQ(seenLines, 7);
        EXPECT_EQ(seenLevel, 3);
        EXPECT_TRUE(timerStopped);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(state().InGame);
        EXPECT_EQ(state().Level, 0);
        EXPECT_EQ(state().Score, 0);
        EXPECT_FALSE(fake.view.visible_[Box::pbNext]);
        EXPECT_FALSE(fake.view.visible_[Box::pbField]);
        // After the record table nothing is drawn and the music is not looked at.
        const auto& events = fake.log.events();
        const auto table = std::find(events.begin(), events.end(), "TestTable");
        ASSERT_NE(table, events.end());
        for (auto it = table; it != events.end(); ++it) {
            // rfind with position 0 matches only at the start of the event, so a DrawRect with any
            // arguments is caught.
            EXPECT_NE(it->rfind("DrawRect", 0), 0u) << *it;
            EXPECT_NE(*it, "pbNextPaint");
        }
        EXPECT_EQ(fake.log.count("mpMidi"), 0);
        // The callback holds references to locals of this pass and must be removed before they go
        // out of scope.
        fake.dialogs.onTestTable_ = nullptr;
        // The well keeps the landed square and the blocks.
        auto expected = glass;
        expected[6 * 16 + 14] = expected[6 * 16 + 15] = expected[7 * 16 + 14] =
            expected[7 * 16 + 15] = 3;
        EXPECT_EQ(state().Glass, expected);
    }
}

TEST_F(TickTest, AGameOverWhoseTableCannotBeWrittenStillResetsTheWindow) {
    Running(2);
    state().Score = 500;
    ClearFigure();
    Cell(3, 0) = 1; // the next square finds no room
    Place(0, 0, 6, 14);
    state().NextFigNo = 0;
    // The exception leaves from the record table step. The checks after the tick therefore show
    // that the score, level, buttons and boxes are reset even when that step does not return
    // normally.
    fake.dialogs.onTestTable_ = [] { throw IoError(IoFault::DiskWriteError); };

    // The error goes on to the handler that reports it.
    EXPECT_THROW(engine.tBrikkoTimer(), IoError);

    EXPECT_FALSE(state().InGame);
    EXPECT_FALSE(fake.tBrikko.enabled_);
    EXPECT_FALSE(fake.view.enabled_[Button::sbPause]);
    EXPECT_FALSE(fake.view.enabled_[Button::sbSave]);
    EXPECT_EQ(state().Level, 0);
    EXPECT_EQ(state().Score, 0);
    EXPECT_FALSE(fake.view.visible_[Box::pbNext]);
    EXPECT_FALSE(fake.view.visible_[Box::pbField]);
    fake.dialogs.onTestTable_ = nullptr;
}

TEST_F(TickTest, TheLandingThatEndsTheGameScoresItsRowsButRaisesNoLevel) {
    Running(2);
    // One more row makes 21, which would raise the level in a game that goes on. Here the level
    // stays 3, both for the record table and for the row's score.
    state().LevelLines = 20;
    ClearFigure();
    FillRow(15, {6, 7});
    // When row 15 goes, this cell drops to row 1, which is still among the square's cells at
    // column 3.
    Cell(3, 0) = 1; // the next square finds no room
    Place(0, 0, 6, 14);
    state().NextFigNo = 0;
    std::int32_t seenScore = -1, seenLevel = -1, seenLines = -1;
    fake.dialogs.onTestTable_ = [&] {
        seenScore = state().Score;
        seenLevel = state().Level;
        seenLines = state().Lines;
    };
    engine.tBrikkoTimer();
    EXPECT_EQ(seenScore, 4 * 3 + 86); // the row, at level 3, and no landing score
    EXPECT_EQ(seenLines, 1);
    EXPECT_EQ(seenLevel, 3);
    EXPECT_FALSE(state().InGame);
}

TEST_F(TickTest, LandNowLandsTheFigureInMidAir) {
    Running();
    ClearFigure();
    Place(0, 0, 3, 5);
    // The square covers rows 5 and 6 with row 7 free beneath it, so without the flag this tick
    // would only move it down. The landing uses the flag up.
    state().LandNow = kTrue;
    engine.tBrikkoTimer();
    EXPECT_FALSE(state().LandNow);
    EXPECT_EQ(Cell(3, 5), 3);
    EXPECT_EQ(Cell(4, 6), 3);
    EXPECT_EQ(Cell(3, 7), 0);
    EXPECT_EQ(state().FigY, 0); // the next figure is in
    EXPECT_TRUE(fake.log.has("mpDown.Rewind"));
    EXPECT_TRUE(fake.log.has("mpBoom.Play"));
}

TEST_F(TickTest, ADropFromRowZeroToRowFourteenEarnsFourteenPoints) {
    for (bool whileKeyPressed : {false, true}) {
        fake.options.checked_[Option::cbDownKey] = whileKeyPressed;
        Running();
        engine.Drop();
        ASSERT_EQ(fake.tBrikko.interval_, 30);
        int ticks = 0;
        while (state().Dropping) {
            engine.tBrikkoTimer();
            ++ticks;
        }
        // Fourteen ticks move the square from row 0 to row 14 and the fifteenth lands it. The
        // fourteen rows earn a point each only when the drop does not depend on a held key; the
        // landing's 10 come either way.
        EXPECT_EQ(ticks, 15);
        EXPECT_EQ(state().Score, (whileKeyPressed ? 0 : 14) + 10) << whileKeyPressed;
        EXPECT_EQ(fake.tBrikko.interval_, 1485);
        EXPECT_EQ(Cell(3, 15), 3);
    }
}

TEST_F(TickTest, ALandingRepaintsTheWellTheNextBoxAndThePanels) {
    Running();
    ClearFigure();
    Place(0, 0, 0, 14);
    state().NextFigNo = 4;
    state().NextColor = 1;
    // Supplies the engine's next random number, which becomes the number of the figure after the
    // coming one.
    fake.random.script_ = {2};
    engine.tBrikkoTimer();
    // A cell is drawn at x = 18 * column and y = 18 * row + 1, so column 0, row 14 gives 0 and 18
    // * 14 + 1 = 253.
    EXPECT_EQ(fake.log
                  .only({"pbFieldPaint", "pbNextPaint", "pbScore", "pbLines", "pbLevel", "mpDown",
                         "mpBoom", "DrawRect"})
                  .front(),
              "DrawRect 0 253 3"); // the figure is written back first
    EXPECT_EQ(fake.log.only({"pbFieldPaint", "pbNextPaint", "pbScore", "pbLines", "pbLevel"}),
              (std::vector<std::string>{"pbFieldPaint", "pbNextPaint", "pbScorePaint",
                                        "pbLinesPaint", "pbLevelPaint"}));
    // The previewed figure and colour become the falling ones, and only then is a new preview
    // chosen.
    EXPECT_EQ(state().FigNo, 4);
    EXPECT_EQ(state().FigColor, 1);
    EXPECT_EQ(state().NextFigNo, 2);
    EXPECT_EQ(state().NextColor, FigureColors[2]);
    EXPECT_EQ(state().FigX, 2);
}

TEST_F(TickTest, TheNextColourFollowsTheColourOptions) {
    struct Case {
        bool colors, random;
        int expected;
    } cases[] = {{false, true, 7}, {true, true, 5}, {true, false, FigureColors[6]}};
    for (const Case& c : cases) {
        Running();
        fake.options.checked_[Option::cbColors] = c.colors;
        fake.options.checked_[Option::cbRndColor] = c.random;
        ClearFigure();
        Place(0, 0, 0, 14);
        // The 6 picks the figure. The 4 is used only for a random colour and gives 4 + 1 = 5,
        // which avoids 0, the value of an empty cell. With colours off the result is 7 even if
        // random colours are on.
        fake.random.script_ = {6, 4};
        engine.tBrikkoTimer();
        EXPECT_EQ(state().NextColor, c.expected) << c.colors << c.random;
    }
}

TEST_F(TickTest, TheMusicRestartsAtTheEndOfATickOnlyWhenItHasEnded) {
    Running();
    fake.mpMidi.position_ = 400;
    engine.tBrikkoTimer();
    EXPECT_EQ(fake.log.only({"mpMidi"}),
              (std::vector<std::string>{"mpMidi.Position", "mpMidi.Length"}));
    fake.log.clear();
    // A position equal to the length counts as ended. The player is rewound before it is played
    // again, and this is the last thing the tick does.
    fake.mpMidi.position_ = fake.mpMidi.length_;
    engine.tBrikkoTimer();
    EXPECT_EQ(fake.log.only({"mpMidi"}),
              (std::vector<std::string>{"mpMidi.Position", "mpMidi.Length", "mpMidi.Rewind",
                                        "mpMidi.Play"}));
    EXPECT_EQ(fake.log.events().back(), "mpMidi.Play");
    fake.log.clear();
    // With the music off the tick does not even ask the player for its position.
    state().MusicOn = kFalse;
    engine.tBrikkoTimer();
    EXPECT_EQ(fake.log.count("mpMidi"), 0);
}

// A completed row replaces the boom with the line sound. Rewinding mpDown does not depend on the
// effects setting, so it is expected in all three cases.
TEST_F(TickTest, TheSoundsOfALanding) {
    struct Case {
        bool effects, row;
        std::vector<std::string> expected;
    } cases[] = {
        {true, false, {"mpDown.Rewind", "mpBoom.Play"}},
        {true, true, {"mpDown.Rewind", "mpLine.Play"}},
        {false, true, {"mpDown.Rewind"}},
    };
    for (const Case& c : cases) {
        Running();
        state().EffectsOn = ToFlag(c.effects);
        ClearFigure();
        if (c.row) FillRow(15, {0, 1});
        Place(0, 0, 0, 14);
        fake.log.clear();
        engine.tBrikkoTimer();
        EXPECT_EQ(fake.log.only({"mpDown", "mpBoom", "mpLine"}), c.expected);
    }
}

using SilentTickTest = SilentEngineTest;

TEST_F(SilentTickTest, WithoutASoundDriverATickTouchesNoPlayer) {
    // No figure is moved sideways, so they pile up until one finds no room. The loop thus covers
    // falling, landing and the end of a game without a player call.
    StartGame(0, 0);
    engine.Drop();
    while (state().InGame) engine.tBrikkoTimer();
    EXPECT_EQ(fake.log.count("mp"), 0);
}

} // namespace
} // namespace brikko::testing
