#include "player_fixture.h"
#include "silent_fifo.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace brikko {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::shortTune;
using testing::waitFor;

class MidiPlayerTest : public testing::PlayerTest {
protected:
    MidiPlayer& player() { return sound_->midi(); }
    // The program's own wait before the synthesizer is made, for what happens meanwhile.
    void useStartUpDelays() {
        player().setLoadDelays(MidiPlayer::kLoadDelay, MidiPlayer::kPlayedLoadDelay);
    }
};

struct NotMusic {
    const char* name;
    Bytes file;
};
// Test names show the case, not its bytes.
void PrintTo(const NotMusic& c, std::ostream* out) {
    *out << c.name;
}

class MidiPlayerRefuses : public MidiPlayerTest, public ::testing::WithParamInterface<NotMusic> {};

TEST_P(MidiPlayerRefuses, FileThatIsNoMusic) {
    testing::writeBytes("chosen.mid", GetParam().file);
    player().SetFileName("chosen.mid");
    EXPECT_THROW(player().Open(), MediaError);
    EXPECT_FALSE(player().IsOpen());
}

Bytes cutTune() {
    Bytes b = shortTune();
    b.resize(b.size() - 5);
    return b;
}

// Music the synthesizer would take and end at once: the bar would jump to its end and the tick
// would start it again and again.
Bytes smpteTune() {
    return testing::standardMidiFile(0, 1, testing::trackChunk(testing::noteEvents(4, 24, 0)),
                                     0xE728); // 25 frames a second, 40 ticks a frame
}

