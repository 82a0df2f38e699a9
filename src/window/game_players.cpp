/*
 * Provides player sets for running without sound, and takes any set through naming, opening and
 * closing in fixed orders. Both soundless sets fail in the same way, by throwing from Open(), so
 * openPlayers() needs no special case for them. They differ only in whether that failure is to be
 * told to the player. The engine itself gets plain pointers into the set.
 */
#include "window/game_players.h"

namespace brikko {

namespace {

// Stands in for a player that can never open: Open() throws, and the other calls are harmless
// no-ops that report a closed, empty sound.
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

class UnavailablePlayers final : public PlayerSet {
public:
    explicit UnavailablePlayers(bool warn) : warn_(warn) {}
    MediaPlayer& player(PlayerId id) override { return players_[PlayerIndex(id)]; }
    bool warnWhenUnavailable() const override { return warn_; }

private:
    bool warn_;
    std::array<UnavailablePlayer, kPlayerCount> players_;
};

} // namespace

std::unique_ptr<PlayerSet> makeSilentPlayers() {
    return std::make_unique<UnavailablePlayers>(false);
}

std::unique_ptr<PlayerSet> makeUnavailablePlayers() {
    return std::make_unique<UnavailablePlayers>(true);
}

PlayerFiles extractPlayerFiles(const std::function<std::string(const std::string&)>& extract) {
    PlayerFiles files;
    for (const PlayerId id : kPlayerIds)
        files[PlayerIndex(id)] = extract(std::string(kPlayerEntries[PlayerIndex(id)]));
    return files;
}

bool openPlayers(PlayerSet& players, const PlayerFiles& files,
                 const std::function<void(SoundFault)>& warn) {
    for (const PlayerId id : kPlayerIds) players.player(id).SetFileName(files[PlayerIndex(id)]);
    bool musicWithoutFont = false;
    for (const PlayerId id : kOpenOrder) {
        // Handlers are tried in order, so the missing sound font must stay ahead of MediaError. It
        // lets the loop go on, and the result can still be true; any other MediaError ends the
        // opening.
        try {
            players.player(id).Open();
        } catch (const NoSoundFontError&) {
            musicWithoutFont = true; // a closed player is never asked to play
        } catch (const MediaError&) {
            if (players.warnWhenUnavailable() && warn) warn(SoundFault::NoDevice);
            // Players opened earlier in the loop are not closed here.
            return false;
        }
    }
    // Held until the loop is over, so a device failure at a later player gives the NoDevice
    // warning alone: one call warns at most once.
    if (musicWithoutFont && players.warnWhenUnavailable() && warn) warn(SoundFault::NoSoundFont);
    return true;
}

void closePlayers(PlayerSet& players) {
    for (const PlayerId id : kCloseOrder) players.player(id).Close();
}

Players enginePlayers(PlayerSet& players) {
    Players engine{};
    // These pointers do not own the players, so the set must outlive the engine's use of them.
    for (const PlayerId id : kPlayerIds) engine[PlayerIndex(id)] = &players.player(id);
    return engine;
}

} // namespace brikko
