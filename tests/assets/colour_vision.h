/*
 * A colour passes through these functions in one direction: linearOf decodes an 8-bit QRgb to
 * linear light, seenWith optionally turns it into what a given viewer sees, labOf converts the
 * result, and deltaE2000 measures the distance between two such results. seenWith has to come
 * before labOf, because its matrices apply to linear RGB and not to Lab. Linear and Lab are the
 * same array type, so the compiler does not catch a step left out or swapped.
 */
#pragma once
// Colour differences as a person sees them: CIEDE2000 between CIELAB colours, and the colours a
// person with protanopia, deuteranopia or tritanopia sees (Machado, Oliveira and Fernandes 2009,
// severity 1.0, applied in linear RGB).

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>

namespace brikko::testing {

using Linear = std::array<double, 3>; // linear-light sRGB, 0 to 1
using Lab = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline const char* visionName(Vision v) {
    switch (v) {
    case Vision::Normal:
        return "normal vision";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    default:
        return "tritanopia";
    }
}

// Each row adds up to 1 within rounding, so greys and white look the same to every viewer and only
// coloured light shifts.
inline const Matrix& visionMatrix(Vision v) {
    static const Matrix normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix protanopia{{{0.152286, 1.052583, -0.204868},
                                    {0.114503, 0.786281, 0.099216},
                                    {-0.003882, -0.048116, 1.051998}}};
    static const Matrix deuteranopia{{{0.367322, 0.860646, -0.227968},
                                      {0.280085, 0.672501, 0.047413},
                                      {-0.011820, 0.042940, 0.968881}}};
    static const Matrix tritanopia{{{1.255528, -0.076749, -0.178779},
                                    {-0.078411, 0.930809, 0.147602},
                                    {0.004733, 0.691367, 0.303900}}};
    switch (v) {
    case Vision::Normal:
        return normal;
    case Vision::Protanopia:
        return protanopia;
    case Vision::Deuteranopia:
        return deuteranopia;
    default:
        return tritanopia;
    }
}

inline double linearOf(int channel) {
    const double c = channel / 255.0;
    // The sRGB curve is a straight line near black and a power above it: channel 10 (0.0392) is
    // still divided by 12.92, channel 11 (0.0431) takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Linear linearOf(QRgb rgb) {
    return {linearOf(qRed(rgb)), linearOf(qGreen(rgb)), linearOf(qBlue(rgb))};
}

inline Linear seenWith(Vision v, const Linear& c) {
    const Matrix& m = visionMatrix(v);
    Linear out{};
    // The product can leave the displayable range, hence the clamp: pure red under tritanopia
    // gives 1.2555 and -0.0784 in the first two channels, which become 1 and 0.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

// CIELAB of a linear sRGB colour, D65 white.
inline Lab labOf(const Linear& c) {
    // Dividing by the white point makes white come out as x = y = z = 1, so L is 100 and a and b
    // are 0. The y weights already add up to 1.
    const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    const auto f = [](double t) {
        // Both branches give 6/29 at the threshold, so the curve has no jump; black gives 16/116
        // and therefore L = 0.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double deltaE2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    const auto rad = [](double degrees) { return degrees * kPi / 180.0; };
    const auto pow7 = [](double v) { return std::pow(v, 7); };
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cMean = (c1 + c2) / 2;
    // Stretches the a axis for weak colours: g is 0.5 at zero chroma, about 0.146 at 25, and nears
    // 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow7(25))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * 180.0 / kPi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0;
    // Takes the shorter way round the circle: from 350 to 10 degrees, -340 becomes 20. A grey has
    // no hue, so the difference stays 0.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lMean = (p[0] + q[0]) / 2, cpMean = (c1p + c2p) / 2;
    // With a grey on one side its hue is 0, so the plain sum is the other colour's hue.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        hMean = (h1 + h2) / 2;
        // Moves the mean onto the shorter arc: 330 and 10 average to 170, which becomes 350.
        if (std::abs(h1 - h2) > 180) hMean += hMean < 180 ? 180 : -180;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(pow7(cpMean) / (pow7(cpMean) + pow7(25)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    // Couples chroma and hue differences, noticeably only for hues around 275 degrees, where
    // dTheta peaks at 30.
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

} // namespace brikko::testing
