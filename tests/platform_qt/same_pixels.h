#pragma once
// Whether two images show the same picture: the same size and, seen as ARGB32, the same value
// in every pixel, whatever formats they were decoded into.

#include <QImage>

namespace brikko::testing {

inline bool samePixels(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size()) return false;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            if (l[x] != r[x]) return false;
    }
    return true;
}

} // namespace brikko::testing
