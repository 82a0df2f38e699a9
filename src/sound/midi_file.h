#pragma once
// The check a music file passes before it reaches the synthesizer: a standard MIDI file, or an
// RMI file (a RIFF "RMID" wrapper whose "data" chunk holds one). Every event of every track is
// walked, so a damaged or foreign file is refused here rather than by the audio thread. So is
// music the synthesizer would end at once: time in frames per second (SMPTE), no note that
// sounds, or no length at all.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brikko {

struct MidiFile {
    // The standard MIDI file, unwrapped. Meta events the synthesizer would refuse the whole file
    // over (an empty tempo or time signature, say) are turned into text events it skips.
    std::vector<std::uint8_t> bytes;
    std::int32_t totalTicks = 0; // the length of its longest track
    bool wrapped = false;        // it came out of an RMI file
    std::bitset<128> programs;   // every program its program changes choose
    bool asksForChorus = false;  // a chorus depth controller above 0 on some channel
};

std::optional<MidiFile> readMidiFile(const std::uint8_t* data, std::size_t size);

} // namespace brikko
