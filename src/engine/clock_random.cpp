/*
 * Seeds and draws the engine's random numbers.
 */
#include "engine/clock_random.h"

#include <cassert>
#include <chrono>

namespace brikko {

void ClockRandom::Randomize() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The seed keeps 32 bits, so the clock's high half is folded in.
    generator_.seed(static_cast<std::mt19937::result_type>(now ^ (now >> 32)));
}

std::int32_t ClockRandom::Below(std::int32_t bound) {
    assert(bound > 0);
    if (bound <= 0) return 0;
    // Both ends are inclusive: Below(7) gives 0 to 6.
    return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(generator_);
}

} // namespace brikko
