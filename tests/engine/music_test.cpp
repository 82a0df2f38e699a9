// The music controls: the progress bar, music on and off, and the choice of a music file.

#include "engine/engine_fixture.h"
#include "platform/virtual_keys.h"

namespace brikko::testing {
namespace {

using MusicTest = EngineTest;

TEST_F(MusicTest, TheBarShowsTheShareOfTheMusicPlayed) {
    // The bar is 100 x position / length, rounded down: 999 of 1000 gives 99, and 2000000000 of
    // 2100000000 gives 95. The file without length comes right after a case that leaves the bar at
    // 100, so its 0 must really have been written.
    struct Case {
        std::int32_t position, length, bar;
    } cases[] = {
        {0, 1000, 0},
        {999, 1000, 99},
        {1000, 1000, 100},
        {2000000000, 2100000000, 95}, // 100 x position does not fit in 32 bits
        {INT32_MAX, INT32_MAX, 100},
        {5, 0, 0}, // a file without length: no error
    };
    for (const Case& c : cases) {
        fake.mpMidi.position_ = c.position;
        fake.mpMidi.length_ = c.length;
        engine.tMidiTimer();
        EXPECT_EQ(fake.view.musicBar_, c.bar) << c.position << "/" << c.length;
    }
}

TEST_F(MusicTest, MusicOffAndOnAgain) {
    engine.sbMPlayClick();
    EXPECT_FALSE(state().MusicOn);
    // Switching off stops the timer along with the music, so the hidden bar is no longer updated.
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"mpMidi.Stop", "tMidi.Enabled 0", "Hide pbMidi"}));
    fake.log.clear();
    engine.sbMPlayClick();
    EXPECT_EQ(state().MusicOn, kTrue);
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"mpMidi.Play", "tMidi.Enabled 1", "Show pbMidi"}));
}

TEST_F(MusicTest, MusicSwitchedOnDuringAPausePlays) {
    StartGame(0, 0);
    // The music is off before the pause begins, so the Play checked below can come only from the
    // key.
    state().MusicOn = kFalse;
    engine.sbPauseClick();
    fake.log.clear();
    std::uint16_t f9 = vk::F9;
    engine.FormKeyDown(f9, 0);
    EXPECT_TRUE(fake.log.has("mpMidi.Play"));
    // The music key acts on the music alone and does not resume the game.
    EXPECT_TRUE(state().Paused);
}

class MusicChoiceTest : public MusicTest {
protected:
    // The picture exists but cannot be opened, which separates a file the player refuses from a
    // file that is missing.
    void SetUp() override {
        fake.files.existing_ = {"/music/song.mid", "/music/picture.bmp"};
        fake.mpMidi.unplayable_ = {"/music/picture.bmp"};
    }
};

TEST_F(MusicChoiceTest, ANewFileReplacesTheMusicWithTheGamePausedAroundTheDialog) {
    StartGame(0, 0);
    fake.dialogs.musicFile_ = "/music/song.mid";
    fake.log.clear();
    engine.sbMSelectClick();
    // The pause stops the tick and the music before the dialog opens. The old file is closed
    // before the new one is opened, and the bar goes back to 0. Play appears twice: once for the
    // new file, once when the game resumes.
    EXPECT_EQ(fake.log.only({"mpMidi", "ChooseMusicFile", "tMidi", "SetMusicBar", "Show pbMidi",
                             "tBrikko.Enabled"}),
              (std::vector<std::string>{"tBrikko.Enabled 0", "mpMidi.Stop", "ChooseMusicFile",
                                        "mpMidi.Close", "mpMidi.Open /music/song.mid",
                                        "mpMidi.Play", "SetMusicBar 0", "Show pbMidi",
                                        "tMidi.Enabled 1", "mpMidi.Play", "tBrikko.Enabled 1"}));
    EXPECT_EQ(fake.mpMidi.FileName(), "/music/song.mid");
    EXPECT_FALSE(state().Paused);
}

