#pragma once
// A SoundFont 2 file cut down to the presets a piece of music can choose, with only the
// instruments and samples those presets use. The synthesizer keeps every zone of every preset
// it loads, so a General MIDI font of a few megabytes costs several times that in memory;
// music that plays a handful of programs needs a small part of it.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brikko {

// The presets of the font at `path` whose program numbers are in `programs`, in every bank,
// as the bytes of a font of their own. The sample data is read piece by piece, never the whole
// file at once. Nothing when the file cannot be read, is no SoundFont 2 file, has no such
// preset, or holds an index or offset out of its range.
// `sendsToChorus`, when given, tells whether any kept zone sends to the chorus (a chorus send
// generator or a modulator aimed at it): without that, and without a chorus depth controller in
// the music, the chorus adds nothing and need not run.
std::optional<std::vector<std::uint8_t>> soundFontSubset(const std::string& path,
                                                         const std::bitset<128>& programs,
                                                         bool* sendsToChorus = nullptr);

} // namespace brikko
