/*
 * Checks the rules of the ten-place table in memory: which place a score earns, how a result is
 * inserted, how the lower places are emptied and how two tables are merged. tableOf builds tables
 * whose names record each holder's score and first place, so a later check can tell which record
 * ended up where. The level field of place 1 carries the file marker, and several tests follow
 * that value as records move.
 */
#include "records/top_rules.h"

#include "record_printers.h"

#include <gtest/gtest.h>

namespace brikko {
namespace {

// A table from its scores, each holder named by prefix, score and place ("x400@1"); zero scores
// are empty places.
TopTable tableOf(std::initializer_list<std::int32_t> scores, const std::string& prefix = "") {
    // Places beyond the list stay as emptyTopTable made them. The list may hold at most ten
    // scores.
    TopTable table = emptyTopTable();
    std::size_t i = 0;
    for (std::int32_t s : scores) {
        ++i;
        // A zero is skipped but still uses up its place: {500, 0, 300} puts "300@3" in the third
        // place and leaves the second empty.
        if (s != 0)
            table[i - 1] =
                TopRecord{prefix + std::to_string(s) + "@" + std::to_string(i), s, s / 10, 3};
    }
    // Has to follow the loop, which gives place 1 the level 3.
    table[0].level = kFileMarker;
    return table;
}

std::vector<std::int32_t> scoresOf(const TopTable& table) {
    std::vector<std::int32_t> scores;
    for (const TopRecord& r : table) scores.push_back(r.score);
    return scores;
}

TEST(ResultPlace, FirstPlaceWithAStrictlyLowerScore) {
    const TopTable table = tableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, -5});
    // Places run from 1 to 10, and 0 means the score earns none. A tie goes below the holder: 700
    // equals place 3, and the first lower score is 600, so it gets place 4, as 650 does. -5 only
    // equals the last score and gets 0.
    struct Case {
        std::int32_t score;
        int place;
    } cases[] = {{901, 1},  {900, 2}, {700, 4}, {650, 4}, {101, 9},
                 {100, 10}, {-4, 10}, {-5, 0},  {-9, 0}};
    for (const Case& c : cases) EXPECT_EQ(resultPlace(table, c.score), c.place) << c.score;
    // Empty places count as a score of 0, so 0 beats nothing while 1 takes the first place.
    EXPECT_EQ(resultPlace(emptyTopTable(), 0), 0);
    EXPECT_EQ(resultPlace(emptyTopTable(), 1), 1);
}

TEST(EnterResult, PlaceOneCarriesTheMarkerDownAndKeepsNoLevel) {
    TopTable table = tableOf({500, 400, 300});
    // The level 7 is dropped, because place 1 keeps the marker in that field. The old first record
    // moves down whole and takes its own marker along to place 2.
    enterResult(table, 1, "Eve", 600, 55, 7);
    EXPECT_EQ(table[0], (TopRecord{"Eve", 600, 55, kFileMarker}));
    EXPECT_EQ(table[1], (TopRecord{"500@1", 500, 50, kFileMarker}));
    EXPECT_EQ(table[2].name, "400@2");
    EXPECT_EQ(table[3].name, "300@3");
    EXPECT_EQ(table[4], emptyPlace());
}

TEST(EnterResult, PlaceTenReplacesOnlyTheLastAndTheNameIsCut) {
    TopTable table = tableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    const TopTable before = table;
    // The 25 letters are cut to 20, ending in "t". The level 2 is kept here, since the place is
    // not the first.
    enterResult(table, 10, "abcdefghijklmnopqrstuvwxy", 60, 4, 2);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(table[i], before[i]);
    EXPECT_EQ(table[9], (TopRecord{"abcdefghijklmnopqrst", 60, 4, 2}));
}

TEST(ClearLowerPlaces, EmptiesFourToTenAndKeepsTheTop) {
    TopTable table = tableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    // Plants a wrong marker, so the right one checked below can only come from clearLowerPlaces.
    table[0].level = 5;
    clearLowerPlaces(table);
    EXPECT_EQ(table[0], (TopRecord{"900@1", 900, 90, kFileMarker}));
    EXPECT_EQ(table[2].name, "700@3");
    for (std::size_t i = 3; i < 10; ++i) EXPECT_EQ(table[i], emptyPlace()) << i;
}

