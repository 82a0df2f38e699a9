#pragma once
// The game window's six players on the program's audio device.

#include <memory>

#include "sound/sound_loader.h"
#include "window/game_players.h"

namespace brikko {

// The players of the sound system the loader brings up; waits for it. Without an audio output,
// or without the sound module, each Open fails, which the game window reports once.
std::unique_ptr<PlayerSet> makeSoundSystemPlayers(SoundLoader& loader);

} // namespace brikko
