#include "shell/sound_players.h"

#include <array>

namespace brikko {

namespace {

class SoundSystemPlayers final : public PlayerSet {
public:
    explicit SoundSystemPlayers(std::unique_ptr<SoundOutput> sound) : sound_(std::move(sound)) {}
    MediaPlayer& player(PlayerId id) override { return sound_->player(id); }

private:
    std::unique_ptr<SoundOutput> sound_;
};

// Stands in for a sound system whose module would not load: the same as no sound driver.
class MissingPlayer final : public MediaPlayer {
public:
    void Open() override { throw MediaError("The sound module is missing"); }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Play() override {}
    void Stop() override {}
    void Rewind() override {}
    std::int32_t Position() override { return 0; }
    std::int32_t Length() override { return 0; }
};

class MissingPlayers final : public PlayerSet {
public:
    MediaPlayer& player(PlayerId id) override { return players_[PlayerIndex(id)]; }

private:
    std::array<MissingPlayer, kPlayerCount> players_;
};

} // namespace

std::unique_ptr<PlayerSet> makeSoundSystemPlayers(SoundLoader& loader) {
    std::unique_ptr<SoundOutput> sound = loader.take();
    if (!sound) return std::make_unique<MissingPlayers>();
    return std::make_unique<SoundSystemPlayers>(std::move(sound));
}

} // namespace brikko
