// The colour-blind-safe cells and the marks compiled into the program: every two faces stay
// apart with normal vision and with each kind of dichromacy, at every ratio the cells are drawn
// at, and every two colours differ in mark.

#include <QImage>

#include "assets/colour_vision.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace brikko::testing;

constexpr int kColours = 7; // cells 1 to 7; 7 is the grey of "Colors" off
constexpr int kMarkedColours = 6;
constexpr int kCell = 18;

QString safeCell(int colour, int ratio) {
    return ratio == 1 ? QString(":/brikko/cell-safe-%1.png").arg(colour)
                      : QString(":/brikko/cell-safe-%1@%2x.png").arg(colour).arg(ratio);
}
QString mark(int colour, int ratio) {
    return ratio == 1 ? QString(":/brikko/mark-%1.png").arg(colour)
                      : QString(":/brikko/mark-%1@%2x.png").arg(colour).arg(ratio);
}

// The face as the eye takes it in: the middle of the cell, inside the bevel and clear of the
// glint, averaged in linear light.
Linear faceOf(const QImage& cell, int ratio) {
    Linear sum{};
    int n = 0;
    for (int y = 5 * ratio; y < 13 * ratio; ++y)
        for (int x = 5 * ratio; x < 13 * ratio; ++x, ++n) {
            const Linear p = linearOf(cell.pixel(x, y));
            for (int i = 0; i < 3; ++i) sum[i] += p[i];
        }
    for (double& c : sum) c /= n;
    return sum;
}

TEST(ColourDifference, MatchesPublishedCiede2000Pairs) {
    struct Pair {
        Lab p, q;
        double expected;
    };
    // From Sharma, Wu and Dalal's test data for CIEDE2000, including the hue wrap-around.
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(deltaE2000(pair.p, pair.q), pair.expected, 1e-4);
        EXPECT_NEAR(deltaE2000(pair.q, pair.p), pair.expected, 1e-4);
    }
}

TEST(ColourDifference, DichromatsLoseTheirMissingAxis) {
    // Red and green meet under deuteranopia; blue and green under tritanopia only.
    const auto apart = [](Vision v, QRgb a, QRgb b) {
        return deltaE2000(labOf(seenWith(v, linearOf(a))), labOf(seenWith(v, linearOf(b))));
    };
    EXPECT_LT(apart(Vision::Deuteranopia, qRgb(0xc0, 0x60, 0x20), qRgb(0x80, 0x80, 0x20)),
              0.5 * apart(Vision::Normal, qRgb(0xc0, 0x60, 0x20), qRgb(0x80, 0x80, 0x20)));
    EXPECT_GT(apart(Vision::Deuteranopia, qRgb(0, 0, 0xff), qRgb(0xff, 0xff, 0)), 40);
    EXPECT_NEAR(apart(Vision::Tritanopia, qRgb(0xff, 0xff, 0xff), qRgb(0xff, 0xff, 0xff)), 0, 1e-9);
}

class SafePalette : public testing::TestWithParam<int> {};

TEST_P(SafePalette, EveryTwoFacesStayApartForEveryEye) {
    const int ratio = GetParam();
    std::vector<Linear> faces;
    for (int colour = 1; colour <= kColours; ++colour) {
        const QImage cell(safeCell(colour, ratio));
        ASSERT_EQ(cell.size(), QSize(kCell, kCell) * ratio) << colour;
        faces.push_back(faceOf(cell, ratio));
    }
    struct Goal {
        Vision vision;
        double least;
    };
    for (const Goal goal : {Goal{Vision::Normal, 20}, Goal{Vision::Protanopia, 12},
                            Goal{Vision::Deuteranopia, 12}, Goal{Vision::Tritanopia, 12}}) {
        double least = 1e9;
        int closeA = 0, closeB = 0;
        for (int a = 0; a < kColours; ++a)
            for (int b = a + 1; b < kColours; ++b) {
                const double d = deltaE2000(labOf(seenWith(goal.vision, faces[a])),
                                            labOf(seenWith(goal.vision, faces[b])));
                if (d < least) least = d, closeA = a + 1, closeB = b + 1;
            }
        EXPECT_GE(least, goal.least)
            << "cells " << closeA << " and " << closeB << " with " << visionName(goal.vision);
    }
}

// A mark's shape: its pixels that are more than half opaque.
std::vector<bool> shapeOf(const QImage& mark) {
    std::vector<bool> shape;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) shape.push_back(qAlpha(mark.pixel(x, y)) > 128);
    return shape;
}

TEST_P(SafePalette, EveryTwoColoursDifferInMark) {
    const int ratio = GetParam();
    std::vector<std::vector<bool>> shapes;
    for (int colour = 1; colour <= kMarkedColours; ++colour) {
        const QImage image(mark(colour, ratio));
        ASSERT_EQ(image.size(), QSize(kCell, kCell) * ratio) << colour;
        ASSERT_TRUE(image.hasAlphaChannel()) << colour;
        shapes.push_back(shapeOf(image));
        const auto drawn = std::count(shapes.back().begin(), shapes.back().end(), true);
        // a shape of its own in the middle, leaving most of the face to be seen
        EXPECT_GE(drawn, 16 * ratio * ratio) << colour;
        EXPECT_LE(drawn, 100 * ratio * ratio) << colour;
    }
    // 7, the grey of "Colors" off, is the one without a mark.
    EXPECT_TRUE(QImage(mark(kColours, ratio)).isNull());
    for (int a = 0; a < kMarkedColours; ++a)
        for (int b = a + 1; b < kMarkedColours; ++b) {
            int differing = 0, either = 0;
            for (std::size_t i = 0; i < shapes[a].size(); ++i) {
                differing += shapes[a][i] != shapes[b][i];
                either += shapes[a][i] || shapes[b][i];
            }
            // apart by more than a blurred edge
            EXPECT_GE(differing, either / 5) << "marks " << a + 1 << " and " << b + 1;
        }
}

INSTANTIATE_TEST_SUITE_P(Ratios, SafePalette, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "x";
                         });

} // namespace
