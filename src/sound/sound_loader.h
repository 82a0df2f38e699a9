#pragma once
// Brings up the sound system from its module on a thread of its own: loading the audio
// libraries and opening the device take a while, and the program's start-up goes on meanwhile.

#include "platform/modules.h"
#include "sound/sound_output.h"

#include <memory>
#include <string>
#include <thread>

namespace brikko {

class SoundLoader {
public:
    // Starts at once, with the sound and synthesizer modules at these full paths. What fails,
    // then and later in the sound system, is said through `log`, which outlives the system.
    SoundLoader(std::string soundModule, std::string synthModule, ModuleLog& log);
    // Both modules beside the program, reporting to the program's log. No module at all when
    // the program's folder is unknown.
    SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;
    // Waits for the thread; a sound system not taken is closed.
    ~SoundLoader();

    // Waits until the sound system is up and hands it over: null when its module would not
    // load, with the reason in error() (and said through the log). Once only; later calls give
    // null.
    std::unique_ptr<SoundOutput> take();
    const std::string& error() const { return error_; }

private:
    void start();
    void load();

    std::string soundModule_;
    std::string synthModule_;
    ModuleLog& log_;
    std::unique_ptr<SoundOutput> output_;
    std::string error_;
    std::thread thread_;
};

} // namespace brikko
