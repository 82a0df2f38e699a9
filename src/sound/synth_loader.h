#pragma once
// Makes the music's synthesizers from the synthesizer module, loaded on the first request.

#include "platform/modules.h"
#include "sound/music_synth.h"

#include <mutex>
#include <string>

namespace brikko {

class ModuleSynthMaker final : public SynthMaker {
public:
    // What fails is said through `log`, when given, which outlives the maker.
    explicit ModuleSynthMaker(std::string modulePath, ModuleLog* log = nullptr)
        : modulePath_(std::move(modulePath)), log_(log) {}

    // Null, every time, when the module will not load (said once); null when the synthesizer
    // cannot be made (said each time).
    std::unique_ptr<MusicSynth> makeSynth(const MidiFile& music, const std::string& soundFont,
                                          double sampleRate) override;

private:
    std::string modulePath_;
    ModuleLog* log_;
    std::once_flag loaded_;
    void* entry_ = nullptr;
};

} // namespace brikko
