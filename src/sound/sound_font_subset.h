#pragma once
// A SoundFont 2 file cut down to the presets a piece of music can choose, with only the
// instruments and samples those presets use. The synthesizer keeps every zone of every preset
// it loads, so a General MIDI font of a few megabytes costs several times that in memory;
// music that plays a handful of programs needs a small part of it.

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace brikko {

struct CutSoundFont {
    // The bytes of the cut-down font; empty when it was refused.
    std::vector<std::uint8_t> font;
    // Why the font was not cut down; empty when it was.
    std::string refused;
    // Whether any kept zone sends to the chorus (a chorus send generator or a modulator aimed
    // at it): without that, and without a chorus depth controller in the music, the chorus
    // adds nothing and need not run. True when refused.
    bool sendsToChorus = true;

    explicit operator bool() const { return refused.empty(); }
};

// The presets of the font at `path` whose program numbers are in `programs`, in every bank,
// as a font of their own, each sample followed by the silence the format requires. The sample
// data is read piece by piece, never the whole file at once. Refused, with the reason, when
// the file is no regular file or cannot be read, is no SoundFont 2 file, has no such preset,
// or holds a size, index or offset out of its range; nothing is thrown for any file.
CutSoundFont soundFontSubset(const std::string& path, const std::bitset<128>& programs);

} // namespace brikko
