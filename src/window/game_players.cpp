#include "window/game_players.h"

namespace brikko {

namespace {

class UnavailablePlayer final : public MediaPlayer {
public:
    void Open() override { throw MediaError("no sound output"); }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Play() override {}
    void Stop() override {}
    void Rewind() override {}
    std::int32_t Position() override { return 0; }
    std::int32_t Length() override { return 0; }
};

class SilentPlayers final : public PlayerSet {
public:
    MediaPlayer& Player(PlayerId id) override { return players_[PlayerIndex(id)]; }
    bool WarnWhenUnavailable() const override { return false; }

private:
    std::array<UnavailablePlayer, kPlayerCount> players_;
};

} // namespace

std::unique_ptr<PlayerSet> MakeSilentPlayers() {
    return std::make_unique<SilentPlayers>();
}

bool OpenPlayers(PlayerSet& players, const std::function<std::string(const std::string&)>& extract,
                 const std::function<void()>& warn) {
    for (const PlayerId id : kPlayerIds)
        players.Player(id).SetFileName(extract(std::string(kPlayerEntries[PlayerIndex(id)])));
    for (const PlayerId id : kOpenOrder) {
        try {
            players.Player(id).Open();
        } catch (const MediaError&) {
            if (players.WarnWhenUnavailable() && warn) warn();
            return false;
        }
    }
    return true;
}

void ClosePlayers(PlayerSet& players) {
    for (const PlayerId id : kCloseOrder) players.Player(id).Close();
}

Players EnginePlayers(PlayerSet& players) {
    Players engine{};
    for (const PlayerId id : kPlayerIds) engine[PlayerIndex(id)] = &players.Player(id);
    return engine;
}

} // namespace brikko
