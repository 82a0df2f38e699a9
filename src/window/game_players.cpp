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
    MediaPlayer& Player(PlayerId id) override { return players_[static_cast<std::size_t>(id)]; }
    bool WarnWhenUnavailable() const override { return false; }

private:
    std::array<UnavailablePlayer, 6> players_;
};

} // namespace

std::unique_ptr<PlayerSet> MakeSilentPlayers() {
    return std::make_unique<SilentPlayers>();
}

std::string_view EntryFor(PlayerId id) {
    switch (id) {
    case PlayerId::mpMidi:
        return "Music.mid";
    case PlayerId::mpBoom:
        return "Boom.wav";
    case PlayerId::mpDown:
        return "Down.wav";
    case PlayerId::mpTable:
        return "Table.wav";
    case PlayerId::mpCong:
        return "Cong.wav";
    case PlayerId::mpLine:
        return "Line.wav";
    }
    return {};
}

bool OpenPlayers(PlayerSet& players, const std::function<std::string(const std::string&)>& extract,
                 const std::function<void()>& warn) {
    for (const PlayerId id : kExtractionOrder)
        players.Player(id).SetFileName(extract(std::string(EntryFor(id))));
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
    Players engine;
    engine.mpBoom = &players.Player(PlayerId::mpBoom);
    engine.mpDown = &players.Player(PlayerId::mpDown);
    engine.mpLine = &players.Player(PlayerId::mpLine);
    engine.mpTable = &players.Player(PlayerId::mpTable);
    engine.mpCong = &players.Player(PlayerId::mpCong);
    engine.mpMidi = &players.Player(PlayerId::mpMidi);
    return engine;
}

} // namespace brikko
