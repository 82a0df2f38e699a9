// Any bytes given as a sound font: the subsetter must neither crash, throw nor read outside
// them, and a font it makes must be one it can read again.
#include "sound/sound_font_subset.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

bool writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Named by the process: parallel workers share the working directory.
    static const std::string font = "font-" + std::to_string(getpid()) + ".sf2";
    static const std::string cutFont = "cut-" + std::to_string(getpid()) + ".sf2";
    std::bitset<128> programs;
    programs.set();
    if (!writeFile(font.c_str(), data, size)) return 0;
    const brikko::CutSoundFont cut = brikko::soundFontSubset(font, programs);
    if (!cut) {
        if (cut.refused.empty() || !cut.font.empty()) __builtin_trap();
        return 0;
    }
    if (!writeFile(cutFont.c_str(), cut.font.data(), cut.font.size())) return 0;
    // Cut again, it keeps everything: the same bytes.
    const brikko::CutSoundFont again = brikko::soundFontSubset(cutFont, programs);
    if (again.font != cut.font) __builtin_trap();
    return 0;
}
