#pragma once
// A running game as a save slot keeps it: what GameEngine::Capture hands out and
// GameEngine::Restore takes back.

#include <cstdint>

#include "engine/game_state.h"

namespace brikko {

// The six new-game options, in the order a slot keeps them.
struct SavedOptions {
    bool cbNext = false;     // "Show next figure"
    bool cbColors = false;   // "Colors"
    bool cbRndColor = false; // "Random color"
    bool cbSuper = false;    // "SUPER LEVEL"
    bool cbRules = false;    // "Classic rules"
    bool cbDownKey = false;  // "Drop while keypressed"

    bool operator==(const SavedOptions&) const = default;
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
