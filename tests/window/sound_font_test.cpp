// Music without a sound font: only the music is off, the effects play, and the player is told
// why; the sound font is found where Debian puts it.

#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/game_engine.h"
#include "sound/sound_font_path.h"
#include "temp_dir.h"
#include "window/window_fixture.h"

namespace brikko {
namespace {

// Inheriting the fixture publicly lets the test set its hooks and read its logs directly; no
// window exists until make() is called.
class NoSoundFontTest : public ::testing::Test, public testing::WindowFixture {};

TEST_F(NoSoundFontTest, OnlyTheMusicIsOffAndThePlayerIsToldWhy) {
    // Must be set before make(), whose player factory runs this hook on the new set; set later,
    // the music would open normally.
    preparePlayers = [](testing::RecordingPlayers& players) {
        players.player(PlayerId::mpMidi).failNoFont = true;
    };
    TfmGame& window = make();
    int opens = 0;
    // A recording player logs Open before it throws, so the failed mpMidi counts too: 1 for the
    // music and 5 for the effects make 6.
    for (const std::string& event : playerLog)
        if (event.find(".Open") != std::string::npos) ++opens;
    EXPECT_EQ(opens, 6); // the effects still open after the music failed
    EXPECT_EQ(testing::state(window).SoundOK, kTrue);
    EXPECT_EQ(std::count(playerLog.begin(), playerLog.end(), "mpMidi.Play"), 0);
    // Has to be an ASSERT, since the lines below index requests[0], which an empty list does not
    // have.
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text,
              QString::fromUtf8(kNoSoundFontText.data(), int(kNoSoundFontText.size())));
    EXPECT_EQ(messages.requests[0].icon, MessageIcon::Warning);

    // The effects switch still works, as it does only with sound.
    QTest::keyClick(&window, Qt::Key_F8);
    EXPECT_EQ(testing::state(window).EffectsOn, kFalse);
}

TEST(SoundFontPath, TheChosenOneThenTheFirstReadableCandidate) {
    testing::TempDir dir;
    std::ofstream("default-GM.sf2") << "font";
    std::ofstream("TimGM6mb.sf2") << "font";
    // A folder with a sound font's name exists but is no readable file, so the search must pass
    // over it.
    std::filesystem::create_directory("folder.sf2");
    // The vectors below keep only c_str() pointers, so these strings must stay alive and unchanged
    // until the loop ends.
    const std::string here = dir.path().string() + "/";
    const std::string missing = here + "missing.sf2";
    const std::string folder = here + "folder.sf2";
    const std::string debian = here + "default-GM.sf2";
    const std::string tim = here + "TimGM6mb.sf2";
    const std::vector<const char*> all = {missing.c_str(), folder.c_str(), debian.c_str(),
                                          tim.c_str()};
    const std::vector<const char*> none = {missing.c_str(), folder.c_str()};
    struct Case {
        const char* what;
        const char* chosen;
        const std::vector<const char*>& candidates;
        std::string found;
    };
    // In the first case the search skips missing.sf2 and folder.sf2 and stops at default-GM.sf2,
    // before TimGM6mb.sf2. A chosen file that is missing gives an empty result, although the same
    // list holds two readable files.
    const Case cases[] = {
        {"nothing chosen: the first readable file", nullptr, all, debian},
        {"an empty choice counts as none", "", all, debian},
        {"the chosen file", tim.c_str(), all, tim},
        {"a chosen file that is missing hides no mistake", missing.c_str(), all, ""},
        {"no candidate is a file", nullptr, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findSoundFont(c.chosen, c.candidates), c.found);
    }
}

} // namespace
} // namespace brikko
