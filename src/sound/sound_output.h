#pragma once
// The sound system as the program sees it: the audio device and the game window's six players
// on it. The program reaches it through the sound module's entry, so every call is virtual.

#include <string>

#include "engine/media_player.h"
#include "engine/ports.h"

namespace brikko {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when there is no usable audio output; every player's Open then fails.
    virtual bool deviceOpen() const = 0;
    // Why the device did not open; empty when it did.
    virtual const std::string& deviceError() const = 0;
    virtual MediaPlayer& player(PlayerId id) = 0;
};

} // namespace brikko
