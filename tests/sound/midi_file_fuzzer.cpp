// Any bytes given as a music file: the check must neither crash nor read outside them.
#include "sound/midi_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto midi = brikko::readMidiFile(data, size);
    if (midi && midi->bytes.size() > size) __builtin_trap();
    return 0;
}
