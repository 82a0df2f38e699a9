#include "player_fixture.h"

#include <chrono>
#include <thread>

namespace brikko {
namespace {

using namespace std::chrono_literals;
using testing::waitFor;
using testing::waveFile;

class WavePlayerTest : public testing::PlayerTest {
protected:
    MediaPlayer& player() { return sound_->player(PlayerId::mpBoom); }
    std::int32_t framesOf(int milliseconds) {
        return std::int32_t(std::int64_t(sound_->device().frequency()) * milliseconds / 1000);
    }
};

TEST_F(WavePlayerTest, OpenFailsOnAMissingFileOrOneThatIsNoSound) {
    player().SetFileName("missing.wav");
    EXPECT_THROW(player().Open(), MediaError);
    EXPECT_FALSE(player().IsOpen());

    testing::writeBytes("text.wav", {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'});
    player().SetFileName("text.wav");
    EXPECT_THROW(player().Open(), MediaError);
    EXPECT_FALSE(player().IsOpen());
}

TEST_F(WavePlayerTest, PlaysToTheEndAndStaysThere) {
    openWith(player(), "boom.wav", waveFile(100));
    EXPECT_EQ(player().Length(), framesOf(100));
    EXPECT_EQ(player().Position(), 0);

    player().Play();
    ASSERT_TRUE(playsToTheEnd(player()));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(player().Position(), player().Length());
}

TEST_F(WavePlayerTest, PlayAtTheEndStartsAgainFromTheBeginning) {
    openWith(player(), "boom.wav", waveFile(100));
    player().Play();
    ASSERT_TRUE(playsToTheEnd(player()));

    player().Play();
    EXPECT_LT(player().Position(), player().Length());
    ASSERT_TRUE(waitFor([&] { return player().Position() > 0; }));
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(WavePlayerTest, PlayWhilePlayingGoesOn) {
    openWith(player(), "boom.wav", waveFile(300));
    player().Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > player().Length() / 3; }));
    const std::int32_t before = player().Position();
    ASSERT_LT(before, player().Length());

    player().Play();
    EXPECT_GE(player().Position(), before);
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(WavePlayerTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    openWith(player(), "boom.wav", waveFile(300));
    player().Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > player().Length() / 4; }));
    const std::int32_t reached = player().Position();
    player().Stop();
    const std::int32_t stoppedAt = player().Position();
    EXPECT_GE(stoppedAt, reached);
    ASSERT_LT(stoppedAt, player().Length());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(player().Position(), stoppedAt);

    player().Play();
    std::int32_t lowest = player().Position();
    ASSERT_TRUE(waitFor([&] {
        lowest = std::min(lowest, player().Position());
        return player().Position() == player().Length();
    }));
    EXPECT_EQ(lowest, stoppedAt);
}

TEST_F(WavePlayerTest, RewindGoesToTheStartAndStaysStopped) {
    openWith(player(), "boom.wav", waveFile(300));
    player().Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > 0; }));
    player().Rewind();
    EXPECT_EQ(player().Position(), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(player().Position(), 0);

    player().Play();
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(WavePlayerTest, CloseIsHarmlessTwiceAndTheFileCanBeOpenedAgain) {
    player().Close(); // never opened
    openWith(player(), "boom.wav", waveFile(300));
    player().Play();
    player().Close();
    player().Close();
    EXPECT_FALSE(player().IsOpen());

    openWith(player(), "short.wav", waveFile(50));
    EXPECT_EQ(player().Length(), framesOf(50));
    EXPECT_EQ(player().Position(), 0);
    player().Play();
    EXPECT_TRUE(playsToTheEnd(player()));
}

TEST_F(WavePlayerTest, EffectsOnTheirOwnChannelsSoundTogether) {
    MediaPlayer& other = sound_->player(PlayerId::mpDown);
    openWith(player(), "boom.wav", waveFile(300));
    openWith(other, "down.wav", waveFile(300));
    player().Play();
    other.Play();
    ASSERT_TRUE(waitFor([&] { return player().Position() > 0 && other.Position() > 0; }));
    EXPECT_LT(player().Position(), player().Length());
    EXPECT_LT(other.Position(), other.Length());
    EXPECT_TRUE(playsToTheEnd(player()));
    EXPECT_TRUE(playsToTheEnd(other));
}

} // namespace
} // namespace brikko
