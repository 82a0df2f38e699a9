// The mixer on its own, buffer by buffer, without a device.

#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace brikko {
namespace {

// Music of one constant sample value, or silence.
class ConstantMusic final : public MusicSource {
public:
    explicit ConstantMusic(std::int16_t value) : value_(value) {}
    bool renderMusic(std::int16_t* out, int frames, int channels) override {
        for (int i = 0; i < frames * channels; ++i) out[i] = value_;
        ++renders;
        // Reports whether the music sounded, which the mixer uses to decide if it stays active; a
        // value of 0 still fills the buffer but counts as silence.
        return value_ != 0;
    }
    // Counts the calls, so that a test can prove that music taken out of the mixer is not rendered
    // again.
    int renders = 0;

private:
    std::int16_t value_;
};

// Mixes one buffer into memory prefilled with 1234, so a sample the mixer fails to write shows up
// as 1234 instead of passing for silence.
std::vector<std::int16_t> mixed(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(std::size_t(frames * mixer.outputChannels()), 1234);
    mixer.mix(out.data(), frames);
    return out;
}

// Five frames are played through buffers of three: the first takes 1, 2, 3, the second takes 4, 5
// and is filled up with a 0. The channel stops in the buffer where its sound runs out, and its
// position stays at the length, 5, instead of going back to 0.
TEST(Mixer, AChannelPlaysItsSoundOnceAndStopsAtItsEnd) {
    Mixer mixer(2, 1);
    const std::vector<std::int16_t> sound{1, 2, 3, 4, 5};
    mixer.setSound(1, sound.data(), 5);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{0, 0, 0})) << "before play";

    mixer.play(1);
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(mixer.position(1), 3);
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{4, 5, 0}));
    EXPECT_EQ(mixer.position(1), 5);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(mixer.position(1), 5);
}

TEST(Mixer, PlayAtTheEndStartsAgainAndPlayWhilePlayingGoesOn) {
    Mixer mixer(1, 1);
    const std::vector<std::int16_t> sound{1, 2, 3, 4};
    mixer.setSound(0, sound.data(), 4);
    mixer.play(0);
    mixed(mixer, 4);
    ASSERT_EQ(mixer.position(0), 4);

    mixer.play(0);
    // The position is back at 0 as soon as play returns, without waiting for the next buffer.
    EXPECT_EQ(mixer.position(0), 0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{1, 2}));
    // The channel is in the middle of its sound here, so play must change nothing: the next buffer
    // goes on with 3, 4.
    mixer.play(0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{3, 4}));
}

TEST(Mixer, StopKeepsThePlaceAndRewindGoesBackToTheStart) {
    Mixer mixer(1, 1);
    const std::vector<std::int16_t> sound{1, 2, 3, 4, 5, 6};
    mixer.setSound(0, sound.data(), 6);
    mixer.play(0);
    mixed(mixer, 2);
    mixer.stop(0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(mixer.position(0), 2);
    mixer.play(0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{3, 4}));

    mixer.rewind(0);
    // Rewind also stops the channel; the 1 below is heard only because play is called again.
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixer.position(0), 0);
    mixer.play(0);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{1}));
}

TEST(Mixer, ChannelsAddOntoTheMusicClippedTo16Bits) {
    struct Case {
        std::int16_t music, first, second, expected;
    };
    // The sums are 100 + 20 + 3 = 123, then 33000 and -33000, which lie outside 16 bits and must
    // be held at 32767 and -32768 instead of wrapping round to the other sign, and last -5 + 5 + 0
    // = 0.
    for (const Case c : {Case{100, 20, 3, 123}, Case{30000, 2000, 1000, 32767},
                         Case{-30000, -2000, -1000, -32768}, Case{-5, 5, 0, 0}}) {
        Mixer mixer(2, 2);
        ConstantMusic music(c.music);
        mixer.setMusic(&music);
        // Four samples are two frames of two output channels, hence the length of 2 given to
        // setSound.
        const std::vector<std::int16_t> first(4, c.first), second(4, c.second);
        mixer.setSound(0, first.data(), 2);
        mixer.setSound(1, second.data(), 2);
        mixer.play(0);
        mixer.play(1);
        EXPECT_EQ(mixed(mixer, 2), std::vector<std::int16_t>(4, c.expected))
            << c.music << " + " << c.first << " + " << c.second;
    }
}

