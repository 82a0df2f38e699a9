// What the game expects of each of its players, checked on the effects' player and on the
// music's: opening, playing to the end, playing again, stopping, rewinding and closing.

#include "player_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

// The two kinds of player, named outside an anonymous namespace so that the test names show
// them plainly.
namespace brikko::testing {

// A file a player takes and the length it has once opened.
struct Sound {
    const char* name;
    Bytes bytes;
    std::int32_t length;
};

// The effects' player; lengths in sample frames at the device's rate.
struct EffectPlayer {
    static MediaPlayer& player(SoundSystem& sound) { return sound.player(PlayerId::mpBoom); }
    static std::int32_t frames(SoundSystem& sound, int milliseconds) {
        return std::int32_t(std::int64_t(sound.device().frequency()) * milliseconds / 1000);
    }
    static Sound tune(SoundSystem& sound) {
        return {"boom.wav", testing::waveFile(300), frames(sound, 300)};
    }
    static Sound otherTune(SoundSystem& sound) {
        return {"short.wav", testing::waveFile(50), frames(sound, 50)};
    }
    // Long enough to be heard across a stop and a play.
    static Bytes longTune() { return testing::waveFile(2000); }
};

// The music's player; lengths in MIDI ticks.
struct MusicPlayer {
    static MediaPlayer& player(SoundSystem& sound) { return sound.midi(); }
    // Four notes, 96 ticks at 192 a beat: a quarter of a second.
    static Sound tune(SoundSystem&) {
        return {"music.mid",
                testing::standardMidiFile(0, 1, testing::trackChunk(testing::noteEvents(4, 24, 0)),
                                          192),
                96};
    }
    static Sound otherTune(SoundSystem&) {
        return {"chosen.rmi", testing::rmiWrap(testing::twoTrackTune()), 88};
    }
    // A pad, whose notes fade for seconds after their note-off: Stop and Close must cut them.
    static Bytes longTune() {
        return testing::standardMidiFile(
            0, 1, testing::trackChunk(testing::noteEvents(2, 200, 0, 0, 89)));
    }
};

} // namespace brikko::testing

namespace brikko {
namespace {

using namespace std::chrono_literals;
using testing::Sound;
using testing::waitFor;

template <typename Kind> class MediaPlayerContract : public testing::PlayerTest {
protected:
    MediaPlayer& player() { return Kind::player(*sound_); }
    Sound tune() { return Kind::tune(*sound_); }
    Sound otherTune() { return Kind::otherTune(*sound_); }
    void openTune() {
        const Sound s = tune();
        openWith(player(), s.name, s.bytes);
    }
};

using Players = ::testing::Types<testing::EffectPlayer, testing::MusicPlayer>;
TYPED_TEST_SUITE(MediaPlayerContract, Players);

TYPED_TEST(MediaPlayerContract, OpenFailsOnAMissingFileOrOneThatIsNoSound) {
    MediaPlayer& player = this->player();
    player.SetFileName("missing.file");
    EXPECT_THROW(player.Open(), MediaError);
    EXPECT_FALSE(player.IsOpen());

    testing::writeBytes("text.file", {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'});
    player.SetFileName("text.file");
    EXPECT_THROW(player.Open(), MediaError);
    EXPECT_FALSE(player.IsOpen());
}

// The length is known on Open, before anything has played, and it is the length the player
// plays to.
TYPED_TEST(MediaPlayerContract, PlaysToTheEndWherePositionEqualsLengthAndStaysThere) {
    MediaPlayer& player = this->player();
    const Sound tune = this->tune();
    this->openWith(player, tune.name, tune.bytes);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Length(), tune.length);
    EXPECT_EQ(player.Position(), 0);

    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > 0; }));
    EXPECT_LT(player.Position(), player.Length());
    ASSERT_TRUE(this->playsToTheEnd(player));
    EXPECT_EQ(player.Length(), tune.length);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(player.Position(), player.Length());
}