Bytes tuneWithoutNotes() {
    return testing::standardMidiFile(
        0, 1, testing::trackChunk({0x00, 0xC0, 0x05, 0x60, 0xFF, 0x2F, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(Files, MidiPlayerRefuses,
                         ::testing::Values(NotMusic{"Text", {'M', 'T', 'h', 'x', ' ', 'n', 'o'}},
                                           NotMusic{"Wave", testing::waveFile(50)},
                                           NotMusic{"DamagedMidi", cutTune()},
                                           NotMusic{"SmpteTime", smpteTune()},
                                           NotMusic{"NoNotes", tuneWithoutNotes()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO chosen with F7 would wait for a writer when opened, and hang the game with it.
TEST_F(MidiPlayerTest, AFifoIsRefusedWithoutWaiting) {
    testing::SilentFifo fifo("pipe.mid");
    ASSERT_TRUE(fifo.made());
    player().SetFileName("pipe.mid");
    fifo.run([&] { EXPECT_THROW(player().Open(), MediaError); });
    EXPECT_FALSE(fifo.blocked());
    EXPECT_FALSE(player().IsOpen());
}

struct Tune {
    const char* name;
    Bytes file;
    std::int32_t ticks;
};
// Test names show the case, not its bytes.
void PrintTo(const Tune& c, std::ostream* out) {
    *out << c.name;
}

class MidiPlayerPlays : public MidiPlayerTest, public ::testing::WithParamInterface<Tune> {};

// The length is known before the synthesizer has loaded the file, and it is the length the
// synthesizer plays to.
TEST_P(MidiPlayerPlays, ToTheEndWherePositionEqualsLengthInTicks) {
    openWith(player(), "music.mid", GetParam().file);
    EXPECT_EQ(player().Length(), GetParam().ticks);
    EXPECT_EQ(player().Position(), 0);

    player().Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > 0; }));
    EXPECT_LT(player().Position(), player().Length());
    ASSERT_TRUE(playsToTheEnd(player()));
    EXPECT_EQ(player().Length(), GetParam().ticks);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(player().Position(), player().Length());
}

// Empty time signature, key signature, tempo and SMPTE offset, as some sequencers write them,
// and an end of track that carries a byte: the synthesizer refuses a file over any of them.
Bytes tuneWithEmptyMetaEvents() {
    Bytes events{0x00, 0xFF, 0x58, 0x00, 0x00, 0xFF, 0x59, 0x00,
                 0x00, 0xFF, 0x51, 0x00, 0x00, 0xFF, 0x54, 0x00};
    Bytes notes = testing::noteEvents(4, 24, 0);
    notes.resize(notes.size() - 1); // the end of track's length
    testing::append(notes, {0x01, 0x00});
    testing::append(events, notes);
    return testing::standardMidiFile(0, 1, testing::trackChunk(events));
}

INSTANTIATE_TEST_SUITE_P(Files, MidiPlayerPlays,
                         ::testing::Values(Tune{"TwoTracks", testing::twoTrackTune(), 88},
                                           Tune{"Rmi", testing::rmiWrap(shortTune()), 96},
                                           Tune{"EmptyMetaEvents", tuneWithEmptyMetaEvents(), 96}),
                         [](const auto& info) { return std::string(info.param.name); });

// Play and Stop reach the player before its synthesizer exists; the synthesizer must take over
// the state they left, not start on its own.
TEST_F(MidiPlayerTest, StoppedBeforeTheSynthesizerIsReadyStaysSilentAtTheStart) {
    useStartUpDelays();
    const testing::LoudestSample& output = listen();
    openWith(player(), "music.mid", shortTune());
    player().Play();
    player().Stop();
    EXPECT_EQ(player().Position(), 0);
    ASSERT_TRUE(player().waitUntilReady(5s));
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(output.peak(), 0) << "sound after Stop";
    EXPECT_EQ(player().Position(), 0);

    player().Play();
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(MidiPlayerTest, GainSetBeforeTheSynthesizerIsReadyApplies) {
    useStartUpDelays();
    const testing::LoudestSample& output = listen();
    openWith(player(), "music.mid",
             testing::standardMidiFile(0, 1,
                                       testing::trackChunk(testing::noteEvents(2, 200, 0, 0, 89))));
    player().setGain(0);
    player().Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > 30; }));
    EXPECT_LE(output.peak(), 2) << "sound at gain 0"; // the synthesizer's dither is all there is

    player().setGain(MidiPlayer::kDefaultGain);
    EXPECT_TRUE(waitFor([&] { return output.peak() > 100; }));
}

TEST_F(MidiPlayerTest, CloseWhileTheSynthesizerIsMadeAndOpenAgain) {
    useStartUpDelays();
    for (int round = 0; round < 3; ++round) {
        openWith(player(), "music.mid", shortTune());
        if (round == 1) player().Play();
        player().Close();
        EXPECT_FALSE(player().IsOpen());
        EXPECT_EQ(player().Position(), 0);
    }
    openWith(player(), "music.mid", shortTune());
    player().Play();
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(MidiPlayerTest, MissingSoundFontFailsTheOpenAtOnce) {
    player().setSoundFont("missing.sf2");
    testing::writeBytes("music.mid", shortTune());
    player().SetFileName("music.mid");
    EXPECT_THROW(player().Open(), NoSoundFontError);
    EXPECT_FALSE(player().IsOpen());
}

// A sound font that turns out to be unreadable is found on the loader; the music then ends at
// once on every play, as a file the synthesizer refused does.
TEST_F(MidiPlayerTest, UnreadableSoundFontMakesEveryPlayEndAtOnce) {
    testing::writeBytes("font.sf2", testing::waveFile(20));
    player().setSoundFont("font.sf2");
    openWith(player(), "music.mid", shortTune());
    EXPECT_EQ(player().Length(), 96);
    EXPECT_EQ(player().Position(), 0);
    player().Play(); // possibly before the loader has failed
    EXPECT_TRUE(playsToTheEnd(player()));
    EXPECT_FALSE(player().waitUntilReady(5s));
    player().Rewind();
    EXPECT_EQ(player().Position(), 0);
    player().Play();
    EXPECT_EQ(player().Position(), player().Length());
}

// The game owns its players beside the device; one that goes away while playing must take
// its hook with it, or the audio thread would render into a dead object.
TEST(MidiPlayerOnItsOwn, DestroyedWhilePlayingLeavesTheDeviceRunning) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::TempDir dir;
    LinkedSynthMaker synths;
    AudioDevice device;
    ASSERT_TRUE(device.open(1)) << device.error();
    testing::writeBytes("music.mid", shortTune());
    {
        MidiPlayer music(device, synths);
        music.setLoadDelays(0ms, 0ms);
        music.SetFileName("music.mid");
        music.Open();
        music.Play();
        ASSERT_TRUE(waitFor([&] { return music.Position() > 0; }));
    }
    WavePlayer effect(device, 0);
    testing::writeBytes("boom.wav", testing::waveFile(50));
    effect.SetFileName("boom.wav");
    effect.Open();
    effect.Play();
    EXPECT_TRUE(waitFor([&] { return effect.Position() == effect.Length(); }));
}

} // namespace
} // namespace brikko
