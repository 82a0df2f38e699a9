#pragma once
// Pictures for screens with more than one device pixel per window pixel. Our archive carries
// each picture also drawn at two and three times its size ("Brikko@2x.bmp"); a screen of ratio
// 2 or 3 gets those, so the art is as sharp as the text beside it. Where the archive has no
// such rendition (the original's carries only the 1x pictures), the 1x picture is enlarged
// pixel by pixel, which keeps its edges hard. A fractional ratio gets the next whole ratio's
// pictures, which the painting shrinks smoothly to the screen.
//
// A picture at ratio n is n times its 1x size and carries n as its device pixel ratio, so it is
// placed in window pixels exactly as the 1x picture is.

#include <QImage>
#include <QRect>
#include <string>

#include "window/picture_table.h"

namespace brikko {

// The ratios whose renditions our archive and our resources carry, largest first.
inline constexpr int kRenditionRatios[] = {3, 2};

// Beyond this the pictures are not enlarged further (a title picture of 8x is 22 MB already);
// the painting stretches them the rest of the way.
inline constexpr int kMaxPictureRatio = 8;

// The whole ratio pictures are made for on a screen of `devicePixelRatio` (times the program's
// zoom): rounded up, at least 1 and at most kMaxPictureRatio (a ratio a hair above a whole
// number, from rounding, counts as that number). A ratio no rendition divides (5, 7) takes the
// next one that one does, so that the pictures come from a rendition shrunk smoothly, never
// from the 1x picture enlarged.
int pictureRatioFor(double devicePixelRatio);

// The name of `entry`'s rendition at `ratio`: "Brikko.bmp" at 2 is "Brikko@2x.bmp".
std::string renditionName(const std::string& entry, int ratio);

// `picture` enlarged `factor` times, each pixel becoming a square of factor x factor pixels.
QImage enlargePixels(const QImage& picture, int factor);

// `base` at `ratio`, with that device pixel ratio. `rendition(r)` gives the picture drawn at a
// whole ratio r of kRenditionRatios that divides `ratio`, or a null image when there is none;
// one of exactly r times the size of `base` is used (enlarged to `ratio` when r is smaller),
// else `base` is enlarged pixel by pixel. At ratio 1 this is `base` itself.
template <typename Rendition>
QImage pictureAtRatio(const QImage& base, int ratio, Rendition&& rendition);

// Every picture of `base` at `ratio`, the renditions extracted in the table's order. A
// rendition whose extraction fails counts as missing.
PictureTable pictureTableAtRatio(const PictureTable& base, int ratio,
                                 const EntryExtractor& extract);

// The splash picture at `ratio`, its rendition extracted after `base`.
QImage splashPictureAtRatio(const QImage& base, int ratio, const EntryExtractor& extract);

// The rectangle of `picture`'s own pixels that covers `windowRect` in window pixels.
QRect pixelsOf(const QImage& picture, const QRect& windowRect);

// ---- implementation ----

template <typename Rendition>
QImage pictureAtRatio(const QImage& base, int ratio, Rendition&& rendition) {
    if (ratio <= 1 || base.isNull()) return base;
    QImage result;
    for (const int r : kRenditionRatios) {
        if (r > ratio || ratio % r != 0) continue;
        const QImage drawn = rendition(r);
        if (drawn.isNull() || drawn.size() != base.size() * r) continue;
        result = enlargePixels(drawn, ratio / r);
        break;
    }
    if (result.isNull()) result = enlargePixels(base, ratio);
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace brikko
