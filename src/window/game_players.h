#pragma once
// The six media players of the game window: who makes them, how they get their files and are
// opened at start-up, and how they are closed at the end.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ports.h"

namespace brikko {

// The players, owned for the whole run.
class PlayerSet {
public:
    virtual ~PlayerSet() = default;
    virtual MediaPlayer& player(PlayerId id) = 0;
    // False for a set that has no real players behind it: their failing Open is no news to
    // the player, so no warning is shown.
    virtual bool warnWhenUnavailable() const { return true; }
};

// Makes the player set when the game window opens its players.
using PlayerFactory = std::function<std::unique_ptr<PlayerSet>()>;

// Players that never open: the game runs silent.
std::unique_ptr<PlayerSet> makeSilentPlayers();
// Players that never open, as when there is no sound driver: the game warns once and runs silent.
std::unique_ptr<PlayerSet> makeUnavailablePlayers();

// The archive entry of each player, indexed by PlayerId. The files are extracted in PlayerId
// order, which fixes the temporary sound file names.
inline constexpr std::array<std::string_view, kPlayerCount> kPlayerEntries{
    "Music.mid", "Boom.wav", "Down.wav", "Table.wav", "Cong.wav", "Line.wav"};
inline constexpr std::array<PlayerId, kPlayerCount> kOpenOrder{PlayerId::mpMidi, PlayerId::mpDown,
                                                               PlayerId::mpBoom, PlayerId::mpTable,
                                                               PlayerId::mpCong, PlayerId::mpLine};
inline constexpr std::array<PlayerId, kPlayerCount> kCloseOrder{PlayerId::mpDown, PlayerId::mpTable,
                                                                PlayerId::mpCong, PlayerId::mpLine,
                                                                PlayerId::mpBoom, PlayerId::mpMidi};

// What the player is told when the sound is not all there.
enum class SoundFault {
    NoDevice,    // nothing sounds
    NoSoundFont, // the music stays closed; the effects play
};

// The players' files, indexed by PlayerId.
using PlayerFiles = std::array<std::string, kPlayerCount>;

// Extracts each player's file in PlayerId order. Extraction errors are passed on.
PlayerFiles extractPlayerFiles(const std::function<std::string(const std::string&)>& extract);

// Gives each player its file, then opens them; the first Open that fails ends the opening,
// warns NoDevice (when the set warns) and gives false. Music without a sound font only leaves
// the music player closed and warns NoSoundFont. True when the effects opened.
bool openPlayers(PlayerSet& players, const PlayerFiles& files,
                 const std::function<void(SoundFault)>& warn);

// Closes the players in the close order; the first error ends the closing and is passed on.
void closePlayers(PlayerSet& players);

// The engine's view of the set.
Players enginePlayers(PlayerSet& players);

} // namespace brikko
