// The audio device lets its stream go while nothing sounds and brings it back for the next
// sound, on SDL's dummy driver (which plays in real time).

#include "sound/audio_device.h"
#include "sound/wave_player.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brikko {
namespace {

using namespace std::chrono_literals;
using testing::waitFor;

// Music that sounds for as long as it is on.
class EndlessMusic final : public MusicSource {
public:
    // Fills the whole interleaved buffer, frames * channels samples, with one constant non-zero
    // level. Returning true on every call means the music never reports an end.
    bool renderMusic(std::int16_t* out, int frames, int channels) override {
        for (int i = 0; i < frames * channels; ++i) out[i] = 100;
        return true;
    }
};

class AudioDeviceTest : public ::testing::Test {
protected:
    // The driver has to be chosen before open(). The last argument 0 keeps a driver already set in
    // the environment. The short hold lets a test see the stream go soon after the sound ends.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(device_.open(1)) << device_.error();
        device_.setIdleHold(40ms);
    }

    bool letGo() const { return device_.stream() == AudioDevice::Stream::Closed; }

    void openEffect(int milliseconds) {
        testing::writeBytes("effect.wav", testing::waveFile(milliseconds));
        effect_.SetFileName("effect.wav");
        effect_.Open();
    }

    // Order matters: effect_ is built on device_, so it is declared after it and destroyed before
    // it.
    testing::TempDir dir_;
    AudioDevice device_;
    WavePlayer effect_{device_, 0};
};

TEST_F(AudioDeviceTest, AnIdleStreamIsLetGoAndAPlayBringsItBack) {
    EXPECT_EQ(device_.stream(), AudioDevice::Stream::Running) << "it runs from the opening";
    openEffect(60);
    // Play must meet a closed stream, or the test would not show that it brings one back.
    ASSERT_TRUE(waitFor([&] { return letGo(); }));
    EXPECT_TRUE(device_.isOpen());

    effect_.Play();
    EXPECT_TRUE(waitFor([&] { return effect_.Position() == effect_.Length(); }));
    EXPECT_TRUE(waitFor([&] { return letGo(); })) << "idle again after the sound";
}

TEST_F(AudioDeviceTest, TheStreamStaysWhileASoundLongerThanTheHoldPlays) {
    openEffect(400);
    ASSERT_TRUE(waitFor([&] { return letGo(); }));
    effect_.Play();
    ASSERT_TRUE(waitFor([&] { return effect_.Position() > 0; }));
    // Stops at nine tenths, since after the end the stream may rightly go. Of 400 ms that leaves
    // about 360 ms watched, nine times the 40 ms hold.
    while (effect_.Position() < effect_.Length() * 9 / 10) {
        ASSERT_TRUE(device_.running()) << "let go at " << effect_.Position();
        std::this_thread::sleep_for(5ms);
    }
}

TEST_F(AudioDeviceTest, TheStreamStaysWhileTheMusicSounds) {
    EndlessMusic music;
    device_.mixer()->setMusic(&music);
    device_.wake();
    // Thirty sleeps of 5 ms make at least 150 ms, more than three holds.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(device_.running()) << "let go after " << i * 5 << " ms";
        std::this_thread::sleep_for(5ms);
    }
    device_.mixer()->setMusic(nullptr);
    EXPECT_TRUE(waitFor([&] { return letGo(); }));
}

TEST_F(AudioDeviceTest, StopAndRewindWhileLetGoKeepTheirMeaning) {
    openEffect(200);
    effect_.Play();
    // Stop needs a position above zero to keep, otherwise the check after Rewind would prove
    // nothing.
    ASSERT_TRUE(waitFor([&] { return effect_.Position() > 0; }));
    effect_.Stop();
    const std::int32_t stoppedAt = effect_.Position();
    ASSERT_TRUE(waitFor([&] { return letGo(); }));
    EXPECT_EQ(effect_.Position(), stoppedAt);
    effect_.Rewind();
    EXPECT_EQ(effect_.Position(), 0);
}

TEST_F(AudioDeviceTest, ClosesCleanlyWhileTheStreamComesBack) {
    openEffect(100);
    // Each round plays on a closed stream. The last Play is followed at once by both closes, with
    // no wait for the stream.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(waitFor([&] { return letGo(); }));
        effect_.Play();
    }
    effect_.Close();
    device_.close();
    EXPECT_FALSE(device_.isOpen());
    EXPECT_TRUE(letGo());
    EXPECT_TRUE(device_.open(1)) << "opens again after a close";
}

} // namespace
} // namespace brikko
