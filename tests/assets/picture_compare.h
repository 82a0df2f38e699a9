#pragma once
// Comparing a picture drawn at a whole multiple of its size with the picture itself.

#include <QImage>
#include <cstdlib>

namespace brikko::testing {

// Each ratio x ratio block of `image` averaged into one pixel.
inline QImage shrinkByAveraging(const QImage& image, int ratio) {
    QImage small(image.size() / ratio, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < ratio; ++dy)
                for (int dx = 0; dx < ratio; ++dx) {
                    const QRgb p = image.pixel(x * ratio + dx, y * ratio + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            const int n = ratio * ratio;
            small.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return small;
}

// The mean difference per colour channel of two pictures of one size.
inline double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace brikko::testing
