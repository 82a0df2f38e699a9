#pragma once
// The game window's six players on the program's audio device.

#include <memory>

#include "window/game_players.h"

namespace brikko {

// The players of a SoundSystem; without an audio output each Open fails, which the game window
// reports once.
std::unique_ptr<PlayerSet> makeSoundSystemPlayers();

} // namespace brikko