TEST(MergeTables, WithItselfKeepsDistinctScoresAndFillsFromTheFirstEmptyPlace) {
    const TopTable own = tableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    EXPECT_EQ(mergeTables(own, own), own);

    // Two equal scores count once; the freed bottom place takes the first empty place.
    const TopTable withTie = tableOf({900, 800, 800, 600});
    // The 800 at place 2 is kept and the one at place 3 dropped, so 600 moves up to the third
    // place and the rest are filled with the empty record of place 5.
    const TopTable merged = mergeTables(withTie, withTie);
    EXPECT_EQ(scoresOf(merged), (std::vector<std::int32_t>{900, 800, 600, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(merged[1].name, "800@2");
    for (std::size_t i = 3; i < 10; ++i) EXPECT_EQ(merged[i], withTie[4]);
}

TEST(MergeTables, OwnHolderWinsAnEqualScoreOverTheOtherTable) {
    const TopTable own = tableOf({500, 300});
    const TopTable other = tableOf({400, 300}, "x");
    const TopTable merged = mergeTables(own, other);
    EXPECT_EQ(scoresOf(merged), (std::vector<std::int32_t>{500, 400, 300, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(merged[0], (TopRecord{"500@1", 500, 50, kFileMarker}));
    // The record is copied whole, so the marker 1998 from the other table's first place stays in
    // its level field.
    EXPECT_EQ(merged[1], (TopRecord{"x400@1", 400, 40, 1998}));
    EXPECT_EQ(merged[2].name, "300@2");
    for (std::size_t i = 3; i < 10; ++i) EXPECT_EQ(merged[i], emptyPlace()) << i;
}

TEST(MergeTables, FewerThanTenScoresAndNoZeroRepeatTheLastChoicePositive) {
    // The two tables share five distinct scores, 500 to 100. With no zero to go on to, the choice
    // at place 5, "100@8", is repeated down to place 10.
    const TopTable own = tableOf({500, 400, 400, 300, 300, 200, 200, 100, 100, 100});
    const TopTable other = tableOf({500, 500, 400, 300, 200, 200, 100, 100, 100, 100}, "x");
    const TopTable merged = mergeTables(own, other);
    EXPECT_EQ(scoresOf(merged),
              (std::vector<std::int32_t>{500, 400, 300, 200, 100, 100, 100, 100, 100, 100}));
    // For i from 1 to 4 the index 2 * i - 1 is 1, 3, 5 and 7, the first own holders of 400, 300,
    // 200 and 100.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(merged[i].name, own[i == 0 ? 0 : 2 * i - 1].name);
    for (std::size_t i = 4; i < 10; ++i) EXPECT_EQ(merged[i], own[7]) << i;
}

TEST(MergeTables, PlaceOneGetsTheMarkerWhateverTheOwnTableHeld) {
    TopTable own = tableOf({700});
    own[0].level = 5;
    const TopTable merged = mergeTables(own, tableOf({600}));
    EXPECT_EQ(merged[0], (TopRecord{"700@1", 700, 70, kFileMarker}));
}

TEST(MergeTables, TwoEmptyTablesGiveTenCopiesOfOwnFirstRecord) {
    // 0 is the one score there is, so the first record is chosen for each place and its marker is
    // repeated with it.
    const TopTable merged = mergeTables(emptyTopTable(), emptyTopTable());
    for (const TopRecord& r : merged) EXPECT_EQ(r, (TopRecord{"<empty>", 0, 0, kFileMarker}));
}

TEST(MergeTables, ExtremeScoresDoNotOverflow) {
    TopTable lowest = emptyTopTable();
    // No score is lower than INT32_MIN, so a search that steps below the last choice must not wrap
    // round to a large positive number.
    for (TopRecord& r : lowest) r.score = INT32_MIN;
    for (const TopRecord& r : mergeTables(lowest, lowest)) EXPECT_EQ(r.score, INT32_MIN);

    TopTable own = emptyTopTable();
    // The highest score sits at place 2, below a 0, so the merge has to go by score and not by
    // position. The next choice is the first of the zeros, own[0].
    own[1].score = INT32_MAX;
    const TopTable merged = mergeTables(own, own);
    EXPECT_EQ(merged[0].score, INT32_MAX);
    EXPECT_EQ(merged[1], own[0]);
}

} // namespace
} // namespace brikko
