#pragma once
// The game's random generator: a Mersenne twister seeded from the clock at each new game.

#include <random>

#include "engine/ports.h"

namespace brikko {

class ClockRandom final : public RandomSource {
public:
    void Randomize() override;
    std::int32_t Below(std::int32_t bound) override;

private:
    std::mt19937 generator_{std::random_device{}()};
};

} // namespace brikko
