/*
 * Wraps the loader's sound output as a player set, or falls back to unavailable players when the
 * loader yields none.
 */
#include "shell/sound_players.h"

namespace brikko {

namespace {

class SoundSystemPlayers final : public PlayerSet {
public:
    explicit SoundSystemPlayers(std::unique_ptr<SoundOutput> sound) : sound_(std::move(sound)) {}
    MediaPlayer& player(PlayerId id) override { return sound_->player(id); }

private:
    // Owned here, so the output lasts as long as the set handing out its players.
    std::unique_ptr<SoundOutput> sound_;
};

} // namespace

std::unique_ptr<PlayerSet> makeSoundSystemPlayers(SoundLoader& loader) {
    std::unique_ptr<SoundOutput> sound = loader.take();
    if (!sound) return makeUnavailablePlayers(); // the sound module would not load
    return std::make_unique<SoundSystemPlayers>(std::move(sound));
}

} // namespace brikko
