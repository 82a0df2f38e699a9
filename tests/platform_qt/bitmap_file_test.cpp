/*
 * Holds the direct bitmap decoder against Qt's own BMP reader, in memory, through files and from
 * compiled-in resources. makeBitmap lays out a file from a Shape; accepted shapes must give the
 * pixels and resolution Qt gives, while refused ones start from a good bitmap with a fault put in
 * and must get no result from decodeUncompressedBitmap. The refusal cases then state what
 * decodeBitmap, which falls back on Qt, has to return, and readBitmapFile has to agree with it. A
 * small bitmap written by hand checks colours without relying on makeBitmap or Qt.
 */
#include "platform/qt/bitmap_file.h"

#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QFile>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform_qt/same_pixels.h"
#include "silent_fifo.h"
#include "temp_dir.h"

namespace brikko {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::samePixels;

// Stores the low byte first, whatever the byte order of the machine, and drops the bits above the
// low 16. put32 relies on that dropping when it passes its whole value for the lower half.
void put16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

// Signed fields come here converted to unsigned, which keeps their two's complement: a height of
// -4 becomes 0xfffffffc and is stored as fc ff ff ff.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value);
    put16(bytes, at + 2, value >> 16);
}

// Offsets of the header fields a case changes.
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kColoursUsedField = 46;
// Present only in the 108 and 124 byte headers. In a 40-byte header's file this offset already
// lies in the palette or the pixels.
constexpr std::size_t kAlphaMaskField = 66;
// The last four bytes of the 124-byte header, which ends at 14 + 124 = 138.
constexpr std::size_t kV5ReservedField = 134;

// Marks a sizeImage that makeBitmap replaces with the true size of the pixel rows. Any other
// value, 0 included, is written as it stands, so a case can store a wrong size.
constexpr std::uint32_t kMeasured = 0xffffffff;

// A bitmap as a writer may lay it out. Pixels vary with x and y in every channel, palettes in
// every entry, and the bytes a reader must ignore (a palette entry's fourth byte, a 32-bit
// pixel's fourth byte, row padding) are not zero.
struct Shape {
    int width = 4;
    int height = 3; // negative: the rows are stored top-down
    int bits = 24;
    int colours = 0;           // palette entries written (8 bits)
    // Kept apart from colours because 0 is a valid way to say that the palette is full: 256
    // entries for 8 bits.
    std::uint32_t used = 0;    // biClrUsed as written
    std::uint32_t header = 40; // info header size: 40, 108 or 124
    std::uint32_t sizeImage = kMeasured;
    std::size_t gap = 0;      // bytes between the palette and the pixels
    std::size_t trailing = 0; // bytes after the pixels
};

// Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits; (120 + 31) /
// 32 gives 4 words, so 16 bytes, of which the last is padding.
std::size_t rowBytes(int width, int bits) {
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

// Sizes the whole file first, then overwrites the parts that have a meaning. A 5 x 3 palette
// bitmap with 4 colours has its pixels at 14 + 40 + 16 = 70 and, with 8-byte rows, is 94 bytes
// long. An 8-bit shape needs at least one colour, since the pixel indices are taken modulo that
// count.
Bytes makeBitmap(const Shape& s) {
    const int rows = s.height < 0 ? -s.height : s.height;
    const std::size_t stride = rowBytes(s.width, s.bits);
    const std::size_t pixelsAt = 14 + s.header + std::size_t(s.colours) * 4 + s.gap;
    // The filler stays visible in the gap, the row padding and the trailing bytes, so a reader
    // that takes any of them for pixels gives different colours.
    Bytes b(pixelsAt + stride * std::size_t(rows) + s.trailing, 0x5a);
    b[0] = 'B';
    b[1] = 'M';
    // Counts trailing bytes too. head and cut shorten the bytes later without updating this field,
    // so their files still claim the full length.
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 6, 0);
    put32(b, kPixelOffsetField, std::uint32_t(pixelsAt));
    put32(b, kHeaderSizeField, s.header);
    put32(b, kWidthField, std::uint32_t(s.width));
    put32(b, kHeightField, std::uint32_t(s.height));
    put16(b, kPlanesField, 1);
    put16(b, kBitsField, std::uint32_t(s.bits));
    put32(b, kCompressionField, 0);
    put32(b, 34,
          s.sizeImage == kMeasured ? std::uint32_t(stride * std::size_t(rows)) : s.sizeImage);
    // The two resolutions differ so that a decoder which swaps the axes fails the dots-per-metre
    // checks.
    put32(b, 38, 3780);
    put32(b, 42, 2835);
    put32(b, kColoursUsedField, s.used);
    put32(b, 50, 0);
    // The longer headers continue past offset 54. Their extra fields are cleared of the filler
    // first, because a non-zero alpha mask or reserved field makes the direct decoder refuse the
    // bitmap; only then are the colour masks written.
    if (s.header >= 108) {
        for (std::size_t at = 54; at < 14 + s.header; ++at) b[at] = 0;
        put32(b, 54, 0x00ff0000);
        put32(b, 58, 0x0000ff00);
        put32(b, 62, 0x000000ff);
        put32(b, kAlphaMaskField, 0);
        put32(b, 70, 0x73524742); // 'sRGB'
    }
    // Entries are stored blue, green, red. Sums past 255 wrap, so entry 100 has blue 300 - 256 =
    // 44, and the odd fourth byte is never zero.
    for (int i = 0; i < s.colours; ++i) {
        const std::size_t at = 14 + s.header + std::size_t(i) * 4;
        b[at] = std::uint8_t(i * 3);
        b[at + 1] = std::uint8_t(255 - i);
        b[at + 2] = std::uint8_t(i * 7 + 11);
        b[at + 3] = std::uint8_t(i | 1);
    }
    // Counts rows in file order. With a positive height, row 0 is the bottom line of the picture;
    // with a negative one, it is the top line.
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* line = b.data() + pixelsAt + std::size_t(row) * stride;
        for (int x = 0; x < s.width; ++x) {
            if (s.bits == 8) {
                // The modulo keeps each index inside the palette: with 4 colours, x = 4 in row 2
                // gives (28 + 26) % 4 = 2. Cases that need an index out of range change the byte
                // afterwards.
                line[x] = std::uint8_t((x * 7 + row * 13) % s.colours);
                continue;
            }
            // At 32 bits this also fills the fourth byte of each pixel. Channels are 71 apart, so
            // pixel 1 of row 0 is 37, 108, 179 and a swapped channel shows.
            for (int c = 0; c < s.bits / 8; ++c)
                line[std::size_t(x) * std::size_t(s.bits / 8) + std::size_t(c)] =
                    std::uint8_t(x * 37 + row * 11 + c * 71);
        }
    }
    return b;
}

// Gives the reference picture. The bytes are only viewed, not owned, by the array view, so they
// must outlive the call.
QImage qtReads(const Bytes& bytes) {
    return QImage::fromData(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
        "BMP");
}

// A shape that the direct decoder has to accept by itself, without Qt's help.
struct DecodedCase {
    const char* name;
    Shape shape;
};

