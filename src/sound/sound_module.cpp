// The sound module, brikko-sound.so: the sound system on SDL behind the one entry the program
// looks up.

#include "sound/sound_modules.h"
#include "sound/sound_system.h"
#include "sound/synth_loader.h"

#include <memory>
#include <new>

namespace brikko {
namespace {

// The sound system with the synthesizer module it makes the music's synthesizers from.
class ModuleSoundSystem final : public SoundOutput {
public:
    explicit ModuleSoundSystem(const char* synthModule) : synths_(synthModule), sound_(synths_) {}

    bool deviceOpen() const override { return sound_.deviceOpen(); }
    const std::string& deviceError() const override { return sound_.deviceError(); }
    MediaPlayer& player(PlayerId id) override { return sound_.player(id); }

private:
    ModuleSynthMaker synths_;
    SoundSystem sound_;
};

} // namespace
} // namespace brikko

extern "C" __attribute__((visibility("default"))) brikko::SoundOutput*
brikko_open_sound(const char* synthModule) {
    return new brikko::ModuleSoundSystem(synthModule != nullptr ? synthModule : "");
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&brikko_open_sound), brikko::OpenSoundEntry>);
