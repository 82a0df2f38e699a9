/*
 * Runs one worker thread in two stages: fontconfig's setup at once, then, after a wait on flags
 * guarded by the mutex, two font lookups whose results are dropped.
 */
#include "shell/font_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

#include "platform/qt/fonts.h"

namespace brikko {

FontWarmUp::FontWarmUp() {
    try {
        thread_ = std::thread(&FontWarmUp::run, this);
    } catch (const std::system_error&) {
        // No thread to spare: the fonts are then made when first asked for.
    }
}

FontWarmUp::~FontWarmUp() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FontWarmUp::applicationReady() {
    {
        std::lock_guard lock(mutex_);
        ready_ = true;
    }
    changed_.notify_all();
}

void FontWarmUp::run() {
    FcInit();
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_ || cancelled_; });
        // Cancelling wins even when the application is ready too, so a start that ends early looks
        // up no fonts.
        if (cancelled_) return;
    }
    arialFont(10, Bold);
    msSansSerifFont(8);
}

} // namespace brikko