// Lengths and positions are in frames, not samples: six samples on two output channels make a
// sound of 3. After two frames the position is 2, although four samples have gone out, and the
// last frame is followed by a zero for both outputs.
TEST(Mixer, FramesCountWholeFramesOfEveryOutputChannel) {
    Mixer mixer(1, 2);
    const std::vector<std::int16_t> sound{1, -1, 2, -2, 3, -3};
    mixer.setSound(0, sound.data(), 3);
    mixer.play(0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{1, -1, 2, -2}));
    EXPECT_EQ(mixer.position(0), 2);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{3, -3, 0, 0}));
}

TEST(Mixer, ANewSoundStartsStoppedAtTheStartAndNoSoundNeverPlays) {
    Mixer mixer(1, 1);
    const std::vector<std::int16_t> a{1, 2, 3}, b{7, 8};
    mixer.setSound(0, a.data(), 3);
    mixer.play(0);
    mixed(mixer, 1);
    // Replaces a sound that is playing and has reached position 1. If the place were kept, the
    // next play would begin with 8 instead of 7.
    mixer.setSound(0, b.data(), 2);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixer.position(0), 0);
    mixer.play(0);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{7, 8}));

    // A null sound of length 0 takes the sound away; play must then leave the channel stopped, as
    // there is nothing to read.
    mixer.setSound(0, nullptr, 0);
    mixer.play(0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{0}));
}

TEST(Mixer, ChannelNumbersOutOfRangeAreIgnored) {
    Mixer mixer(1, 1);
    const std::vector<std::int16_t> sound{9};
    // With one channel only number 0 exists, so 1 is the first number past the end. Each call must
    // do nothing, and the two queries answer false and 0.
    for (int channel : {-1, 1, 99}) {
        mixer.setSound(channel, sound.data(), 1);
        mixer.play(channel);
        EXPECT_FALSE(mixer.playing(channel));
        EXPECT_EQ(mixer.position(channel), 0);
        mixer.stop(channel);
        mixer.rewind(channel);
    }
    // Channel 0 must still be silent: a bad number may not be bent into the valid range and land
    // there.
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{0}));
}

// What keeps the device awake: a playing channel or music that sounded on the last buffer.
TEST(Mixer, ActiveWhileAChannelPlaysOrTheMusicSounds) {
    Mixer mixer(1, 1);
    std::vector<std::int16_t> out(4);
    EXPECT_FALSE(mixer.active());
    EXPECT_FALSE(mixer.mix(out.data(), 4));

    const std::vector<std::int16_t> sound{1, 1};
    mixer.setSound(0, sound.data(), 2);
    mixer.play(0);
    EXPECT_TRUE(mixer.active());
    // Two of the four frames hold sound, so this buffer still counts as sounding, although the
    // channel has ended by the time mix returns and active is false right after it.
    EXPECT_TRUE(mixer.mix(out.data(), 4));
    EXPECT_FALSE(mixer.active()) << "played out";
    EXPECT_FALSE(mixer.mix(out.data(), 4));

    ConstantMusic silent(0), loud(7);
    mixer.setMusic(&silent);
    EXPECT_FALSE(mixer.mix(out.data(), 4));
    EXPECT_FALSE(mixer.active());
    mixer.setMusic(&loud);
    // For music, active repeats what the last render reported, so newly set music does not count
    // until a buffer has been mixed.
    EXPECT_FALSE(mixer.active()) << "not rendered yet";
    EXPECT_TRUE(mixer.mix(out.data(), 4));
    EXPECT_TRUE(mixer.active());
    mixer.setMusic(nullptr);
    // Taking the music away clears that report at once, with no further mix needed; otherwise the
    // old music would keep the mixer active.
    EXPECT_FALSE(mixer.active());
    EXPECT_FALSE(mixer.mix(out.data(), 4));
    EXPECT_EQ(loud.renders, 1);
}

} // namespace
} // namespace brikko
