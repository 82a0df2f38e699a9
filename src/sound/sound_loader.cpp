/*
 * Brings up the sound system in load(), on a thread that the constructor starts, and leaves either
 * a system in output_ or a reason in error_. The thread writes both members without a lock. The
 * join in take() is what lets the caller read them, so error() is meant to be read after take().
 * When the program's folder is unknown, the default constructor sets the reason itself and starts
 * no thread.
 */
#include "sound/sound_loader.h"

#include "platform/qt/module_log.h"
#include "sound/sound_modules.h"

#include <exception>
#include <system_error>

namespace brikko {

SoundLoader::SoundLoader(std::string soundModule, std::string synthModule, ModuleLog& log)
    : soundModule_(std::move(soundModule)), synthModule_(std::move(synthModule)), log_(log) {
    start();
}

SoundLoader::SoundLoader() : log_(programModuleLog()) {
    const std::optional<std::string> sound = moduleBesideProgram(kSoundModuleName, error_);
    const std::optional<std::string> synth = moduleBesideProgram(kSynthModuleName, error_);
    if (!sound || !synth) {
        error_ = "No sound: " + error_;
        log_.failed(ModuleLog::Topic::Sound, error_);
        // thread_ stays empty here, so take() has nothing to join and hands over null.
        return;
    }
    soundModule_ = *sound;
    synthModule_ = *synth;
    start();
}

SoundLoader::~SoundLoader() {
    // load() works on this object's members, and destroying a std::thread that is still joinable
    // ends the process, so the wait happens even when take() was not called.
    if (thread_.joinable()) thread_.join();
}

void SoundLoader::start() {
    try {
        thread_ = std::thread(&SoundLoader::load, this);
    } catch (const std::system_error&) {
        load(); // no thread to spare: on this one, then
    }
}

void SoundLoader::load() {
    try {
        void* entry = loadModuleEntry(soundModule_, kSoundModuleEntry, error_);
        if (entry == nullptr) {
            error_ = "No sound: " + error_;
            log_.failed(ModuleLog::Topic::Sound, error_);
            return;
        }
        log_.detail(ModuleLog::Topic::Sound, "Loaded " + soundModule_);
        // The module says itself why it makes nothing.
        output_.reset(reinterpret_cast<OpenSoundEntry>(entry)(synthModule_.c_str(), &log_));
        if (!output_) error_ = "The sound module made no sound system";
    } catch (const std::exception& e) {
        // Drops whatever was made before the exception, so that a reason in error_ goes with a
        // null output_.
        output_.reset();
        error_ = e.what();
        reportFailure(&log_, ModuleLog::Topic::Sound, "No sound: ", e.what());
    }
}

std::unique_ptr<SoundOutput> SoundLoader::take() {
    // A second call finds the thread already joined and output_ moved from, which gives null.
    if (thread_.joinable()) thread_.join();
    return std::move(output_);
}

} // namespace brikko
