#pragma once
// The music synthesizer on FluidSynth: the sound font cut down to the programs the music
// uses and read from memory, and a file player with the music loaded from memory. Its file
// player's ticks advance only as samples are rendered, so position and sound never drift apart.
// The synthesizer's own audio driver is never started.

#include "platform/modules.h"
#include "sound/music_synth.h"

namespace brikko {

// Null when the synthesizer, the sound font or the music will not load; why is said through
// `log`, when given, as are details worth a look (a font that could not be cut down).
std::unique_ptr<MusicSynth> makeFluidSynth(const MidiFile& music, const std::string& soundFont,
                                           double sampleRate, ModuleLog* log = nullptr);

// Makes FluidSynth synthesizers in this program, without loading a module.
class LinkedSynthMaker final : public SynthMaker {
public:
    std::unique_ptr<MusicSynth> makeSynth(const MidiFile& music, const std::string& soundFont,
                                          double sampleRate) override {
        return makeFluidSynth(music, soundFont, sampleRate);
    }
};

} // namespace brikko
