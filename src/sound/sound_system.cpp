/*
 * Ties one audio device to its six players through a table that is filled before the device opens,
 * so that player() has an object to return even without audio output.
 */
#include "sound/sound_system.h"

namespace brikko {

SoundSystem::SoundSystem(SynthMaker& synths) : midi_(device_, synths) {
    // mpBoom, mpDown, mpLine, mpTable and mpCong play on channels 0 to 4.
    players_[PlayerIndex(PlayerId::mpMidi)] = &midi_;
    players_[PlayerIndex(PlayerId::mpBoom)] = &effects_[0];
    players_[PlayerIndex(PlayerId::mpDown)] = &effects_[1];
    players_[PlayerIndex(PlayerId::mpLine)] = &effects_[2];
    players_[PlayerIndex(PlayerId::mpTable)] = &effects_[3];
    players_[PlayerIndex(PlayerId::mpCong)] = &effects_[4];
    device_.open(kEffectChannels);
}

SoundSystem::~SoundSystem() {
    for (MediaPlayer* player : players_) {
        // A MediaError from one player must neither leave the destructor nor keep the remaining
        // players and the device from being closed.
        try {
            player->Close();
        } catch (const MediaError&) {
        }
    }
    device_.close();
}

} // namespace brikko
