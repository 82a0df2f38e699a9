// The pads module, brikko-pads.so: the game pads on SDL behind the one entry the program looks
// up.

#include <exception>
#include <type_traits>

#include "pads/sdl_pad_source.h"

extern "C" __attribute__((visibility("default"))) brikko::PadSource*
brikko_make_pads(brikko::ModuleLog* log) {
    // Nothing may leave the module but its answer.
    using Topic = brikko::ModuleLog::Topic;
    try {
        return new brikko::SdlPadSource(log);
    } catch (const std::exception& e) {
        brikko::reportFailure(log, Topic::Pads, "No game pads: ", e.what());
    } catch (...) {
        brikko::reportFailure(log, Topic::Pads, "No game pads: ", "unknown failure");
    }
    return nullptr;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&brikko_make_pads), brikko::MakePadsEntry>);
