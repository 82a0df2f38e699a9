#include "shell/sound_players.h"

#include "sound/sound_system.h"

namespace brikko {

namespace {

class SoundSystemPlayers final : public PlayerSet {
public:
    MediaPlayer& Player(PlayerId id) override {
        switch (id) {
        case PlayerId::mpMidi:
            return sound_.mpMidi();
        case PlayerId::mpBoom:
            return sound_.mpBoom();
        case PlayerId::mpDown:
            return sound_.mpDown();
        case PlayerId::mpTable:
            return sound_.mpTable();
        case PlayerId::mpCong:
            return sound_.mpCong();
        case PlayerId::mpLine:
            return sound_.mpLine();
        }
        return sound_.mpMidi();
    }

private:
    SoundSystem sound_;
};

} // namespace

std::unique_ptr<PlayerSet> MakeSoundSystemPlayers() {
    return std::make_unique<SoundSystemPlayers>();
}

} // namespace brikko
