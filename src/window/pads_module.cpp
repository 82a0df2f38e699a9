// The pads module, brikko-pads.so: the game pads on SDL behind the one entry the program looks
// up.

#include <type_traits>

#include "window/sdl_pad_source.h"

extern "C" __attribute__((visibility("default"))) brikko::PadSource* brikko_make_pads() {
    return new brikko::SdlPadSource;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&brikko_make_pads), brikko::MakePadsEntry>);
