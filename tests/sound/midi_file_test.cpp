#include "sound/midi_file.h"

#include "sound_files.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>

namespace brikko {
namespace {

using testing::Bytes;

struct Readable {
    const char* name;
    Bytes file;
    std::int32_t ticks;
    bool wrapped;
};
// Test names show the case, not its bytes.
void PrintTo(const Readable& c, std::ostream* out) {
    *out << c.name;
}

class ReadableMidi : public ::testing::TestWithParam<Readable> {};

TEST_P(ReadableMidi, GivesTheStandardFileAndItsLongestTrack) {
    const Readable& c = GetParam();
    const auto midi = readMidiFile(c.file.data(), c.file.size());
    ASSERT_TRUE(midi.has_value());
    EXPECT_EQ(midi->totalTicks, c.ticks);
    EXPECT_EQ(midi->wrapped, c.wrapped);
    const Bytes inner = c.wrapped ? testing::shortTune() : c.file;
    EXPECT_EQ(midi->bytes, inner);
}

Bytes withoutEndOfTrack() {
    Bytes events = testing::noteEvents(4, 24, 0);
    events.resize(events.size() - 4); // the last delta and the end-of-track event
    return testing::standardMidiFile(0, 1, testing::trackChunk(events));
}

Bytes withForeignChunk() {
    Bytes chunks;
    testing::appendTag(chunks, "XFIH");
    testing::appendBE32(chunks, 2);
    testing::append(chunks, {1, 2});
    testing::append(chunks, testing::trackChunk(testing::noteEvents(1, 50, 0)));
    return testing::standardMidiFile(0, 1, chunks);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadableMidi,
    ::testing::Values(Readable{"FormatZero", testing::shortTune(), 96, false},
                      Readable{"TwoTracksEndDelayCounts", testing::twoTrackTune(), 88, false},
                      Readable{"RmiUnwrapped", testing::rmiWrap(testing::shortTune()), 96, true},
                      Readable{"TrackEndsAtChunkEnd", withoutEndOfTrack(), 96, false},
                      Readable{"ForeignChunkSkipped", withForeignChunk(), 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFileTest, GathersTheProgramsOfEveryTrackAndChannel) {
    Bytes chunks = testing::trackChunk(testing::noteEvents(1, 50, 0, 0, 33));
    testing::append(chunks, testing::trackChunk(testing::noteEvents(1, 50, 0, 9, 80)));
    // A second program change in running status.
    testing::append(chunks,
                    testing::trackChunk({0x00, 0xC3, 0x04, 0x10, 0x05, 0x00, 0xFF, 0x2F, 0x00}));
    const Bytes file = testing::standardMidiFile(1, 3, chunks);
    const auto midi = readMidiFile(file.data(), file.size());
    ASSERT_TRUE(midi.has_value());
    std::bitset<128> expected;
    for (const int p : {4, 5, 33, 80}) expected.set(std::size_t(p));
    EXPECT_EQ(midi->programs, expected);
}

struct Refused {
    const char* name;
    Bytes file;
};
// Test names show the case, not its bytes.
void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

class RefusedMidi : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedMidi, IsNotAMidiFile) {
    const Bytes& file = GetParam().file;
    EXPECT_FALSE(readMidiFile(file.data(), file.size()).has_value());
}

Bytes cut(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

Bytes runningStatusWithoutStatus() {
    return testing::standardMidiFile(0, 1, testing::trackChunk({0x00, 0x3C, 0x64}));
}

Bytes moreTracksPromised() {
    return testing::standardMidiFile(1, 2, testing::trackChunk(testing::noteEvents(2, 24, 0)));
}

Bytes riffWithoutData() {
    Bytes b = testing::rmiWrap(testing::shortTune());
    b[b.size() - testing::shortTune().size() - 8] = 'x'; // "data" becomes "xata"
    return b;
}

Bytes rmiDataPastEnd() {
    return cut(testing::rmiWrap(testing::shortTune()), 10);
}

Bytes realTimeByteInTrack() {
    return testing::standardMidiFile(0, 1,
                                     testing::trackChunk({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedMidi,
    ::testing::Values(Refused{"Empty", {}}, Refused{"Text", {'h', 'e', 'l', 'l', 'o', '\n'}},
                      Refused{"Wave", testing::waveFile(10)},
                      Refused{"HeaderOnly",
                              cut(testing::shortTune(), testing::shortTune().size() - 14)},
                      Refused{"TrackCut", cut(testing::shortTune(), 5)},
                      Refused{"NoTracks", testing::standardMidiFile(0, 0, {})},
                      Refused{"RunningStatusWithoutStatus", runningStatusWithoutStatus()},
                      Refused{"MoreTracksPromised", moreTracksPromised()},
                      Refused{"RealTimeByteInTrack", realTimeByteInTrack()},
                      Refused{"RiffWithoutData", riffWithoutData()},
                      Refused{"RmiDataPastEnd", rmiDataPastEnd()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brikko
