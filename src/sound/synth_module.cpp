// The synthesizer module, brikko-synth.so: FluidSynth behind the one entry the music player
// looks up.

#include "sound/fluid_synth.h"
#include "sound/sound_modules.h"

#include <exception>

extern "C" __attribute__((visibility("default"))) brikko::MusicSynth*
brikko_make_synth(const brikko::MidiFile* music, const char* soundFont, double sampleRate,
                  brikko::ModuleLog* log) {
    // Nothing may leave the module but its answer; a synthesizer that cannot be made is none.
    using Topic = brikko::ModuleLog::Topic;
    try {
        return brikko::makeFluidSynth(*music, soundFont, sampleRate, log).release();
    } catch (const std::exception& e) {
        brikko::reportFailure(log, Topic::Synth, "No music: ", e.what());
    } catch (...) {
        brikko::reportFailure(log, Topic::Synth, "No music: ", "unknown failure");
    }
    return nullptr;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&brikko_make_synth), brikko::MakeSynthEntry>);
