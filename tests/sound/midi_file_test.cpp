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

// The chorus runs only for music that turns a channel's chorus depth up.
TEST(MidiFileTest, TellsWhetherAnyChannelTurnsTheChorusDepthUp) {
    struct Case {
        const char* name;
        Bytes controllers; // events before the notes of a second track
        bool chorus;
    };
    const Case cases[] = {
        {"None", {}, false},
        {"Reverb", {0x00, 0xB2, 91, 40}, false},
        {"ChorusAtZero", {0x00, 0xB2, 93, 0}, false},
        {"ChorusUp", {0x00, 0xB2, 93, 40}, true},
        {"ChorusUpInRunningStatus", {0x00, 0xB5, 7, 100, 0x00, 93, 1}, true},
    };
    for (const Case& c : cases) {
        Bytes second = c.controllers;
        testing::append(second, testing::noteEvents(1, 50, 0, 2));
        Bytes chunks = testing::trackChunk(testing::noteEvents(1, 50, 0));
        testing::append(chunks, testing::trackChunk(second));
        const Bytes file = testing::standardMidiFile(1, 2, chunks);
        const auto midi = readMidiFile(file.data(), file.size());
        ASSERT_TRUE(midi.has_value()) << c.name;
        EXPECT_EQ(midi->asksForChorus, c.chorus) << c.name;
    }
}

// The synthesizer refuses a whole file over a tempo, SMPTE offset, time or key signature of
// another length than theirs (sequencers write some empty), stops at a tempo of zero, and
// refuses an end of track that carries data. Such events reach it as text events it skips.
TEST(MidiFileTest, MetaEventsTheSynthesizerRefusesBecomeTextEvents) {
    const Bytes head{0x00, 0xFF, 0x58, 0x00,                      // time signature, empty
                     0x00, 0xFF, 0x59, 0x01, 0x00,                // key signature, one byte short
                     0x10, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00,    // tempo zero, 16 ticks in
                     0x00, 0xFF, 0x54, 0x00,                      // SMPTE offset, empty
                     0x00, 0xFF, 0x58, 0x04, 4,    2,    24,   8, // a good time signature stays
                     0x00, 0x90, 0x3C, 0x64, 0x30, 0x3C, 0x00};
    Bytes events = head;
    testing::append(events, {0x00, 0xFF, 0x2F, 0x02, 0xAA, 0xBB});
    const Bytes file = testing::standardMidiFile(0, 1, testing::trackChunk(events));

    Bytes harmless = head;
    for (const std::size_t typeAt : {2u, 6u, 11u, 18u}) harmless[typeAt] = 0x01;
    testing::append(harmless, {0x00, 0xFF, 0x2F, 0x00});
    const auto midi = readMidiFile(file.data(), file.size());
    ASSERT_TRUE(midi.has_value());
    EXPECT_EQ(midi->bytes, testing::standardMidiFile(0, 1, testing::trackChunk(harmless)));
    EXPECT_EQ(midi->totalTicks, 0x10 + 0x30);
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

Bytes smpteDivision() {
    return testing::standardMidiFile(0, 1, testing::trackChunk(testing::noteEvents(2, 24, 0)),
                                     0xE250); // 30 frames a second, 80 ticks a frame
}

Bytes onlySilentNotes() {
    // A program change and a note-on of velocity 0, which is a note-off.
    return testing::standardMidiFile(
        0, 1,
        testing::trackChunk({0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x00, 0x60, 0xFF, 0x2F, 0x00}));
}

Bytes noLength() {
    return testing::standardMidiFile(
        0, 1,
        testing::trackChunk({0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedMidi,
    ::testing::Values(
        Refused{"Empty", {}}, Refused{"Text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        Refused{"Wave", testing::waveFile(10)},
        Refused{"HeaderOnly", cut(testing::shortTune(), testing::shortTune().size() - 14)},
        Refused{"TrackCut", cut(testing::shortTune(), 5)},
        Refused{"NoTracks", testing::standardMidiFile(0, 0, {})},
        Refused{"RunningStatusWithoutStatus", runningStatusWithoutStatus()},
        Refused{"MoreTracksPromised", moreTracksPromised()},
        Refused{"RealTimeByteInTrack", realTimeByteInTrack()},
        Refused{"RiffWithoutData", riffWithoutData()}, Refused{"RmiDataPastEnd", rmiDataPastEnd()},
        Refused{"SmpteDivision", smpteDivision()}, Refused{"OnlySilentNotes", onlySilentNotes()},
        Refused{"NoLength", noLength()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brikko
