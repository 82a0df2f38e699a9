#pragma once
// The buttons of a game pad the game plays, alone: the pads module reports them without the game.

#include <cstdint>

namespace brikko {

enum class PadButton : std::uint8_t {
    A,
    B,
    Back,
    Guide,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

} // namespace brikko
