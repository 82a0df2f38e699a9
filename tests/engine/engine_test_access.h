#pragma once
// The engine's tests set up a well or a game directly, where the program goes through the
// engine's operations.

#include "engine/game_engine.h"

namespace brikko {

struct EngineTestAccess {
    static GameState& State(GameEngine& engine) { return engine; }
};

} // namespace brikko