// Fields left out keep the defaults of Shape. palette_in_pieces has 75000 pixel bytes, to exercise
// the piecewise reading of files; rgb_title_size has rows of 753 bytes padded to 756.
const DecodedCase kDecodedCases[] = {
    {"palette_256_used_0", {.width = 5, .height = 3, .bits = 8, .colours = 256}},
    {"palette_256_used_256", {.width = 6, .height = 2, .bits = 8, .colours = 256, .used = 256}},
    {"palette_16", {.width = 7, .height = 4, .bits = 8, .colours = 16, .used = 16}},
    {"palette_1", {.width = 3, .height = 2, .bits = 8, .colours = 1, .used = 1}},
    {"palette_top_down", {.width = 5, .height = -4, .bits = 8, .colours = 9, .used = 9}},
    {"palette_width_1", {.width = 1, .height = 9, .bits = 8, .colours = 256}},
    {"rgb_no_padding", {.width = 4, .height = 3, .bits = 24}},
    {"rgb_padding", {.width = 5, .height = 3, .bits = 24}},
    {"rgb_1x1", {.width = 1, .height = 1, .bits = 24}},
    {"rgb_width_1", {.width = 1, .height = 6, .bits = 24}},
    {"rgb_height_1", {.width = 9, .height = 1, .bits = 24}},
    {"rgb_top_down", {.width = 6, .height = -5, .bits = 24}},
    {"rgb_size_image_0", {.width = 5, .height = 4, .bits = 24, .sizeImage = 0}},
    {"rgb_size_image_wrong", {.width = 5, .height = 4, .bits = 24, .sizeImage = 7}},
    {"rgb_gap_before_pixels", {.width = 3, .height = 3, .bits = 24, .gap = 10}},
    {"rgb_trailing_bytes", {.width = 3, .height = 3, .bits = 24, .trailing = 5}},
    {"rgb_title_size", {.width = 251, .height = 340, .bits = 24}},
    {"rgb_v4_header", {.width = 5, .height = 3, .bits = 24, .header = 108}},
    {"rgb_v5_header", {.width = 5, .height = -3, .bits = 24, .header = 124}},
    {"xrgb", {.width = 3, .height = 4, .bits = 32}},
    {"xrgb_top_down", {.width = 4, .height = -3, .bits = 32}},
    {"xrgb_v5_header", {.width = 3, .height = 2, .bits = 32, .header = 124}},
    {"palette_in_pieces", {.width = 300, .height = 250, .bits = 8, .colours = 256}},
    {"palette_gap_before_pixels",
     {.width = 3, .height = 3, .bits = 8, .colours = 4, .used = 4, .gap = 8}},
};

// googletest finds this by its name and parameter types and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const DecodedCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes `bytes` into a file of the test's own folder and reads it back with readBitmapFile,
// which decodes a file piece by piece rather than from the bytes at once.
QImage readThroughFile(const Bytes& bytes) {
    // The bare file name depends on the TempDir held by the calling test's fixture. Each call
    // overwrites the picture left by an earlier one.
    testing::writeBytes("picture.bmp", {bytes.begin(), bytes.end()});
    return readBitmapFile("picture.bmp");
}

class BitmapDecodes : public ::testing::TestWithParam<DecodedCase> {
protected:
    // Not used by name: being alive for the length of the test is what gives picture.bmp a folder
    // of its own.
    testing::TempDir dir_;
};

// Runs each shape through the three ways in: the direct decoder, decodeBitmap and a file on disk.
// Palette bitmaps must come out as RGB32 as well, so callers get one format whatever the file's
// depth.
TEST_P(BitmapDecodes, ToQtsPixelsAsRgb32) {
    const Bytes bytes = makeBitmap(GetParam().shape);
    const std::optional<QImage> direct = decodeUncompressedBitmap(bytes);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->format(), QImage::Format_RGB32);
    const QImage qt = qtReads(bytes);
    // Without a picture from Qt, the comparisons below would have no reference.
    ASSERT_FALSE(qt.isNull());
    EXPECT_TRUE(samePixels(*direct, qt));
    EXPECT_EQ(direct->dotsPerMeterX(), qt.dotsPerMeterX());
    EXPECT_EQ(direct->dotsPerMeterY(), qt.dotsPerMeterY());
    EXPECT_TRUE(samePixels(decodeBitmap(bytes), qt));
    const QImage read = readThroughFile(bytes);
    EXPECT_EQ(read.format(), QImage::Format_RGB32);
    EXPECT_TRUE(samePixels(read, qt));
}

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, BitmapDecodes, ::testing::ValuesIn(kDecodedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 2 x 2, 24 bits, bottom row first: blue, white; then the top row: red, green.
const Bytes kTwoByTwo = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, // info header
                                                                  // ...
    16, 0, 0, 0, 0x13, 0x0b, 0, 0, 0x13, 0x0b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255,
    255, 0, 0,                  // blue, white, padding
    0, 0, 255, 0, 255, 0, 0, 0, // red, green, padding
};

