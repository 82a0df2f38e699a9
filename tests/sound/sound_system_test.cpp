/*
 * Checks how the sound system opens, refuses and reopens its device, with SDL's driver picked
 * through SDL_AUDIODRIVER so that no real sound card is needed. Each test sets the variable before
 * it builds a SoundSystem, since the constructor already tries the device. Locals are destroyed in
 * reverse order, so the system goes before the synth maker, the variable and any temporary folder
 * it was using.
 */
#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace brikko {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied because setenv may invalidate the string getenv returned. A variable that was
        // unset leaves old_ empty, so the destructor removes it rather than setting it to "".
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<MediaPlayer*> allSix(SoundSystem& s) {
    std::vector<MediaPlayer*> players;
    for (const PlayerId id : {PlayerId::mpMidi, PlayerId::mpDown, PlayerId::mpBoom,
                              PlayerId::mpTable, PlayerId::mpCong, PlayerId::mpLine})
        players.push_back(&s.player(id));
    return players;
}

void giveFiles(SoundSystem& s) {
    testing::writeBytes("BriMusic.mid", testing::shortTune());
    testing::writeBytes("BriSound0.wav", testing::waveFile(50));
    s.player(PlayerId::mpMidi).SetFileName("BriMusic.mid");
    for (const PlayerId id : {PlayerId::mpBoom, PlayerId::mpDown, PlayerId::mpLine,
                              PlayerId::mpTable, PlayerId::mpCong})
        s.player(id).SetFileName("BriSound0.wav");
}

TEST(SoundSystem, WithoutADeviceEveryOpenFailsAndCloseIsHarmless) {
    testing::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    LinkedSynthMaker synths;
    SoundSystem sound(synths);
    EXPECT_FALSE(sound.deviceOpen());
    EXPECT_FALSE(sound.deviceError().empty());

    giveFiles(sound);
    for (MediaPlayer* p : allSix(sound)) {
        EXPECT_THROW(p->Open(), MediaError);
        EXPECT_FALSE(p->IsOpen());
        p->Close();
    }
}

TEST(SoundSystem, AllSixOpenOnTheDeviceAndTheDeviceOpensAgainAfterwards) {
    testing::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The second round can open the device only if the first round's SoundSystem released it when
    // destroyed in mid-play.
    for (int round = 0; round < 2; ++round) {
        LinkedSynthMaker synths;
        SoundSystem sound(synths);
        ASSERT_TRUE(sound.deviceOpen()) << sound.deviceError();
        giveFiles(sound);
        for (MediaPlayer* p : allSix(sound)) {
            EXPECT_NO_THROW(p->Open());
            EXPECT_TRUE(p->IsOpen());
        }
        sound.player(PlayerId::mpMidi).Play();
        sound.player(PlayerId::mpBoom).Play();
        // Going out of scope while playing closes players and device in order.
    }
}

TEST(SoundSystem, ASecondDeviceDoesNotTakeOverTheMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LinkedSynthMaker synths;
    SoundSystem first(synths);
    ASSERT_TRUE(first.deviceOpen()) << first.deviceError();
    AudioDevice second;
    // The dummy driver has just opened for first, so the refusal comes from first still holding
    // the device.
    EXPECT_FALSE(second.open(1));
    EXPECT_TRUE(first.deviceOpen());
}

} // namespace
} // namespace brikko
