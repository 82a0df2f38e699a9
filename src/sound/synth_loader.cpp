/*
 * Resolves the synthesizer module's entry on the first request and makes each synthesizer through
 * it.
 */
#include "sound/synth_loader.h"

#include "sound/sound_modules.h"

namespace brikko {

std::unique_ptr<MusicSynth> ModuleSynthMaker::makeSynth(const MidiFile& music,
                                                        const std::string& soundFont,
                                                        double sampleRate) {
    // The lambda returns normally even when loading fails, which uses up the flag: entry_ stays
    // null, and later calls neither try nor log again.
    std::call_once(loaded_, [this] {
        std::string error;
        entry_ = loadModuleEntry(modulePath_, kSynthModuleEntry, error);
        if (log_ == nullptr) return;
        if (entry_ == nullptr)
            log_->failed(ModuleLog::Topic::Synth, "No music: " + error);
        else
            log_->detail(ModuleLog::Topic::Synth, "Loaded " + modulePath_);
    });
    if (entry_ == nullptr) return nullptr;
    const auto make = reinterpret_cast<MakeSynthEntry>(entry_);
    // The entry gives up ownership through a raw pointer; null becomes an empty unique_ptr.
    return std::unique_ptr<MusicSynth>(make(&music, soundFont.c_str(), sampleRate, log_));
}

} // namespace brikko
