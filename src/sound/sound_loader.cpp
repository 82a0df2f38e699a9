#include "sound/sound_loader.h"

#include "sound/sound_modules.h"

#include <exception>
#include <system_error>

namespace brikko {

SoundLoader::SoundLoader(std::string soundModule, std::string synthModule)
    : soundModule_(std::move(soundModule)), synthModule_(std::move(synthModule)) {
    try {
        thread_ = std::thread(&SoundLoader::load, this);
    } catch (const std::system_error&) {
        load(); // no thread to spare: on this one, then
    }
}

SoundLoader::SoundLoader()
    : SoundLoader(programFolder() + kSoundModuleName, programFolder() + kSynthModuleName) {}

SoundLoader::~SoundLoader() {
    if (thread_.joinable()) thread_.join();
}

void SoundLoader::load() {
    try {
        void* entry = loadModuleEntry(soundModule_, kSoundModuleEntry, error_);
        if (entry == nullptr) return;
        output_.reset(reinterpret_cast<OpenSoundEntry>(entry)(synthModule_.c_str()));
    } catch (const std::exception& e) {
        error_ = e.what();
        output_.reset();
    }
}

std::unique_ptr<SoundOutput> SoundLoader::take() {
    if (thread_.joinable()) thread_.join();
    return std::move(output_);
}

} // namespace brikko
