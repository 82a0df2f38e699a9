#pragma once
// Makes the music's synthesizers from the synthesizer module, loaded on the first request.

#include "sound/music_synth.h"

#include <mutex>
#include <string>

namespace brikko {

class ModuleSynthMaker final : public SynthMaker {
public:
    explicit ModuleSynthMaker(std::string modulePath) : modulePath_(std::move(modulePath)) {}

    // Null, every time, when the module will not load.
    std::unique_ptr<MusicSynth> makeSynth(const MidiFile& music, const std::string& soundFont,
                                          double sampleRate) override;

private:
    std::string modulePath_;
    std::once_flag loaded_;
    void* entry_ = nullptr;
};

} // namespace brikko
