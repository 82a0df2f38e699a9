// The built brikko.dat: its directory, read here independently of the game's reader, and the
// files stored in it.

#include <QImage>

#include "assets/picture_compare.h"
#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using brikko::testing::meanDifference;
using brikko::testing::shrinkByAveraging;
using Bytes = std::vector<unsigned char>;

struct Entry {
    std::string name;
    Bytes data;
};

// Little-endian: bytes 10 27 00 00 (hex) give 10000. The top byte is widened to unsigned before
// the shift, since as an int a value of 0x80 or more would reach the sign bit. Nothing is
// range-checked here; the caller must know that four bytes exist at this position.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
// Little-endian like u32, and the caller likewise has to make sure that both bytes exist.
std::uint16_t u16(const Bytes& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

// 24-byte records: length byte, 15 name bytes, size, offset from the start of the data area;
// a record of size 0 ends the directory and the data area follows it.
std::vector<Entry> readArchive() {
    // A file that cannot be opened yields no bytes and so ends in the "runs past the end" failure
    // below.
    std::ifstream in(BRIKKO_DAT_PATH, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::pair<std::string, std::pair<std::int32_t, std::int32_t>>> records;
    std::size_t at = 0;
    for (;; at += 24) {
        // Tested before any field is read, so a directory without its end record stops here
        // instead of reading beyond the buffer. The empty result then makes the tests that look
        // for entries fail too.
        if (at + 24 > file.size()) {
            ADD_FAILURE() << "directory runs past the end of the file";
            return {};
        }
        const auto size = std::int32_t(u32(file, at + 16));
        // Size alone marks the end; the name and offset of that record are not looked at.
        if (size == 0) break;
        // A damaged length byte is cut to the 15 bytes of the name field, so the name cannot run
        // into the size that follows.
        const std::size_t length = std::min<std::size_t>(file[at], 15);
        records.push_back(
            {std::string(file.begin() + long(at) + 1, file.begin() + long(at) + 1 + long(length)),
             {size, std::int32_t(u32(file, at + 20))}});
    }
    // The break skipped the loop's step, so "at" still points to the end record. With 48 entries
    // that is 1152, and the data area starts at 1176.
    const std::size_t dataStart = at + 24;
    std::vector<Entry> entries;
    for (const auto& [name, place] : records) {
        const auto [size, offset] = place;
        // The signs are tested first because a negative number turned into size_t would become
        // huge and could wrap the sum. A bad entry is reported and left out, while the others are
        // still returned.
        if (size < 0 || offset < 0 ||
            dataStart + std::size_t(offset) + std::size_t(size) > file.size()) {
            ADD_FAILURE() << name << " lies outside the file";
            continue;
        }
        const auto begin = file.begin() + long(dataStart) + offset;
        entries.push_back({name, Bytes(begin, begin + size)});
    }
    return entries;
}

// The file is read on the first call and shared by all later ones, so a reading failure is
// reported once, in whichever test asks first. The list never changes afterwards, which keeps the
// pointers from find valid.
const std::vector<Entry>& archive() {
    static const std::vector<Entry> entries = readArchive();
    return entries;
}

// The comparison is exact, including case, and the first match wins. A missing name gives nullptr,
// which callers must check before use.
const Entry* find(const std::string& name) {
    for (const auto& e : archive())
        if (e.name == name) return &e;
    return nullptr;
}

// Every picture's entry, splash first, then in the picture table's order.
const std::vector<std::string> kPictureNames{"Main.bmp",   "BLOKO0.BMP", "BLOKO1.BMP", "BLOKO2.BMP",
                                             "BLOKO3.BMP", "BLOKO4.BMP", "BLOKO5.BMP", "BLOKO6.BMP",
                                             "BLOKO7.BMP", "Brikko.bmp", "TOP10.bmp",  "Pause.bmp",
                                             "Deact.bmp",  "rus.bmp"};

std::string renditionOf(const std::string& picture, int ratio) {
    const std::size_t dot = picture.rfind('.');
    return picture.substr(0, dot) + "@" + std::to_string(ratio) + "x" + picture.substr(dot);
}

TEST(ArchiveContents, HoldsEveryEntryInTheOrderTheGameExtractsThem) {
    const std::vector<std::string> expected{"Main.bmp",   "Music.mid",  "Boom.wav",   "Down.wav",
                                            "Table.wav",  "Cong.wav",   "Line.wav",   "BLOKO0.BMP",
                                            "BLOKO1.BMP", "BLOKO2.BMP", "BLOKO3.BMP", "BLOKO4.BMP",
                                            "BLOKO5.BMP", "BLOKO6.BMP", "BLOKO7.BMP", "Brikko.bmp",
                                            "TOP10.bmp",  "Pause.bmp",  "Deact.bmp",  "rus.bmp"};
    std::vector<std::string> names;
    for (const auto& e : archive()) names.push_back(e.name);
    // Guards the iterator arithmetic below, which would pass the end of a shorter list. Only the
    // first 20 names are compared here because the renditions come after them.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(expected.size())),
              expected);
}

// After the entries a 1x reader asks for: each picture drawn at 2x, then at 3x, in the order of
// extraction (the splash first, then the picture table's order).
TEST(ArchiveContents, RenditionsFollowThePicturesTheGameAsksFor) {
    // The ratio is the outer loop, so all 14 pictures at 2x come before the first at 3x. That
    // makes 28 names after the 20 entries, 48 in total.
    std::vector<std::string> expected;
    for (const int ratio : {2, 3})
        for (const std::string& picture : kPictureNames)
            expected.push_back(renditionOf(picture, ratio));
    std::vector<std::string> names;
    for (const auto& e : archive()) names.push_back(e.name);
    ASSERT_EQ(names.size(), 20 + expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 20, names.end()), expected);
    for (const std::string& name : names) EXPECT_LE(name.size(), 15u) << name;
}

