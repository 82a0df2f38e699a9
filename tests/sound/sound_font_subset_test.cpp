/*
 * Cuts a SoundFont down to chosen programs and checks the result in two ways. FluidSynth loads the
 * cut font beside the whole one, and their preset lists and rendered notes must agree; a small
 * chunk reader also compares the sample headers and points directly. The last test feeds in files
 * that cannot be cut and looks for the reason given. The tests share one installed font and are
 * skipped where it is absent.
 */
#include "sound/sound_font_subset.h"

#include "silent_fifo.h"
#include "sound_files.h"
#include "temp_dir.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace brikko {
namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Program numbers run from 0 to 127; bitset::set throws for any other, a negative one included, as
// the cast makes it huge.
std::bitset<128> programsOf(std::initializer_list<int> list) {
    std::bitset<128> out;
    for (const int p : list) out.set(std::size_t(p));
    return out;
}

// A synthesizer with one font loaded, rendering by hand.
class Synth {
public:
    explicit Synth(const std::string& font, bool chorus = false) {
        // A null handler on every level keeps FluidSynth's messages out of the test output.
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        // Reverb stays off, and chorus runs only on request, so that a difference between two
        // renders comes from the font or from the chorus under test.
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", chorus ? 1 : 0);
        synth_ = new_fluid_synth(settings_);
        // The last argument makes the channels take their presets anew from this font. A failed
        // load leaves FLUID_FAILED in id_, which loaded() reports.
        id_ = fluid_synth_sfload(synth_, font.c_str(), 1);
    }
    ~Synth() {
        // The synthesizer goes first, because it uses the settings it was made from.
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    bool loaded() const { return id_ != FLUID_FAILED; }

    // Gives each preset as a pair of bank and program. The font must have loaded, since it is
    // looked up by its id.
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
        // 22050 frames of two channels are 44100 samples. Left is written from index 0 and right
        // from index 1, both in steps of 2, which interleaves them. The note is never released, so
        // a second call on the same object would carry its sound over; the tests make a new Synth
        // for each note.
        std::vector<std::int16_t> out(44100);
        fluid_synth_write_s16(synth_, 22050, out.data(), 0, 2, out.data(), 1, 2);
        return out;
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int id_ = FLUID_FAILED;
};

// The sample headers and sample points of a SoundFont 2 file, as the format lays them out.
struct SampleHeader {
    std::string name;
    // Counted in sample points from the start of smpl, not in bytes; end is one past the last
    // point, so end - start is the length.
    std::uint32_t start, end, loopStart, loopEnd;
};
struct FontSamples {
    std::vector<SampleHeader> headers; // without the terminator
    std::vector<std::int16_t> points;
};

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
// would be shifted into the sign bit. The bytes 10 01 00 00 in hex give 0x110, or 272.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Expects a well-formed font, as it follows the chunk sizes as they stand. It starts at 12, behind
// the RIFF tag, the size and the form type, and takes each chunk there for a list, whose own
// chunks begin after 8 bytes of header and 4 of list type.
FontSamples samplesOf(const std::vector<std::uint8_t>& f) {
    FontSamples out;
    // The chunks of every list: the sample points in smpl, the headers in shdr.
    for (std::size_t at = 12; at + 12 <= f.size();) {
        const std::size_t size = le32(&f[at + 4]);
        for (std::size_t sub = at + 12; sub + 8 <= at + 8 + size;) {
            const std::size_t subSize = le32(&f[sub + 4]);
            const std::uint8_t* body = &f[sub + 8];
            if (std::memcmp(&f[sub], "smpl", 4) == 0) {
                out.points.resize(subSize / 2);
                // Copied rather than read through a cast pointer, since the bytes need not be
                // aligned for 16-bit access; halving and doubling the size drops an odd last byte.
                std::memcpy(out.points.data(), body, subSize / 2 * 2);
            } else if (std::memcmp(&f[sub], "shdr", 4) == 0) {
                // Headers are 46 bytes each, and the condition asks for room for one more behind
                // the current one, which leaves out the terminator: 138 bytes hold three records,
                // and h takes 0 and 46 but not 92. A name may fill its 20 bytes without a closing
                // zero, so its length is bounded.
                for (std::size_t h = 0; h + 2 * 46 <= subSize; h += 46)
                    out.headers.push_back(
                        {std::string(reinterpret_cast<const char*>(body + h),
                                     strnlen(reinterpret_cast<const char*>(body + h), 20)),
                         le32(body + h + 20), le32(body + h + 24), le32(body + h + 28),
                         le32(body + h + 32)});
            }
            // RIFF pads a chunk of odd size with one byte that the size does not count: a size of
            // 5 moves on by 8 + 5 + 1 = 14.
            sub += 8 + subSize + (subSize & 1);
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

class SoundFontSubsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no " << kFont;
    }
    testing::TempDir dir_;
};

TEST_F(SoundFontSubsetTest, KeepsExactlyThePresetsOfTheProgramsInEveryBank) {
    const std::bitset<128> programs = programsOf({0, 33, 80});
    const CutSoundFont subset = soundFontSubset(kFont, programs);
    ASSERT_TRUE(subset) << subset.refused;
    // Keeping the presets right is not enough: the size falls this far only if unused samples are
    // dropped too.
    EXPECT_LT(subset.font.size(), std::filesystem::file_size(kFont) / 3);
    testing::writeBytes("subset.sf2", subset.font);

    Synth whole(kFont), cut("subset.sf2");
    ASSERT_TRUE(whole.loaded());
    ASSERT_TRUE(cut.loaded());
    std::set<std::pair<int, int>> expected;
    // The expectation comes from the whole font itself, filtered by program number alone, so a
    // program's variants in other banks must survive as well.
    for (const auto& preset : whole.presets())
        if (programs[std::size_t(preset.second)]) expected.insert(preset);
    EXPECT_EQ(cut.presets(), expected);
    // Drum kits sit in bank 128, and asking for program 0 brings the one numbered 0 along. This
    // also makes sure that the comparison above covered a drum kit.
    EXPECT_TRUE(expected.count({128, 0})) << "the drum kit";
}

// Same zones, same samples at their new places: the cut-down font sounds exactly like the whole.
TEST_F(SoundFontSubsetTest, SoundsExactlyLikeTheWholeFont) {
    const CutSoundFont subset = soundFontSubset(kFont, programsOf({0, 4, 33, 80}));
    ASSERT_TRUE(subset) << subset.refused;
    testing::writeBytes("subset.sf2", subset.font);
    struct Note {
        int channel, program, key;
    };
    // Channel 9, counted from 0, is the drum channel, so there program 0 picks the drum kit and
    // the key picks the drum.
    for (const Note n : {Note{0, 80, 72}, Note{1, 33, 36}, Note{2, 4, 60}, Note{3, 0, 48},
                         Note{9, 0, 38}, Note{9, 0, 42}}) {
        Synth whole(kFont), cut("subset.sf2");
        const std::vector<std::int16_t> expected = whole.note(n.channel, n.program, n.key);
        EXPECT_EQ(cut.note(n.channel, n.program, n.key), expected)
            << "channel " << n.channel << " program " << n.program << " key " << n.key;
        // Two silent renders would be equal as well, so the whole font must be heard for the
        // comparison to mean anything.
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
        const CutSoundFont subset = soundFontSubset(kFont, programsOf({c.program}));
        ASSERT_TRUE(subset) << subset.refused;
        EXPECT_EQ(subset.sendsToChorus, c.sends) << "program " << c.program;
        testing::writeBytes("subset.sf2", subset.font);
        Synth plain("subset.sf2", false), withChorus("subset.sf2", true);
        // Both synthesizers play the same cut font and differ only in the chorus unit. For
        // programs 5 and 48 the renders must differ, which shows that the flag is set for a chorus
        // that can really be heard.
        const bool same = plain.note(0, c.program, c.key) == withChorus.note(0, c.program, c.key);
        EXPECT_EQ(same, !c.sends) << "program " << c.program;
    }
}

// Each kept sample has its own points, its loop at the same place in them, and then the 46
// points of silence the format requires (the whole font itself has no silence between many of
// its samples).
TEST_F(SoundFontSubsetTest, KeepsEachSamplesPointsFollowedByTheSilenceTheFormatRequires) {
    const CutSoundFont subset = soundFontSubset(kFont, programsOf({0, 33, 80}));
    ASSERT_TRUE(subset) << subset.refused;
    const FontSamples whole = samplesOf(testing::readBytes(kFont));
    const FontSamples cut = samplesOf(subset.font);
    // Without enough headers the loop below would check little or nothing and still pass.
    ASSERT_GT(cut.headers.size(), 10u);
    // Samples are matched by name and length, because their start moves when others are cut out.
    // The pointers refer into whole.headers, which must not change while the map is in use.
    std::map<std::pair<std::string, std::uint32_t>, const SampleHeader*> original;
    for (const SampleHeader& h : whole.headers) original[{h.name, h.end - h.start}] = &h;
    for (const SampleHeader& h : cut.headers) {
        SCOPED_TRACE(h.name);
        const auto found = original.find({h.name, h.end - h.start});
        ASSERT_NE(found, original.end());
        const SampleHeader& o = *found->second;
        // Must come before the comparisons, which read up to 46 points past the end of the sample.
        ASSERT_LE(h.end + 46, cut.points.size());
        EXPECT_TRUE(std::equal(cut.points.begin() + h.start, cut.points.begin() + h.end,
                               whole.points.begin() + o.start, whole.points.begin() + o.end));
        // Loop points are absolute positions in the file, so only their distance from the sample's
        // start can be compared between the two fonts.
        EXPECT_EQ(h.loopStart - h.start, o.loopStart - o.start);
        EXPECT_EQ(h.loopEnd - h.start, o.loopEnd - o.start);
        EXPECT_EQ(
            std::vector<std::int16_t>(cut.points.begin() + h.end, cut.points.begin() + h.end + 46),
            std::vector<std::int16_t>(46, 0));
    }
}

TEST_F(SoundFontSubsetTest, RefusesWhatItCannotCutAndSaysWhy) {
    const std::vector<std::uint8_t> font = testing::readBytes(kFont);
    // Returns the first bytes of the font, as a file broken off at that length would hold them.
    auto cut = [&](std::size_t keep) {
        return std::vector<std::uint8_t>(font.begin(), font.begin() + std::ptrdiff_t(keep));
    };
    testing::writeBytes("wave.sf2", testing::waveFile(20));
    testing::writeBytes("half.sf2", cut(font.size() / 2));
    testing::writeBytes("nearly.sf2", cut(font.size() - 100)); // into the last table
    // A LIST chunk too short to hold its own type.
    testing::Bytes shortList;
    testing::appendTag(shortList, "RIFF");
    // The RIFF size covers 4 bytes of form type, 8 of chunk header and 2 of body, so the outer
    // size is right and only the list is at fault.
    testing::appendLE32(shortList, 4 + 8 + 2);
    testing::appendTag(shortList, "sfbk");
    testing::appendTag(shortList, "LIST");
    testing::appendLE32(shortList, 2);
    testing::append(shortList, {'a', 'b'});
    testing::writeBytes("short-list.sf2", shortList);
    testing::SilentFifo fifo("fifo.sf2");
    ASSERT_TRUE(fifo.made());
    struct Case {
        const char* file;
        std::bitset<128> programs;
        const char* why;
    };
    // Each reason is a part of the expected message, looked up with find, so the rest of the
    // wording may change. The last case is an intact font with an empty set of programs: leaving
    // no preset is refused too, rather than giving an empty font.
    for (const Case& c : {Case{"missing.sf2", programsOf({0}), "File not found"},
                          Case{"wave.sf2", programsOf({0}), "not a SoundFont 2 file"},
                          Case{"half.sf2", programsOf({0}), "runs past the file"},
                          Case{"nearly.sf2", programsOf({0}), "runs past the file"},
                          Case{"short-list.sf2", programsOf({0}), "without a type"},
                          Case{kFont, {}, "no preset for the music's programs"}}) {
        const CutSoundFont subset = soundFontSubset(c.file, c.programs);
        EXPECT_FALSE(subset) << c.file;
        EXPECT_TRUE(subset.font.empty()) << c.file;
        EXPECT_NE(subset.refused.find(c.why), std::string::npos)
            << c.file << ": " << subset.refused;
    }
    // An ordinary open of a FIFO for reading waits until a writer comes, so the subsetter has to
    // refuse it without blocking.
    fifo.run([&] { EXPECT_FALSE(soundFontSubset(fifo.path(), programsOf({0}))); });
    EXPECT_FALSE(fifo.blocked());
}

} // namespace
} // namespace brikko