TYPED_TEST(MediaPlayerContract, PlayAtTheEndStartsAgainFromTheBeginning) {
    MediaPlayer& player = this->player();
    this->openTune();
    player.Play();
    ASSERT_TRUE(this->playsToTheEnd(player));

    player.Play();
    EXPECT_LT(player.Position(), player.Length());
    ASSERT_TRUE(waitFor([&] { return player.Position() > 0; }));
    EXPECT_TRUE(this->playsToTheEnd(player));
}

TYPED_TEST(MediaPlayerContract, RewindAndPlayAtTheEndStartsAgain) {
    MediaPlayer& player = this->player();
    this->openTune();
    player.Play();
    ASSERT_TRUE(this->playsToTheEnd(player));

    player.Rewind();
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > 0; }));
    EXPECT_TRUE(this->playsToTheEnd(player));
}

TYPED_TEST(MediaPlayerContract, PlayWhilePlayingGoesOn) {
    MediaPlayer& player = this->player();
    this->openTune();
    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > player.Length() / 3; }));
    const std::int32_t before = player.Position();
    ASSERT_LT(before, player.Length());

    player.Play();
    EXPECT_GE(player.Position(), before);
    EXPECT_TRUE(waitFor([&] { return player.Position() > before; })) << "stayed at " << before;
    EXPECT_TRUE(this->playsToTheEnd(player));
}

TYPED_TEST(MediaPlayerContract, StopKeepsThePositionAndPlayGoesOnFromIt) {
    MediaPlayer& player = this->player();
    this->openTune();
    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > player.Length() / 4; }));
    const std::int32_t reached = player.Position();
    player.Stop();
    const std::int32_t stoppedAt = player.Position();
    EXPECT_GE(stoppedAt, reached);
    ASSERT_LT(stoppedAt, player.Length());
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(player.Position(), stoppedAt);

    player.Play();
    std::int32_t lowest = player.Position();
    ASSERT_TRUE(waitFor([&] {
        lowest = std::min(lowest, player.Position());
        return player.Position() == player.Length();
    }));
    EXPECT_EQ(lowest, stoppedAt);
}

TYPED_TEST(MediaPlayerContract, RewindGoesToTheStartAndStaysStopped) {
    MediaPlayer& player = this->player();
    this->openTune();
    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > player.Length() / 4; }));
    player.Rewind();
    EXPECT_EQ(player.Position(), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(player.Position(), 0);

    player.Play();
    EXPECT_TRUE(this->playsToTheEnd(player));
}

TYPED_TEST(MediaPlayerContract, CloseIsHarmlessTwiceAndAnotherFileOpensInItsPlace) {
    MediaPlayer& player = this->player();
    player.Close(); // never opened
    this->openTune();
    player.Play();
    ASSERT_TRUE(waitFor([&] { return player.Position() > 0; }));
    player.Close();
    player.Close();
    EXPECT_FALSE(player.IsOpen());

    const Sound other = this->otherTune();
    this->openWith(player, other.name, other.bytes);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Length(), other.length);
    player.Play();
    EXPECT_TRUE(this->playsToTheEnd(player));
}

TYPED_TEST(MediaPlayerContract, SoundIsHeardWhilePlayingAndFallsSilentOnStopAndClose) {
    MediaPlayer& player = this->player();
    testing::LoudestSample& output = this->listen();
    this->openWith(player, TypeParam::tune(*this->sound_).name, TypeParam::longTune());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(output.peak(), 0) << "sound before Play";

    player.Play();
    EXPECT_TRUE(waitFor([&] { return output.peak() > 100; }));
    player.Stop();
    ASSERT_TRUE(output.waitForBuffers(2));
    output.reset();
    ASSERT_TRUE(output.waitForBuffers(3));
    EXPECT_EQ(output.peak(), 0) << "sound after Stop";

    player.Play();
    EXPECT_TRUE(waitFor([&] { return output.peak() > 100; }));
    player.Close();
    ASSERT_TRUE(output.waitForBuffers(2));
    output.reset();
    ASSERT_TRUE(output.waitForBuffers(3));
    EXPECT_EQ(output.peak(), 0) << "sound after Close";
}

} // namespace
} // namespace brikko
