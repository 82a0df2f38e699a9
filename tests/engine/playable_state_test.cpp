// The check of a restored game before it is played.

#include <gtest/gtest.h>

#include "engine/playable_state.h"

namespace brikko {
namespace {

// Feeds IsPlayableState a well, a figure with its turn and position, the next figure and a timer
// interval, and compares its answer with the expected one. One test varies the figure and timer
// over an empty well; the other keeps those valid and varies a single well cell, so only that cell
// can change the answer.
struct Case {
    const char* what;
    std::int32_t figNo, figTurn, figX, figY, nextFigNo, interval;
    bool playable;
};

TEST(PlayableStateTest, RestoredStates) {
    // Columns count even for cells above the well: the upright bar at x 7 lies in column 8 and is
    // refused at row -3. INT32_MAX as a row would overflow if a cell offset were added to it in 32
    // bits.
    const Case cases[] = {
        {"a square at the top", 0, 0, 3, -1, 2, 1485, true},
        {"a square turned many times", 0, 57, 3, 4, 2, 1485, true},
        {"an upright bar partly above the well", 1, 1, 6, 0, 0, 55, true},
        {"a figure far above the well", 4, 3, 2, -40, 0, 30, true},
        {"the fastest and slowest timer", 5, 2, 5, 13, 6, 1, true},
        {"a ten-second timer", 5, 2, 5, 13, 6, 10000, true},
        {"figure 7", 7, 0, 3, 0, 0, 1485, false},
        {"a negative figure", -1, 0, 3, 0, 0, 1485, false},
        {"next figure 7", 0, 0, 3, 0, 7, 1485, false},
        {"a second turn for the bar", 1, 2, 3, 0, 0, 1485, false},
        {"a negative turn", 4, -1, 3, 0, 0, 1485, false},
        {"a fifth turn for the T", 4, 4, 3, 0, 0, 1485, false},
        {"a lying bar beyond the right wall", 1, 0, 5, 3, 0, 1485, false},
        {"a cell left of the well", 2, 0, -1, 3, 0, 1485, false},
        {"a cell below the well", 0, 0, 3, 15, 0, 1485, false},
        {"an upright bar with cells above the well beyond the wall", 1, 1, 7, -3, 0, 1485, false},
        {"a timer of 0 ms", 0, 0, 3, 0, 0, 0, false},
        {"a timer beyond ten seconds", 0, 0, 3, 0, 0, 10001, false},
        {"a row far beyond any range", 0, 0, 3, INT32_MAX, 0, 1485, false},
        {"a row far above", 1, 1, 3, INT32_MIN, 0, 1485, true},
    };
    const std::array<std::uint8_t, 128> glass{};
    for (const Case& c : cases)
        EXPECT_EQ(
            IsPlayableState(glass, c.figNo, c.figTurn, c.figX, c.figY, c.nextFigNo, c.interval),
            c.playable)
            << c.what;
}

TEST(PlayableStateTest, EveryWellCellMustBeAColourIndex) {
    std::array<std::uint8_t, 128> glass{};
    // Index 127 is column 7, row 15, the last cell, so a scan that stops short would miss the 8.
    glass[127] = 7;
    EXPECT_TRUE(IsPlayableState(glass, 0, 0, 3, 0, 0, 1485));
    glass[127] = 8;
    EXPECT_FALSE(IsPlayableState(glass, 0, 0, 3, 0, 0, 1485));
}

} // namespace
} // namespace brikko