TEST_F(MusicChoiceTest, WithTheMusicOffTheNewFileIsOpenedButNotPlayed) {
    state().MusicOn = kFalse;
    fake.dialogs.musicFile_ = "/music/song.mid";
    engine.sbMSelectClick();
    // The file is opened even though the music is off, so switching the music on later finds it
    // ready.
    EXPECT_TRUE(fake.log.has("mpMidi.Open /music/song.mid"));
    EXPECT_FALSE(fake.log.has("mpMidi.Play"));
    EXPECT_FALSE(fake.log.has("Show pbMidi"));
}

TEST_F(MusicChoiceTest, CancellingResumesTheGameAndKeepsTheMusic) {
    StartGame(0, 0);
    fake.log.clear();
    // No file was set, so the fake dialog returns an empty result, which stands for Cancel.
    engine.sbMSelectClick();
    EXPECT_FALSE(state().Paused);
    EXPECT_EQ(fake.mpMidi.FileName(), "BriMusic.mid");
    EXPECT_FALSE(fake.log.has("mpMidi.Close"));
}

TEST_F(MusicChoiceTest, AMissingFileLeavesTheMusicAsItWas) {
    StartGame(0, 0);
    fake.dialogs.musicFile_ = "/music/gone.mid";
    fake.log.clear();
    engine.sbMSelectClick();
    EXPECT_TRUE(fake.log.has("Warning File not found. Try again..."));
    EXPECT_EQ(fake.dialogs.messages_.back().second, "BRIKKO");
    // The file is looked for before the player is touched, so the old music stays open.
    EXPECT_FALSE(fake.log.has("mpMidi.Close"));
    EXPECT_EQ(fake.mpMidi.FileName(), "BriMusic.mid");
    EXPECT_FALSE(state().Paused);
}

TEST_F(MusicChoiceTest, AFileThePlayerCannotOpenBringsThePreviousMusicBack) {
    fake.dialogs.musicFile_ = "/music/picture.bmp";
    engine.sbMSelectClick();
    // The old music is closed by the time the new file fails, so it has to be opened again, and
    // this happens before the warning appears. With no game running there is no pause and so no
    // Stop at the front.
    EXPECT_EQ(fake.log.only({"mpMidi", "Warning"}),
              (std::vector<std::string>{"mpMidi.Close", "mpMidi.Open /music/picture.bmp",
                                        "mpMidi.Open BriMusic.mid",
                                        "Warning This file cannot be played.", "mpMidi.Play"}));
    EXPECT_EQ(fake.dialogs.messages_.back().second, "BRIKKO");
    EXPECT_TRUE(fake.mpMidi.IsOpen());
    // Open works on the stored file name, so bringing the music back means restoring that name
    // too.
    EXPECT_EQ(fake.mpMidi.FileName(), "BriMusic.mid");
}

TEST_F(MusicChoiceTest, AClosedMusicPlayerIsNeverAsked) {
    // With the old music unplayable as well, the attempt to bring it back also fails and the
    // player stays closed.
    fake.mpMidi.unplayable_.insert("BriMusic.mid");
    fake.dialogs.musicFile_ = "/music/picture.bmp";
    engine.sbMSelectClick();
    ASSERT_FALSE(fake.mpMidi.IsOpen());
    StartGame(0, 0);
    fake.log.clear();
    // These calls go through both timers, a pause with its resume, and the music switched off and
    // on.
    engine.tMidiTimer();
    engine.tBrikkoTimer();
    engine.sbPauseClick();
    engine.sbPauseClick();
    engine.sbMPlayClick();
    engine.sbMPlayClick();
    // The fake logs Position and Length too, so a count of 0 rules out queries as well as
    // commands.
    EXPECT_EQ(fake.log.count("mpMidi"), 0);
}

TEST_F(MusicChoiceTest, DuringAPauseTheChoiceDoesNothing) {
    StartGame(0, 0);
    engine.sbPauseClick();
    fake.log.clear();
    engine.sbMSelectClick();
    // An empty log means that not even the dialog was shown.
    EXPECT_TRUE(fake.log.events().empty());
}

} // namespace
} // namespace brikko::testing
