#include "shell/sound_players.h"

#include "sound/sound_system.h"

namespace brikko {

namespace {

class SoundSystemPlayers final : public PlayerSet {
public:
    MediaPlayer& Player(PlayerId id) override { return sound_.Player(id); }

private:
    SoundSystem sound_;
};

} // namespace

std::unique_ptr<PlayerSet> MakeSoundSystemPlayers() {
    return std::make_unique<SoundSystemPlayers>();
}

} // namespace brikko
