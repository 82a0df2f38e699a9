// The well and the falling figure: form selection, the placement test, drawing and erasing.

#include "engine/engine_fixture.h"

namespace brikko::testing {
namespace {

using WellTest = EngineTest;

// The turn and the form are expected separately because they can differ: the square keeps a turn
// of 5 but uses form 0.
struct FCopyCase {
    int figure, turn;
    int expectedTurn;
    int form; // index of the expected form in the figure's table
};

// FCopy reads FigNo and FigTurn, copies the matching cells to FigCells and writes a wrapped turn
// back. The bar has two forms, so turn 2 becomes 0; the T has four, so turn 3 stays.
TEST_F(WellTest, FCopySelectsTheFormAndWrapsPastTheLastTurn) {
    const FCopyCase cases[] = {
        {1, 1, 1, 1}, {1, 2, 0, 0}, {2, 1, 1, 1}, {3, 2, 0, 0}, {4, 3, 3, 3},
        {5, 4, 0, 0}, {6, 2, 2, 2}, {0, 1, 1, 0}, {0, 5, 5, 0}, {6, 0, 0, 0},
    };
    for (const FCopyCase& c : cases) {
        state().FigNo = static_cast<std::uint8_t>(c.figure);
        state().FigTurn = static_cast<std::int8_t>(c.turn);
        engine.FCopy();
        EXPECT_EQ(state().FigTurn, c.expectedTurn) << c.figure << "/" << c.turn;
        EXPECT_EQ(state().FigCells, FigureTable[c.figure][c.form]) << c.figure << "/" << c.turn;
    }
}

TEST_F(WellTest, EveryBaseFormFitsAtTheTopOfAnEmptyWellInEveryColumnItCanReach) {
    for (int figure = 0; figure < 7; ++figure) {
        state().FigNo = static_cast<std::uint8_t>(figure);
        state().FigTurn = 0;
        engine.FCopy();
        // A figure of width w fits from x = 0 to 8 - w, so the bar, 4 wide, fits up to x = 4. The
        // loop also tries one column outside each wall.
        const int width = FigureSize[figure].width;
        for (int x = -1; x <= 8; ++x)
            EXPECT_EQ(engine.TestPlace(x, 0), x >= 0 && x <= 8 - width) << figure << " at " << x;
    }
}

// A cell is held to the side walls only once it reaches row 0. IsPlayableState is stricter and
// refuses a bar above the well in column 8.
TEST_F(WellTest, CellsAboveTheWellAreNotTestedAgainstTheWalls) {
    state().FigNo = 1;
    state().FigTurn = 1; // upright bar: every cell in column x + 1, rows y - 2 to y + 1
    engine.FCopy();
    struct Case {
        int x, y;
        bool fits;
    } cases[] = {
        {-2, -2, true},                 // column -1, rows -4 to -1
        {-2, -1, false},                // its lowest cell reaches row 0 in column -1
        {7, -2, true},                  // column 8, above the well
        {7, -1, false},  {0, 14, true}, // lowest cell in row 15
        {0, 15, false},                 // lowest cell in row 16
    };
    for (const Case& c : cases) EXPECT_EQ(engine.TestPlace(c.x, c.y), c.fits) << c.x << "," << c.y;
}

TEST_F(WellTest, TestPlaceFailsOnAnOccupiedCellOnly) {
    // The turn need not be set, since the square has the same form at every turn.
    state().FigNo = 0;
    engine.FCopy();
    Cell(4, 9) = 3;
    // From (3, 8) the square's lower right cell hits the filled one, and from (4, 9) its upper
    // left cell does. The two places that fit lie directly beside and below it.
    EXPECT_FALSE(engine.TestPlace(3, 8));
    EXPECT_FALSE(engine.TestPlace(4, 9));
    EXPECT_TRUE(engine.TestPlace(5, 9));
    EXPECT_TRUE(engine.TestPlace(3, 10));
}

TEST_F(WellTest, InAnEmptyWellEveryPlaceInsideTheWallsFits) {
    for (int figure = 0; figure < 7; ++figure)
        for (int turn = 0; turn < FigureTurns[figure]; ++turn) {
            state().FigNo = static_cast<std::uint8_t>(figure);
            state().FigTurn = static_cast<std::int8_t>(turn);
            engine.FCopy();
            for (int x = -4; x <= 10; ++x)
                for (int y = -4; y <= 17; ++y) {
                    // Rows above 0 count as inside, so only the walls and the floor are tested.
                    // Places outside are not asserted, because cells above the well may pass the
                    // walls and still fit.
                    bool inside = true;
                    for (FigCell cell : state().FigCells) {
                        const int c = x + cell.dx, r = y + cell.dy;
                        inside = inside && c >= 0 && c <= 7 && r <= 15;
                    }
                    if (inside) {
                        EXPECT_TRUE(engine.TestPlace(x, y)) << figure << turn << x << y;
                    }
                }
        }
}

TEST_F(WellTest, FDrawWritesAndDrawsOnlyTheCellsInsideTheWell) {
    state().FigNo = 4; // T: (1,0) (0,1) (1,1) (2,1)
    state().FigTurn = 0;
    engine.FCopy();
    state().FigX = 2;
    state().FigY = -1;
    state().FigColor = 5;
    engine.FDraw();
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"DrawRect 36 1 5", "DrawRect 54 1 5", "DrawRect 72 1 5"}));
    int filled = 0;
    for (std::uint8_t cell : state().Glass) filled += cell != 0;
    // The T's top cell is in row -1 and must not be stored. As the well is indexed by column * 16
    // + row, writing it would hit 3 * 16 - 1 = 47, the bottom cell of column 2.
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(Cell(2, 0), 5);
    EXPECT_EQ(Cell(3, 0), 5);
    EXPECT_EQ(Cell(4, 0), 5);
}

TEST_F(WellTest, AnUprightBarAtTheTopShowsItsTwoLowerCells) {
    state().FigNo = 1;
    state().FigTurn = 1;
    engine.FCopy();
    state().FigX = 2;
    state().FigY = 0;
    state().FigColor = 7;
    engine.FDraw();
    // The bar stands in column 3, rows -2 to 1, so only rows 0 and 1 are drawn, at x = 3 * 18 =
    // 54.
    EXPECT_EQ(fake.log.events(), (std::vector<std::string>{"DrawRect 54 1 7", "DrawRect 54 19 7"}));
    fake.log.clear();
    // FErase works from the same position and form as FDraw, so neither may change between the two
    // calls, or other cells would be cleared.
    engine.FErase();
    EXPECT_EQ(fake.log.events(), (std::vector<std::string>{"EraseRect 54 1", "EraseRect 54 19"}));
    for (std::uint8_t cell : state().Glass) EXPECT_EQ(cell, 0);
}

// Only the stored cells change, so a caller that needs the screen to match must paint the field
// itself.
TEST_F(WellTest, GlassInitEmptiesTheWellWithoutDrawing) {
    state().Glass.fill(4);
    engine.GlassInit();
    for (std::uint8_t cell : state().Glass) EXPECT_EQ(cell, 0);
    EXPECT_TRUE(fake.log.events().empty());
}

} // namespace
} // namespace brikko::testing
