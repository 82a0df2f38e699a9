#pragma once
// Whether a restored game can be played: the check a saved game passes before it is restored.

#include <cstdint>

#include "engine/game_state.h"

namespace brikko {

// True when the figures are 0 to 6, the turn is one the figure has (any for the square, whose
// turn number plays no part), every well cell holds 0 to 7, every cell of the falling figure's
// form lies in columns 0 to 7 and in row 15 or above (above the well is allowed), and the
// interval is 1 ms to 10 s.
bool IsPlayableState(const GlassCells& glass, std::int32_t figNo, std::int32_t figTurn,
                     std::int32_t figX, std::int32_t figY, std::int32_t nextFigNo,
                     std::int32_t interval);

} // namespace brikko
