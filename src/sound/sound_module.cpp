// The sound module, brikko-sound.so: the sound system on SDL behind the one entry the program
// looks up.

#include "sound/sound_modules.h"
#include "sound/sound_system.h"
#include "sound/synth_loader.h"

#include <exception>
#include <memory>

namespace brikko {
namespace {

// The sound system with the synthesizer module it makes the music's synthesizers from.
class ModuleSoundSystem final : public SoundOutput {
public:
    ModuleSoundSystem(const char* synthModule, ModuleLog* log)
        : synths_(synthModule, log), sound_(synths_) {
        if (log == nullptr) return;
        if (!sound_.deviceOpen()) {
            log->failed(ModuleLog::Topic::Sound, "No audio device: " + sound_.deviceError());
            return;
        }
        const AudioDevice& device = sound_.device();
        if (device.startedLate()) {
            log->failed(ModuleLog::Topic::Sound,
                        "The sound server has not answered within " +
                            std::to_string(AudioDevice::kStartWait.count()) +
                            " ms: no sound until it does");
            return;
        }
        log->detail(ModuleLog::Topic::Sound,
                    "Audio device open: " + std::to_string(device.frequency()) + " Hz, " +
                        std::to_string(device.outputChannels()) + " channels");
    }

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
brikko_open_sound(const char* synthModule, brikko::ModuleLog* log) {
    // Nothing may leave the module but its answer.
    using Topic = brikko::ModuleLog::Topic;
    try {
        return new brikko::ModuleSoundSystem(synthModule != nullptr ? synthModule : "", log);
    } catch (const std::exception& e) {
        brikko::reportFailure(log, Topic::Sound, "No sound: ", e.what());
    } catch (...) {
        brikko::reportFailure(log, Topic::Sound, "No sound: ", "unknown failure");
    }
    return nullptr;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&brikko_open_sound), brikko::OpenSoundEntry>);
