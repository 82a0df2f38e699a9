// The seven figures as the rules give them: every form in turning order, and each figure's colour.

#include <algorithm>
#include <vector>

#include "engine/engine_fixture.h"

namespace brikko::testing {
namespace {

using FiguresTest = EngineTest;

struct FigureCase {
    const char* name;
    int colour;                 // with "Colors" on and "Random color" off
    std::vector<FigForm> forms; // base form first, then each turn, cells in their stored order
};

const FigureCase kFigures[] = {
    {"square", 3, {{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}}},
    {"bar",
     7,
     {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, //
      {{{1, -2}, {1, -1}, {1, 0}, {1, 1}}}}},
    {"S",
     6,
     {{{{1, 0}, {2, 0}, {0, 1}, {1, 1}}}, //
      {{{0, -1}, {0, 0}, {1, 0}, {1, 1}}}}},
    {"Z",
     2,
     {{{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, //
      {{{1, -1}, {1, 0}, {0, 0}, {0, 1}}}}},
    {"T",
     1,
     {{{{1, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {0, 1}, {1, 2}}},
      {{{0, 1}, {1, 1}, {2, 1}, {1, 2}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 1}}}}},
    {"L",
     5,
     {{{{2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
      {{{0, 1}, {0, 2}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 2}}}}},
    {"J",
     4,
     {{{{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {1, 2}, {0, 2}}},
      {{{0, 1}, {1, 1}, {2, 1}, {2, 2}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 0}}}}},
};

// The occupied cells of the well as (column, row) pairs, column by column.
std::vector<std::pair<int, int>> Occupied(const GameEngine& engine, int colour) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 16; ++r) {
            const std::uint8_t cell = engine.State().Glass[GlassIndex(c, r)];
            if (cell != 0) {
                EXPECT_EQ(cell, colour) << c << "," << r;
                cells.emplace_back(c, r);
            }
        }
    return cells;
}

TEST_F(FiguresTest, EveryFigureTurnsThroughItsFormsInOrderInItsColour) {
    for (int figure = 0; figure < 7; ++figure) {
        const FigureCase& f = kFigures[figure];
        StartGame(0, figure);
        EXPECT_EQ(state().NextColor, f.colour) << f.name;
        StartGame(figure, 0);
        EXPECT_EQ(state().FigColor, f.colour) << f.name;

        ClearFigure();
        Place(figure, 0, 3, 6);
        for (std::size_t turn = 0; turn < f.forms.size(); ++turn) {
            EXPECT_EQ(state().FigCells, f.forms[turn]) << f.name << " turn " << turn;
            // The well holds the form where the origin stands.
            std::vector<std::pair<int, int>> expected;
            for (const FigCell cell : f.forms[turn])
                expected.emplace_back(3 + cell.dx, 6 + cell.dy);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Occupied(engine, f.colour), expected) << f.name << " turn " << turn;
            std::uint16_t up = 38;
            engine.FormKeyDown(up, 0);
        }
        if (figure != 0) { // the square's turn number plays no part and is not wrapped
            EXPECT_EQ(state().FigTurn, 0) << f.name << ": back to the base form";
        }
        EXPECT_EQ(state().FigCells, f.forms[0]) << f.name;
        engine.sbInitClick();
    }
}

} // namespace
} // namespace brikko::testing
