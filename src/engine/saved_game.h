#pragma once
// A running game as a save slot keeps it: what GameEngine::Capture hands out and
// GameEngine::Restore takes back.

#include <array>
#include <cstdint>

#include "engine/game_state.h"
#include "engine/ports.h"

namespace brikko {

// The six new-game options, checked or not, indexed by Option.
class SavedOptions {
public:
    bool operator[](Option option) const { return checked_[OptionIndex(option)]; }
    bool& operator[](Option option) { return checked_[OptionIndex(option)]; }

    bool operator==(const SavedOptions&) const = default;

private:
    std::array<bool, kOptionCount> checked_{};
};

struct SavedGame {
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t Level = 0;
    std::int32_t LevelLines = 0;
    GlassCells Glass{}; // without the falling figure
    SavedOptions options;
    std::uint8_t NextFigNo = 0;
    std::uint8_t FigNo = 0;
    std::int8_t FigTurn = 0;
    std::int32_t FigX = 0;
    // Captured: the figure's row. The slot stores it minus one, and a loaded game carries that
    // stored row, from which the resuming tick moves the figure back down to where it stood.
    std::int32_t FigY = 0;
    // Captured: tBrikko's interval in milliseconds; loaded: the value for LoadedInterval.
    std::int32_t Interval = 0;

    bool operator==(const SavedGame&) const = default;
};

} // namespace brikko
