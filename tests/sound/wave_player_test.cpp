/*
 * Plays two effects at once on separate players and checks that they overlap and that each reaches
 * its end.
 */
#include "player_fixture.h"

namespace brikko {
namespace {

using testing::waitFor;
using testing::waveFile;

class WavePlayerTest : public testing::PlayerTest {};

TEST_F(WavePlayerTest, EffectsOnTheirOwnChannelsSoundTogether) {
    MediaPlayer& boom = sound_->player(PlayerId::mpBoom);
    MediaPlayer& down = sound_->player(PlayerId::mpDown);
    openWith(boom, "boom.wav", waveFile(300));
    openWith(down, "down.wav", waveFile(300));
    boom.Play();
    down.Play();
    // Both must be past zero in the same poll; had one waited for the other, the length checks
    // below would catch the finished one.
    ASSERT_TRUE(waitFor([&] { return boom.Position() > 0 && down.Position() > 0; }));
    EXPECT_LT(boom.Position(), boom.Length());
    EXPECT_LT(down.Position(), down.Length());
    EXPECT_TRUE(playsToTheEnd(boom));
    EXPECT_TRUE(playsToTheEnd(down));
}

} // namespace
} // namespace brikko
