#pragma once
// The rules that change the record table: a new result, Clear, and the Association merge of two
// tables. Pure functions on TopTable; the files and dialogs are the caller's.

#include "records/top_file.h"

#include <string_view>

namespace brikko {

// The place (1 to 10) a result of `score` takes: the first place whose score is strictly lower.
// 0 when it is not higher than any stored score.
int resultPlace(const TopTable& table, std::int32_t score);

// Puts the result at `place` (1 to 10): the records from there down move one place, the last
// drops out. The name is cut to 20 bytes; at place 1 the level field holds the marker instead.
void enterResult(TopTable& table, int place, std::string_view name, std::int32_t score,
                 std::int32_t lines, std::int32_t level);

// Places 4 to 10 become empty places; record 1 gets the marker.
void clearLowerPlaces(TopTable& table);

// Merges two tables into the ten best places. The twenty candidates are the own records then
// the other's, in file order. Each place takes the highest score, the lowest candidate on ties,
// and every candidate with that score is then marked taken by negating it, so an equal score
// counts once. Once the positive scores are used up, the first candidate with score 0 fills
// the rest, or, with none, the last choice repeats. Records keep their scores as read; place 1
// carries the marker.
TopTable mergeTables(const TopTable& own, const TopTable& other);

} // namespace brikko
