#include "shell/sound_players.h"

#include "sound/sound_system.h"

namespace brikko {

namespace {

class SoundSystemPlayers final : public PlayerSet {
public:
    MediaPlayer& player(PlayerId id) override { return sound_.player(id); }

private:
    SoundSystem sound_;
};

} // namespace

std::unique_ptr<PlayerSet> makeSoundSystemPlayers() {
    return std::make_unique<SoundSystemPlayers>();
}

} // namespace brikko
