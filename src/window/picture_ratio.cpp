/*
 * Chooses the whole ratio at which pictures are made for a screen and makes them at that ratio.
 * The table and splash functions go through atRatio, which hands pictureAtRatio a lookup that
 * builds a rendition's name, extracts it and reads it. pixelsOf then turns window rectangles into
 * pixel rectangles of the finished pictures.
 */
#include "window/picture_ratio.h"

#include <cmath>
#include <exception>

namespace brikko {

int pictureRatioFor(double devicePixelRatio) {
    // The negated comparison also catches NaN, which must not reach the cast below.
    if (!(devicePixelRatio > 1.0)) return 1;
    if (devicePixelRatio > kMaxPictureRatio) return kMaxPictureRatio;
    // The small subtraction keeps 2.0000001 at 2, while 2.25 still becomes 3.
    int ratio = static_cast<int>(std::ceil(devicePixelRatio - 1e-6));
    // 5 is a multiple of neither 3 nor 2, so it moves on to 6; 7 moves on to 8.
    auto madeOfRendition = [](int r) {
        for (const int rendition : kRenditionRatios)
            if (r % rendition == 0) return true;
        return false;
    };
    while (ratio > 1 && ratio < kMaxPictureRatio && !madeOfRendition(ratio)) ++ratio;
    return ratio;
}

std::string renditionName(const std::string& entry, int ratio) {
    const std::size_t dot = entry.rfind('.');
    const std::string tag = "@" + std::to_string(ratio) + "x";
    if (dot == std::string::npos) return entry + tag;
    return entry.substr(0, dot) + tag + entry.substr(dot);
}

QImage enlargePixels(const QImage& picture, int factor) {
    if (factor <= 1 || picture.isNull()) return picture;
    QImage source = picture;
    source.setDevicePixelRatio(1);
    return source.scaled(source.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

namespace {

// A rendition that cannot be extracted counts as none: the 1x picture is there already.
QImage atRatio(const QImage& base, const std::string& entry, int ratio,
               const EntryExtractor& extract) {
    // A failed extraction and an unreadable bitmap both end as a null image, so at ratio 6 a
    // missing "@3x" leads on to "@2x" and then to enlarging the base.
    return pictureAtRatio(base, ratio, [&](int r) {
        try {
            return readBitmap(extract(renditionName(entry, r)));
        } catch (const std::exception&) {
            return QImage();
        }
    });
}

} // namespace

PictureTable pictureTableAtRatio(const PictureTable& base, int ratio,
                                 const EntryExtractor& extract) {
    PictureTable table;
    for (std::size_t order = 0; order < kPictureEntries.size(); ++order)
        pictureOf(table, order) = atRatio(pictureOf(base, order),
                                          std::string(kPictureEntries[order].name), ratio, extract);
    return table;
}

QImage splashPictureAtRatio(const QImage& base, int ratio, const EntryExtractor& extract) {
    return atRatio(base, kSplashPictureEntry, ratio, extract);
}

QRect pixelsOf(const QImage& picture, const QRect& windowRect) {
    const int ratio = static_cast<int>(std::lround(picture.devicePixelRatio()));
    if (ratio <= 1) return windowRect;
    // At ratio 2 the 18 x 18 window rectangle at (10, 5) is the 36 x 36 pixel rectangle at (20,
    // 10).
    return QRect(windowRect.topLeft() * ratio, windowRect.size() * ratio);
}

} // namespace brikko
