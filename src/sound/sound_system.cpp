#include "sound/sound_system.h"

namespace brikko {

SoundSystem::SoundSystem() {
    device_.open(kEffectChannels);
}

SoundSystem::~SoundSystem() {
    for (MediaPlayer* player :
         {static_cast<MediaPlayer*>(&mpMidi_), static_cast<MediaPlayer*>(&mpBoom_),
          static_cast<MediaPlayer*>(&mpDown_), static_cast<MediaPlayer*>(&mpLine_),
          static_cast<MediaPlayer*>(&mpTable_), static_cast<MediaPlayer*>(&mpCong_)}) {
        try {
            player->Close();
        } catch (const MediaError&) {
        }
    }
    device_.close();
}

} // namespace brikko
