// Glyphs, icon and cursor compiled into the program.

#include <QImage>

#include "assets/picture_compare.h"
#include <gtest/gtest.h>
#include <ostream>

#include <set>
#include <string>

namespace {

struct Glyph {
    const char* name;
    int width; // of one image; the file holds the normal and the disabled image side by side
    int height;
    QRgb transparent; // the window makes every pixel of the bottom-left pixel's colour clear
};
// Test names show the case, not its bytes.
void PrintTo(const Glyph& c, std::ostream* out) {
    *out << c.name;
}

class ResourceGlyph : public testing::TestWithParam<Glyph> {};

TEST_P(ResourceGlyph, HasTwoImagesOnTheTransparentColour) {
    const Glyph& g = GetParam();
    const QImage image(QString(":/brikko/glyph-%1.png").arg(g.name));
    ASSERT_FALSE(image.isNull()) << g.name;
    EXPECT_EQ(image.width(), 2 * g.width);
    EXPECT_EQ(image.height(), g.height);
    EXPECT_EQ(image.pixel(0, g.height - 1), g.transparent);
    EXPECT_EQ(image.pixel(g.width, g.height - 1), g.transparent);
    // both images draw something, and the disabled one is not a copy of the normal one
    int drawnNormal = 0, drawnDisabled = 0, differing = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const QRgb normal = image.pixel(x, y), disabled = image.pixel(g.width + x, y);
            drawnNormal += normal != g.transparent;
            drawnDisabled += disabled != g.transparent;
            differing += normal != disabled;
        }
    EXPECT_GT(drawnNormal, 4);
    EXPECT_GT(drawnDisabled, 4);
    EXPECT_GT(differing, 0);
}

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(All, ResourceGlyph,
                         testing::Values(Glyph{"new", 18, 18, black}, Glyph{"pause", 18, 18, black},
                                         Glyph{"save", 18, 18, black}, Glyph{"load", 18, 18, black},
                                         Glyph{"quit", 18, 18, black},
                                         Glyph{"table", 19, 19, black}, Glyph{"mplay", 7, 5, black},
                                         Glyph{"mselect", 7, 5, black}, Glyph{"close", 7, 7, white},
                                         Glyph{"minimize", 7, 7, white}),
                         [](const testing::TestParamInfo<Glyph>& info) {
                             return std::string(info.param.name);
                         });

// The glyph drawn at two and three times its size for screens of those pixel ratios: the same
// two images on the same transparent colour, matching the glyph when shrunk back.
TEST_P(ResourceGlyph, HasRenditionsAtTwoAndThreeTimesItsSize) {
    const Glyph& g = GetParam();
    const QImage glyph =
        QImage(QString(":/brikko/glyph-%1.png").arg(g.name)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(glyph.isNull());
    for (const int ratio : {2, 3}) {
        const QImage large = QImage(QString(":/brikko/glyph-%1@%2x.png").arg(g.name).arg(ratio))
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(large.isNull()) << g.name << " at " << ratio;
        ASSERT_EQ(large.size(), glyph.size() * ratio);
        EXPECT_EQ(large.pixel(0, large.height() - 1), g.transparent);
        EXPECT_EQ(large.pixel(g.width * ratio, large.height() - 1), g.transparent);
        EXPECT_LT(brikko::testing::meanDifference(brikko::testing::shrinkByAveraging(large, ratio),
                                                  glyph),
                  8.0)
            << g.name << " at " << ratio;
    }
}

TEST(Resources, IconIs32PixelsInSixteenColoursWithClearCorners) {
    const QImage icon(":/brikko/mainicon.ico");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16u);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

TEST(Resources, HandCursorIsMonochromeWithItsFingertipAtTheHotSpot) {
    const QImage cursor = QImage(":/brikko/crhand.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(cursor.isNull());
    EXPECT_EQ(cursor.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = cursor.pixel(x, y);
            EXPECT_TRUE(qAlpha(p) == 0 || p == qRgba(0, 0, 0, 255) ||
                        p == qRgba(255, 255, 255, 255))
                << x << "," << y;
        }
    // the hot spot (5, 1) is the topmost drawn pixel, on the outline
    EXPECT_EQ(cursor.pixel(5, 1), qRgba(0, 0, 0, 255));
    for (int y = 0; y <= 1; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (y == 0 || x < 5) {
                EXPECT_EQ(qAlpha(cursor.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
}

} // namespace
