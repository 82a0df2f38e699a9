#include "sound/sound_font_subset.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace brikko {
namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::bitset<128> programsOf(std::initializer_list<int> list) {
    std::bitset<128> out;
    for (const int p : list) out.set(std::size_t(p));
    return out;
}

// A synthesizer with one font loaded, rendering by hand.
class Synth {
public:
    explicit Synth(const std::string& font, bool chorus = false) {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", chorus ? 1 : 0);
        synth_ = new_fluid_synth(settings_);
        id_ = fluid_synth_sfload(synth_, font.c_str(), 1);
    }
    ~Synth() {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    bool loaded() const { return id_ != FLUID_FAILED; }

    std::set<std::pair<int, int>> presets() const {
        std::set<std::pair<int, int>> out;
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, id_);
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* p = fluid_sfont_iteration_next(font))
            out.insert({fluid_preset_get_banknum(p), fluid_preset_get_num(p)});
        return out;
    }

    // Half a second of one note on the program, on the channel.
    std::vector<std::int16_t> note(int channel, int program, int key) {
        fluid_synth_program_change(synth_, channel, program);
        fluid_synth_noteon(synth_, channel, key, 100);
        std::vector<std::int16_t> out(44100);
        fluid_synth_write_s16(synth_, 22050, out.data(), 0, 2, out.data(), 1, 2);
        return out;
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int id_ = FLUID_FAILED;
};

class SoundFontSubsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no " << kFont;
    }
    testing::TempDir dir_;
};

TEST_F(SoundFontSubsetTest, KeepsExactlyThePresetsOfTheProgramsInEveryBank) {
    const std::bitset<128> programs = programsOf({0, 33, 80});
    const auto subset = soundFontSubset(kFont, programs);
    ASSERT_TRUE(subset.has_value());
    EXPECT_LT(subset->size(), std::filesystem::file_size(kFont) / 3);
    testing::writeBytes("subset.sf2", *subset);

    Synth whole(kFont), cut("subset.sf2");
    ASSERT_TRUE(whole.loaded());
    ASSERT_TRUE(cut.loaded());
    std::set<std::pair<int, int>> expected;
    for (const auto& preset : whole.presets())
        if (programs[std::size_t(preset.second)]) expected.insert(preset);
    EXPECT_EQ(cut.presets(), expected);
    EXPECT_TRUE(expected.count({128, 0})) << "the drum kit";
}

// Same zones, same samples at their new places: the cut-down font sounds exactly like the whole.
TEST_F(SoundFontSubsetTest, SoundsExactlyLikeTheWholeFont) {
    const auto subset = soundFontSubset(kFont, programsOf({0, 4, 33, 80}));
    ASSERT_TRUE(subset.has_value());
    testing::writeBytes("subset.sf2", *subset);
    struct Note {
        int channel, program, key;
    };
    for (const Note n : {Note{0, 80, 72}, Note{1, 33, 36}, Note{2, 4, 60}, Note{3, 0, 48},
                         Note{9, 0, 38}, Note{9, 0, 42}}) {
        Synth whole(kFont), cut("subset.sf2");
        const std::vector<std::int16_t> expected = whole.note(n.channel, n.program, n.key);
        EXPECT_EQ(cut.note(n.channel, n.program, n.key), expected)
            << "channel " << n.channel << " program " << n.program << " key " << n.key;
        EXPECT_NE(expected, std::vector<std::int16_t>(expected.size(), 0));
    }
}

// The subset says whether its presets send to the chorus; when they do not, a note sounds the
// same with the chorus running or not, so it need not run.
TEST_F(SoundFontSubsetTest, SaysWhetherItsPresetsSendToTheChorus) {
    struct Case {
        int program, key;
        bool sends;
    };
    for (const Case c : {Case{0, 60, false}, Case{33, 36, false}, Case{80, 72, false},
                         Case{5, 60, true}, Case{48, 60, true}}) {
        bool sends = !c.sends;
        const auto subset = soundFontSubset(kFont, programsOf({c.program}), &sends);
        ASSERT_TRUE(subset.has_value());
        EXPECT_EQ(sends, c.sends) << "program " << c.program;
        testing::writeBytes("subset.sf2", *subset);
        Synth plain("subset.sf2", false), withChorus("subset.sf2", true);
        const bool same = plain.note(0, c.program, c.key) == withChorus.note(0, c.program, c.key);
        EXPECT_EQ(same, !c.sends) << "program " << c.program;
    }
}

TEST_F(SoundFontSubsetTest, RefusesWhatItCannotCut) {
    const std::vector<std::uint8_t> font = testing::readBytes(kFont);
    auto cut = [&](std::size_t keep) {
        return std::vector<std::uint8_t>(font.begin(), font.begin() + std::ptrdiff_t(keep));
    };
    testing::writeBytes("wave.sf2", testing::waveFile(20));
    testing::writeBytes("half.sf2", cut(font.size() / 2));
    testing::writeBytes("nearly.sf2", cut(font.size() - 100)); // into the last table
    struct Case {
        const char* file;
        std::bitset<128> programs;
    };
    for (const Case& c :
         {Case{"missing.sf2", programsOf({0})}, Case{"wave.sf2", programsOf({0})},
          Case{"half.sf2", programsOf({0})}, Case{"nearly.sf2", programsOf({0})}, Case{kFont, {}}})
        EXPECT_FALSE(soundFontSubset(c.file, c.programs).has_value()) << c.file;
}

} // namespace
} // namespace brikko