struct Picture {
    const char* name;
    int width;
    int height;
};
// Test names show the case, not its bytes.
void PrintTo(const Picture& c, std::ostream* out) {
    *out << c.name;
}

class ArchivePicture : public testing::TestWithParam<Picture> {};

TEST_P(ArchivePicture, IsAnUncompressed24BitBitmapOfItsExactSize) {
    const Picture& p = GetParam();
    const Entry* e = find(p.name);
    ASSERT_NE(e, nullptr) << p.name;
    // A bitmap starts with a 14-byte file header and a 40-byte information header, so this makes
    // the reads at 28 and 30 valid.
    ASSERT_GE(e->data.size(), 54u);
    EXPECT_EQ(e->data[0], 'B');
    EXPECT_EQ(e->data[1], 'M');
    EXPECT_EQ(u16(e->data, 28), 24) << "bits per pixel";
    EXPECT_EQ(u32(e->data, 30), 0u) << "compression";
    QImage image;
    ASSERT_TRUE(image.loadFromData(e->data.data(), int(e->data.size()), "BMP")) << p.name;
    EXPECT_EQ(image.width(), p.width) << p.name;
    EXPECT_EQ(image.height(), p.height) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    All, ArchivePicture,
    testing::Values(Picture{"Main.bmp", 263, 134}, Picture{"BLOKO0.BMP", 18, 18},
                    Picture{"BLOKO1.BMP", 18, 18}, Picture{"BLOKO2.BMP", 18, 18},
                    Picture{"BLOKO3.BMP", 18, 18}, Picture{"BLOKO4.BMP", 18, 18},
                    Picture{"BLOKO5.BMP", 18, 18}, Picture{"BLOKO6.BMP", 18, 18},
                    Picture{"BLOKO7.BMP", 18, 18}, Picture{"Brikko.bmp", 251, 340},
                    Picture{"TOP10.bmp", 200, 45}, Picture{"Pause.bmp", 144, 289},
                    Picture{"Deact.bmp", 213, 25}, Picture{"rus.bmp", 200, 100}),
    [](const testing::TestParamInfo<Picture>& info) {
        // The dot is not allowed in a test name, so "Main.bmp" becomes "Main_bmp".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

// A missing or undecodable entry gives a null image rather than a failure, so callers have to test
// for it. The common format lets pictures be compared whatever format the loader chose.
QImage entryImage(const std::string& name) {
    QImage image;
    if (const Entry* e = find(name)) image.loadFromData(e->data.data(), int(e->data.size()), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

struct Rendition {
    std::string picture; // the 1x entry
    int ratio;
};
void PrintTo(const Rendition& c, std::ostream* out) {
    *out << renditionOf(c.picture, c.ratio);
}

std::vector<Rendition> allRenditions() {
    std::vector<Rendition> all;
    for (const int ratio : {2, 3})
        for (const std::string& picture : kPictureNames) all.push_back({picture, ratio});
    return all;
}

class ArchiveRendition : public testing::TestWithParam<Rendition> {};

// A rendition is the same drawing as its picture at a whole multiple of its size: shrunk back
// to 1x it matches the picture closely (a picture moved by one pixel differs by 8 or more).
TEST_P(ArchiveRendition, IsItsPictureDrawnLarger) {
    const Rendition& c = GetParam();
    const std::string name = renditionOf(c.picture, c.ratio);
    const Entry* e = find(name);
    ASSERT_NE(e, nullptr) << name;
    ASSERT_GE(e->data.size(), 54u);
    EXPECT_EQ(u16(e->data, 28), 24) << "bits per pixel";
    EXPECT_EQ(u32(e->data, 30), 0u) << "compression";
    const QImage picture = entryImage(c.picture);
    const QImage large = entryImage(name);
    ASSERT_FALSE(picture.isNull());
    // Also catches a rendition that failed to decode, since a null image has size 0 by 0.
    // Main.bmp, 263 by 134, must be 789 by 402 at 3x.
    ASSERT_EQ(large.size(), picture.size() * c.ratio);
    // The limit is half of the smallest difference that a shift by one pixel causes.
    EXPECT_LT(meanDifference(shrinkByAveraging(large, c.ratio), picture), 4.0);
}

INSTANTIATE_TEST_SUITE_P(All, ArchiveRendition, testing::ValuesIn(allRenditions()),
                         [](const testing::TestParamInfo<Rendition>& info) {
                             std::string n = renditionOf(info.param.picture, info.param.ratio);
                             std::replace(n.begin(), n.end(), '.', '_');
                             std::replace(n.begin(), n.end(), '@', '_');
                             return n;
                         });

// Weighs the stored channel values directly, without undoing the sRGB curve, so the result runs
// from 0 to 255 and is not comparable with cieLightness. The weights add up to 1, so a plain grey
// of 100 gives 100. The image must not be empty, as the sum is divided by its pixel count.
double meanLightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
        }
    return sum / (image.width() * image.height());
}

// Players who cannot tell the hues apart still see the figures by their lightness, and the
// empty cell stays darker than any figure.
TEST(ArchiveContents, CellColoursDifferInLightness) {
    // Cell 0 is included, so here the index is the cell number.
    std::vector<double> lightness;
    for (int i = 0; i <= 7; ++i) {
        const Entry* e = find("BLOKO" + std::to_string(i) + ".BMP");
        ASSERT_NE(e, nullptr);
        QImage image;
        ASSERT_TRUE(image.loadFromData(e->data.data(), int(e->data.size()), "BMP"));
        lightness.push_back(meanLightness(image));
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_GT(lightness[i], lightness[0] + 40) << "cell " << i;
        // Starting at i + 1 visits each of the 21 pairs once and never compares a cell with
        // itself.
        for (int j = i + 1; j <= 7; ++j)
            EXPECT_GT(std::abs(lightness[i] - lightness[j]), 10.0) << "cells " << i << ", " << j;
    }
}

// CIE L* (D65 white) of an sRGB colour: 0 black, 100 white.
double cieLightness(QColor c) {
    // Undoes the sRGB curve, as luminance may only be summed from linear light. Near black the
    // curve is a straight line, hence the two branches.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double y =
        0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    // The cube root applies above about 0.0089, and a straight line below it. Black takes the
    // line: f is 16/116, so the result is 0. White has y = 1 and f = 1, which gives 100.
    const double f = y > 216.0 / 24389.0 ? std::cbrt(y) : (24389.0 / 27.0 * y + 16.0) / 116.0;
    return 116.0 * f - 16.0;
}

// Checks the helper itself against known colours, so that a failure in the next test points to the
// pictures and not to the formula. Black covers the straight-line branch, the others the cube
// root.
TEST(ArchiveContents, LightnessIsMeasuredInCieLStar) {
    EXPECT_NEAR(cieLightness(QColor(0, 0, 0)), 0.0, 0.01);
    EXPECT_NEAR(cieLightness(QColor(255, 255, 255)), 100.0, 0.01);
    EXPECT_NEAR(cieLightness(QColor(119, 119, 119)), 50.0, 0.3);
    EXPECT_NEAR(cieLightness(QColor(0, 0, 255)), 32.3, 0.1);
}

// In greyscale, as a colour-blind player may see them, the faces of any two figure colours
// still lie at least 8 L* apart in the middle of the cell.
TEST(ArchiveContents, CellFacesAreAtLeastEightLStarApart) {
    // Filled from cell 1 on, so index 0 is cell 1 and the messages add one.
    std::vector<double> lightness;
    for (int i = 1; i <= 7; ++i) {
        const Entry* e = find("BLOKO" + std::to_string(i) + ".BMP");
        ASSERT_NE(e, nullptr);
        QImage image;
        ASSERT_TRUE(image.loadFromData(e->data.data(), int(e->data.size()), "BMP"));
        // A single pixel, at (9, 9) of an 18 by 18 cell, stands for the face; an average would mix
        // in the edges.
        lightness.push_back(cieLightness(image.pixelColor(image.width() / 2, image.height() / 2)));
    }
    for (std::size_t i = 0; i < lightness.size(); ++i)
        for (std::size_t j = i + 1; j < lightness.size(); ++j)
            EXPECT_GE(std::abs(lightness[i] - lightness[j]), 8.0)
                << "cells " << i + 1 << " (L* " << lightness[i] << ") and " << j + 1 << " (L* "
                << lightness[j] << ")";
}

// WCAG contrast ratio of two sRGB colours, 1 to 21.
double contrastRatio(QColor a, QColor b) {
    const auto luminance = [](QColor c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    // The 0.05 on both sides keeps the quotient finite for black: white on black is 1.05 / 0.05 =
    // 21, and equal colours give 1. Dividing the larger by the smaller makes the order of the
    // arguments irrelevant.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// The score, lines and level panels copy their background from the window picture and draw
// cyan digits over a black shadow: the face must be dark enough everywhere that the cyan
// stands out and the shadow between the digits does not run them together.
TEST(ArchiveContents, NumberPanelFacesLetTheCyanDigitsStandOut) {
    const Entry* e = find("Brikko.bmp");
    ASSERT_NE(e, nullptr);
    QImage image;
    ASSERT_TRUE(image.loadFromData(e->data.data(), int(e->data.size()), "BMP"));
    const QColor cyan(19, 248, 255);
    for (const int top : {76, 122, 170}) {
        // Starts at the highest ratio possible, so the first pixel can only lower it. The minimum
        // over the whole 87 by 13 area counts, so one pixel that is too light fails the panel.
        double weakest = 21;
        for (int y = top; y < top + 13; ++y)
            for (int x = 155; x < 155 + 87; ++x)
                weakest = std::min(weakest, contrastRatio(cyan, image.pixelColor(x, y)));
        EXPECT_GE(weakest, 7.0) << "panel at y " << top;
    }
}

// The light texts drawn into the pictures, each measured in its box as drawn: the text at its
// fullest (the box's brightest pixel) against the background around it (the box's median).
TEST(ArchiveContents, LightTextsOnThePicturesReadAtFourAndAHalfToOne) {
    struct Text {
        const char* entry;
        QRect box;
        const char* what;
    };
    const Text texts[] = {
        {"Brikko.bmp", QRect(30, 186, 92, 15), "the new-game hint on the empty well"},
        {"Brikko.bmp", QRect(8, 8, 82, 20), "BRIKKO"},
        {"Brikko.bmp", QRect(94, 10, 66, 18), "Classic"},
        {"Brikko.bmp", QRect(170, 62, 60, 11), "SCORE"},
        {"Brikko.bmp", QRect(170, 108, 60, 11), "LINES"},
        {"Brikko.bmp", QRect(170, 156, 60, 11), "LEVEL"},
        {"Brikko.bmp", QRect(170, 202, 60, 11), "NEXT"},
        {"Pause.bmp", QRect(10, 122, 124, 30), "PAUSE"},
        {"Pause.bmp", QRect(20, 157, 104, 11), "the pause's hint"},
        {"Deact.bmp", QRect(24, 3, 186, 19), "the inactive strip's text"},
        {"TOP10.bmp", QRect(40, 10, 120, 30), "TOP 10"},
    };
    for (const Text& text : texts) {
        const QImage image = entryImage(text.entry);
        ASSERT_FALSE(image.isNull()) << text.entry;
        std::vector<QColor> pixels;
        // QRect's bottom and right are the last row and column inside the box, so the loops
        // include them: top 8 with height 20 covers rows 8 to 27.
        for (int y = text.box.top(); y <= text.box.bottom(); ++y)
            for (int x = text.box.left(); x <= text.box.right(); ++x)
                pixels.push_back(image.pixelColor(x, y));
        // Contrast against black grows with luminance, so comparing it sorts from dark to light
        // without a separate luminance function.
        const auto lighter = [](QColor a, QColor b) {
            return contrastRatio(a, Qt::black) < contrastRatio(b, Qt::black); // by luminance
        };
        std::sort(pixels.begin(), pixels.end(), lighter);
        // The median stands for the background only while the text covers less than half of its
        // box, so a box should not be drawn too tightly around the letters.
        EXPECT_GE(contrastRatio(pixels.back(), pixels[pixels.size() / 2]), 4.5) << text.what;
    }
}

class ArchiveSound : public testing::TestWithParam<const char*> {};

TEST_P(ArchiveSound, IsSixteenBitMonoPcmThatNeverClips) {
    const Entry* e = find(GetParam());
    ASSERT_NE(e, nullptr) << GetParam();
    const Bytes& b = e->data;
    // The smallest plain PCM file: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk
    // header.
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    bool sawFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const std::size_t size = u32(b, at + 4);
        // Keeps the sample loop below inside the buffer, whatever size the chunk claims.
        ASSERT_LE(at + 8 + size, b.size()) << id << " chunk runs past the end";
        if (id == "fmt ") {
            sawFormat = true;
            EXPECT_EQ(u16(b, at + 8), 1) << "PCM";
            EXPECT_EQ(u16(b, at + 10), 1) << "channels";
            const std::uint32_t rate = u32(b, at + 12);
            EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
            EXPECT_EQ(u16(b, at + 22), 16) << "bits per sample";
        } else if (id == "data") {
            // The samples are read as 16-bit values, which makes sense only once the format chunk
            // has been seen.
            ASSERT_TRUE(sawFormat);
            ASSERT_GT(size, 0u);
            // Samples are widened to int before abs, so -32768 counts as 32768 and is reported as
            // clipped, just like 32767.
            int peak = 0;
            for (std::size_t i = at + 8; i + 1 < at + 8 + size; i += 2)
                peak = std::max(peak, std::abs(int(std::int16_t(u16(b, i)))));
            EXPECT_LT(peak, 32767) << "clipped";
            EXPECT_GT(peak, 16000) << "not normalised";
            return;
        }
        // Chunks are padded to an even length, and the padding is not part of their size: a chunk
        // of 5 bytes moves the position by 14.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk";
}

INSTANTIATE_TEST_SUITE_P(All, ArchiveSound,
                         testing::Values("Boom.wav", "Down.wav", "Table.wav", "Cong.wav",
                                         "Line.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The first four letters are enough to tell the five sounds apart and
                             // leave out the dot: "Table.wav" becomes "Tabl". A new sound needs a
                             // different start of at least four letters.
                             return std::string(info.param).substr(0, 4);
                         });

TEST(ArchiveContents, MusicIsAStandardMidiFile) {
    const Entry* e = find("Music.mid");
    ASSERT_NE(e, nullptr);
    ASSERT_GE(e->data.size(), 14u);
    EXPECT_EQ(std::string(e->data.begin(), e->data.begin() + 4), "MThd");
    // The header chunk takes 4 bytes of mark, 4 of length and 6 of data, so the first track begins
    // at 14.
    EXPECT_EQ(std::string(e->data.begin() + 14, e->data.begin() + 18), "MTrk");
}

} // namespace