// The size is asserted first because pixel() needs coordinates inside the image. A failed
// assertion leaves only this helper; the calling test goes on.
void expectTwoByTwoColours(const QImage& image) {
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

// The expected colours come from the bytes themselves, so this catches a mistake that makeBitmap
// could hide, such as rows or channels in the wrong order.
TEST(BitmapFile, HandWrittenBitmapHasItsKnownColours) {
    const std::optional<QImage> direct = decodeUncompressedBitmap(kTwoByTwo);
    ASSERT_TRUE(direct.has_value());
    expectTwoByTwoColours(*direct);
    expectTwoByTwoColours(decodeBitmap(kTwoByTwo));
}

// How a refused bitmap fares with Qt's reader behind the direct one.
enum class Fallback { Image, NoImage, Either };

// make is a function so that the bytes are built when the test runs, not when the table is set up.
// fallback tells what decodeBitmap must then return: a picture, a null image, or, for Either,
// whichever Qt's reader gives.
struct RefusedCase {
    const char* name;
    std::function<Bytes()> make;
    Fallback fallback;
};

// Starting from a bitmap that is otherwise well formed ties the refusal to the one change.
Bytes changed(const Shape& shape, const std::function<void(Bytes&)>& change) {
    Bytes bytes = makeBitmap(shape);
    change(bytes);
    return bytes;
}

// keep must not exceed the bitmap's size, or resize would append zeros instead of cutting. Keeping
// 14 leaves the file header alone; keeping 40 ends inside the info header.
Bytes head(const Shape& shape, std::size_t keep) {
    Bytes bytes = makeBitmap(shape);
    bytes.resize(keep);
    return bytes;
}

// drop must not exceed the bitmap's size, as the subtraction is unsigned. Dropping 19 bytes of
// kRgb takes one 16-byte row and part of the next; dropping 26 of kPalette's 94 leaves 68, two
// short of the palette's end at 70.
Bytes cut(const Shape& shape, std::size_t drop) {
    Bytes bytes = makeBitmap(shape);
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Only the headers, claiming `width` x `height` pixels of 24 bits.
Bytes headerOnly(int width, int height) {
    // The 1 x 1 bitmap is 58 bytes long; cutting it to 54 leaves exactly the 14 and 40 byte
    // headers. The claimed size is written afterwards, so huge sizes cost no memory here.
    Bytes bytes = makeBitmap({.width = 1, .height = 1});
    bytes.resize(54);
    put32(bytes, kWidthField, std::uint32_t(width));
    put32(bytes, kHeightField, std::uint32_t(height));
    return bytes;
}

// A 2 x 2 bitmap of 24 bits with the 12-byte header of OS/2 1.x.
Bytes os2Bitmap() {
    // Width and height take two bytes each in this header, and the pixels start at 14 + 12 = 26.
    // The 16 bytes added below are two rows of 6 bytes, each padded to 8.
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 24, 0};
    for (int i = 0; i < 16; ++i) b.push_back(std::uint8_t(i * 16));
    return b;
}

// A 2 x 2 bitmap of 8 bits, run-length encoded: two of colour 1, then two of colour 0.
Bytes rle8Bitmap() {
    const Shape shape{.width = 2, .height = 2, .bits = 8, .colours = 2, .used = 2};
    Bytes b = makeBitmap(shape);
    put32(b, kCompressionField, 1);
    // Removes the two plain rows of 4 bytes. The encoded data is also 8 bytes long, so the sizes
    // already stored in the headers stay right.
    b.resize(b.size() - 8);
    // Pairs of count and index: 2, 1 and 2, 0 are the runs. A count of 0 is an escape: 0, 0 ends
    // the row and 0, 1 ends the bitmap.
    for (std::uint8_t v : {2, 1, 0, 0, 2, 0, 0, 1}) b.push_back(v);
    return b;
}

// Rows of 16 bytes with one byte of padding, 54 + 48 = 102 bytes in all. Nothing follows the
// pixels, so moving the pixel offset on by 4 makes the last row run past the end.
const Shape kRgb{.width = 5, .height = 3, .bits = 24};
// Its four colours allow the indices 0 to 3, so an index of 4 is the first one out of range.
const Shape kPalette{.width = 5, .height = 3, .bits = 8, .colours = 4, .used = 4};

// The direct decoder must refuse every entry, including files that are sound but of a kind it
// leaves to Qt, such as 16-bit or run-length encoded ones.
const RefusedCase kRefusedCases[] = {
    {"empty", [] { return Bytes{}; }, Fallback::NoImage},
    {"magic_only",
     [] {
         return Bytes{'B', 'M'};
     },
     Fallback::NoImage},
    {"file_header_only", [] { return head(kRgb, 14); }, Fallback::NoImage},
    {"info_header_cut", [] { return head(kRgb, 40); }, Fallback::NoImage},
    {"not_bm", [] { return changed(kRgb, [](Bytes& b) { b[0] = 'M'; }); }, Fallback::Either},
    {"os2_header", os2Bitmap, Fallback::Image},
    {"header_64", [] { return changed(kRgb, [](Bytes& b) { put32(b, kHeaderSizeField, 64); }); },
     Fallback::Either},
    {"header_41", [] { return changed(kRgb, [](Bytes& b) { put32(b, kHeaderSizeField, 41); }); },
     Fallback::Either},
    {"planes_2", [] { return changed(kRgb, [](Bytes& b) { put16(b, kPlanesField, 2); }); },
     Fallback::NoImage},
    {"bits_1", [] { return changed(kRgb, [](Bytes& b) { put16(b, kBitsField, 1); }); },
     Fallback::Either},
    {"bits_4", [] { return changed(kRgb, [](Bytes& b) { put16(b, kBitsField, 4); }); },
     Fallback::Either},
    {"bits_16", [] { return makeBitmap({.width = 3, .height = 2, .bits = 16}); }, Fallback::Image},
    {"bits_7", [] { return changed(kRgb, [](Bytes& b) { put16(b, kBitsField, 7); }); },
     Fallback::NoImage},
    {"run_length_8", rle8Bitmap, Fallback::Image},
    {"bit_fields", [] { return changed(kRgb, [](Bytes& b) { put32(b, kCompressionField, 3); }); },
     Fallback::Either},
    {"width_0", [] { return changed(kRgb, [](Bytes& b) { put32(b, kWidthField, 0); }); },
     Fallback::NoImage},
    {"width_negative",
     [] { return changed(kRgb, [](Bytes& b) { put32(b, kWidthField, std::uint32_t(-5)); }); },
     Fallback::NoImage},
    {"height_0", [] { return changed(kRgb, [](Bytes& b) { put32(b, kHeightField, 0); }); },
     Fallback::NoImage},
    {"height_min",
     [] { return changed(kRgb, [](Bytes& b) { put32(b, kHeightField, 0x80000000u); }); },
     Fallback::NoImage},
    {"width_past_limit", [] { return makeBitmap({.width = kMaxBitmapSide + 1, .height = 1}); },
     Fallback::Image},
    {"height_past_limit", [] { return headerOnly(1, -(kMaxBitmapSide + 1)); }, Fallback::Either},
    {"huge_claim", [] { return headerOnly(20000, 20000); }, Fallback::NoImage},
    {"huge_claim_top_down", [] { return headerOnly(INT_MAX, INT_MIN + 1); }, Fallback::NoImage},
    {"colours_257",
     [] {
         // One entry more than an 8-bit index can reach. Only the stored count changes; the file
         // still holds 256 entries.
         return changed({.width = 2, .height = 2, .bits = 8, .colours = 256},
                        [](Bytes& b) { put32(b, kColoursUsedField, 257); });
     },
     Fallback::NoImage},
    {"index_past_palette",
     [] { return changed(kPalette, [](Bytes& b) { b[std::size_t(14 + 40 + 16 + 2)] = 4; }); },
     Fallback::Image},
    {"index_past_palette_in_last_piece",
     [] {
         // Rows are 300 bytes with no padding, so this is pixel 295 of the last stored row. The
         // bad index comes after nearly 75000 good ones, and a file read in pieces must still end
         // with the same picture as decodeBitmap gives.
         return changed({.width = 300, .height = 250, .bits = 8, .colours = 4, .used = 4},
                        [](Bytes& b) { b[b.size() - 5] = 200; });
     },
     Fallback::Image},
    {"offset_into_palette",
     [] { return changed(kPalette, [](Bytes& b) { put32(b, kPixelOffsetField, 54 + 12); }); },
     Fallback::Either},
    {"offset_into_header",
     [] { return changed(kRgb, [](Bytes& b) { put32(b, kPixelOffsetField, 20); }); },
     Fallback::Either},
    {"offset_0", [] { return changed(kRgb, [](Bytes& b) { put32(b, kPixelOffsetField, 0); }); },
     Fallback::Either},
    {"offset_past_end",
     [] { return changed(kRgb, [](Bytes& b) { put32(b, kPixelOffsetField, 0xfffffff0u); }); },
     Fallback::Either},
    {"offset_leaves_rows_out",
     [] { return changed(kRgb, [](Bytes& b) { put32(b, kPixelOffsetField, 54 + 4); }); },
     Fallback::Either},
    {"last_padding_cut", [] { return cut(kRgb, 1); }, Fallback::Either},
    {"rows_cut", [] { return cut(kRgb, 16 + 3); }, Fallback::Either},
    {"palette_cut", [] { return cut(kPalette, 3 * 8 + 2); }, Fallback::Either},
    {"palette_v4_header",
     [] {
         // The palette itself is sound; it is the pairing of 8 bits with a header longer than 40
         // bytes that is refused.
         return makeBitmap(
             {.width = 3, .height = 2, .bits = 8, .colours = 4, .used = 4, .header = 108});
     },
     Fallback::Either},
    {"xrgb_v5_alpha_mask",
     [] {
         // The same kind of bitmap with a zero alpha mask is decoded directly, as xrgb_v5_header
         // shows; a mask that gives the fourth byte a meaning sends it to Qt.
         return changed({.width = 3, .height = 2, .bits = 32, .header = 124},
                        [](Bytes& b) { put32(b, kAlphaMaskField, 0xff000000u); });
     },
     Fallback::Image},
    {"v5_reserved_set",
     [] {
         return changed({.width = 3, .height = 2, .bits = 24, .header = 124},
                        [](Bytes& b) { put32(b, kV5ReservedField, 1); });
     },
     Fallback::Either},
    {"v5_header_cut",
     [] {
         Bytes b = makeBitmap({.width = 3, .height = 2, .bits = 24, .header = 124});
         // All the fields of a 40-byte header are still there, but the declared header runs to
         // byte 138.
         b.resize(100);
         return b;
     },
     Fallback::NoImage},
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class BitmapRefused : public ::testing::TestWithParam<RefusedCase> {
protected:
    testing::TempDir dir_;
};

// Checks the refusal first, then the fallback through memory and through a file. For Either the
// pictures are not compared, but both calls must still return.
TEST_P(BitmapRefused, ByTheDirectDecoderAndLeftToQt) {
    const Bytes bytes = GetParam().make();
    EXPECT_FALSE(decodeUncompressedBitmap(bytes).has_value());
    const QImage image = decodeBitmap(bytes);
    const QImage read = readThroughFile(bytes);
    if (GetParam().fallback == Fallback::Image) {
        EXPECT_FALSE(image.isNull());
        // The file path has to reach the same fallback as the in-memory one, even if it finds the
        // fault after some of the rows are read.
        EXPECT_TRUE(samePixels(read, image));
    } else if (GetParam().fallback == Fallback::NoImage) {
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(read.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BitmapRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the pixel limit but within the side limit: refused before any image is made. Qt's reader
// would make one of 128 MiB and more for these, so it is not asked.
TEST(BitmapFile, PixelCountPastTheLimitIsRefused) {
    EXPECT_FALSE(decodeUncompressedBitmap(headerOnly(8192, 8192)).has_value());
    // A top-down claim, so the limit is put to a negative height as well.
    EXPECT_FALSE(decodeUncompressedBitmap(headerOnly(kMaxBitmapSide, -4097)).has_value());
}

class BitmapFileRead : public ::testing::Test {
protected:
    testing::TempDir dir_;
};

// Covers both kinds of pixel data: 24-bit colours against known values and palette indices against
// Qt's reading.
TEST_F(BitmapFileRead, ReadsTheBitmapInAFile) {
    testing::writeBytes("picture.bmp", {kTwoByTwo.begin(), kTwoByTwo.end()});
    expectTwoByTwoColours(readBitmapFile("picture.bmp"));

    const Bytes palette = makeBitmap(kPalette);
    testing::writeBytes("palette.bmp", {palette.begin(), palette.end()});
    EXPECT_TRUE(samePixels(readBitmapFile("palette.bmp"), qtReads(palette)));
}

// Each failure, whether in opening the file or in its contents, shows as a null image.
TEST_F(BitmapFileRead, NoImageFromWhatIsNoBitmapFile) {
    testing::writeBytes("empty.bmp", {});
    testing::writeBytes("text.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    std::filesystem::create_directory("folder.bmp");
    for (const char* name : {"missing.bmp", "empty.bmp", "text.bmp", "folder.bmp", ""})
        EXPECT_TRUE(readBitmapFile(name).isNull()) << name;
}

// Opening a FIFO for reading normally waits until a writer opens it, which would hang the caller,
// so the read must come back without one.
TEST_F(BitmapFileRead, AFifoIsNotWaitedOn) {
    testing::SilentFifo fifo("fifo.bmp");
    // Without the FIFO the read would fail at once and the test would prove nothing.
    ASSERT_TRUE(fifo.made());
    QImage image;
    fifo.run([&] { image = readBitmapFile(fifo.path()); });
    EXPECT_FALSE(fifo.blocked());
    EXPECT_TRUE(image.isNull());
}

// The button glyphs, compiled into the program (and stored compressed when that saves space).
TEST(BitmapResource, GlyphsDecodeDirectlyToQtsPixels) {
    for (const char* name :
         {":/brikko/glyph-new.bmp", ":/brikko/glyph-table@2x.bmp", ":/brikko/glyph-close@3x.bmp"}) {
        const QString resource = QString::fromLatin1(name);
        QFile file(resource);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        // The decoder gets a view into bytes, which must therefore stay alive through the call.
        // QFile hands out resource data already decompressed.
        EXPECT_TRUE(decodeUncompressedBitmap({reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              std::size_t(bytes.size())})
                        .has_value())
            << name;
        // Here Qt loads the same resource by its path, which gives a reference independent of the
        // bytes read above.
        EXPECT_TRUE(samePixels(readBitmapResource(resource), QImage(resource))) << name;
    }
    EXPECT_TRUE(readBitmapResource(QStringLiteral(":/brikko/no-such-glyph.bmp")).isNull());
}

} // namespace
} // namespace brikko
