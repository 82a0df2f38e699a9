// The sound system as the program gets it: from its module, brought up on the loader's thread,
// with the music's synthesizer from the synthesizer module. This program links neither SDL nor
// FluidSynth.

#include "sound/midi_file.h"
#include "sound/sound_loader.h"
#include "sound/synth_loader.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace brikko {
namespace {

using testing::waitFor;

TEST(SoundModule, BringsUpTheDeviceAndPlayersThatPlayEffectsAndMusic) {
    testing::TempDir dir;
    SoundLoader loader(BRIKKO_SOUND_MODULE, BRIKKO_SYNTH_MODULE);
    std::unique_ptr<SoundOutput> sound = loader.take();
    ASSERT_NE(sound, nullptr) << loader.error();
    ASSERT_TRUE(sound->deviceOpen()) << sound->deviceError();
    EXPECT_EQ(loader.take(), nullptr) << "handed over once";

    testing::writeBytes("boom.wav", testing::waveFile(50));
    testing::writeBytes("music.mid", testing::shortTune());
    MediaPlayer& boom = sound->player(PlayerId::mpBoom);
    MediaPlayer& music = sound->player(PlayerId::mpMidi);
    boom.SetFileName("boom.wav");
    music.SetFileName("music.mid");
    boom.Open();
    music.Open();
    boom.Play();
    music.Play();
    EXPECT_TRUE(waitFor([&] { return boom.Position() == boom.Length(); }));
    ASSERT_TRUE(waitFor([&] { return music.Position() > 0; })) << "no synthesizer";
    EXPECT_TRUE(waitFor([&] { return music.Position() == music.Length(); }));
}

// The game tells a failed Open by its exception type, thrown inside the module.
TEST(SoundModule, AFailedOpenRaisesTheMediaErrorTheGameCatches) {
    testing::TempDir dir;
    SoundLoader loader(BRIKKO_SOUND_MODULE, BRIKKO_SYNTH_MODULE);
    std::unique_ptr<SoundOutput> sound = loader.take();
    ASSERT_NE(sound, nullptr) << loader.error();
    MediaPlayer& line = sound->player(PlayerId::mpLine);
    line.SetFileName("missing.wav");
    EXPECT_THROW(line.Open(), MediaError);
    EXPECT_FALSE(line.IsOpen());
}

TEST(SoundModule, AMissingModuleGivesNoSoundSystemAndSaysWhy) {
    testing::TempDir dir;
    SoundLoader loader("missing/brikko-sound.so", BRIKKO_SYNTH_MODULE);
    EXPECT_EQ(loader.take(), nullptr);
    EXPECT_FALSE(loader.error().empty());
}

TEST(SoundModule, AMissingSynthesizerModuleMakesNoSynthesizer) {
    ModuleSynthMaker synths("missing/brikko-synth.so");
    MidiFile music;
    EXPECT_EQ(synths.makeSynth(music, "font.sf2", 44100), nullptr);
    EXPECT_EQ(synths.makeSynth(music, "font.sf2", 44100), nullptr);
}

} // namespace
} // namespace brikko
