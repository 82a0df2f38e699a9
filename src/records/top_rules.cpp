/*
 * Changes the record table in memory. A new result goes through resultPlace and then enterResult;
 * clearing and merging stand alone. Places count from 1 in the interface and from 0 in the array.
 */
#include "records/top_rules.h"

#include <cstdint>

namespace brikko {

int resultPlace(const TopTable& table, std::int32_t score) {
    // With scores 500, 300, 300, 100 a result of 300 gets place 4: equal scores keep the earlier
    // record ahead.
    for (std::size_t place = 0; place < kTopPlaces; ++place)
        if (table[place].score < score) return int(place) + 1;
    return 0;
}

void enterResult(TopTable& table, int place, std::string_view name, std::int32_t score,
                 std::int32_t lines, std::int32_t level) {
    // Also makes resultPlace's 0, no place won, a harmless argument.
    if (place < 1 || place > int(kTopPlaces)) return;
    const std::size_t index = std::size_t(place - 1);
    // Runs from the last place upward, so each record is copied before it is overwritten.
    for (std::size_t i = kTopPlaces - 1; i > index; --i) table[i] = table[i - 1];
    table[index] = TopRecord{std::string(name.substr(0, kTopNameCapacity)), score, lines,
                             place == 1 ? kFileMarker : level};
}

void clearLowerPlaces(TopTable& table) {
    table[0].level = kFileMarker;
    for (std::size_t i = 3; i < kTopPlaces; ++i) table[i] = emptyPlace();
}

namespace {
// Negation that wraps like the 32-bit machine arithmetic, so the lowest score is safe too.
std::int32_t negated(std::int32_t v) {
    return std::int32_t(0u - std::uint32_t(v));
}
} // namespace

TopTable mergeTables(const TopTable& own, const TopTable& other) {
    constexpr std::size_t count = 2 * kTopPlaces;
    std::array<const TopRecord*, count> candidates{};
    std::array<std::int32_t, count> scores{};
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        candidates[i] = &own[i];
        candidates[kTopPlaces + i] = &other[i];
    }
    // A working copy: the negating below must not reach the records, which are copied out with
    // their own scores.
    for (std::size_t i = 0; i < count; ++i) scores[i] = candidates[i]->score;

    TopTable merged;
    for (std::size_t place = 0; place < kTopPlaces; ++place) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (scores[i] > scores[best]) best = i;
        // Copied out because the loop below negates scores[best] too. With 500, 300 and 500, 200
        // the places go 500, 300, 200.
        const std::int32_t chosen = scores[best];
        for (std::int32_t& s : scores)
            if (s == chosen) s = negated(s);
        merged[place] = *candidates[best];
    }
    merged[0].level = kFileMarker;
    return merged;
}

} // namespace brikko
