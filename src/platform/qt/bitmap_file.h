#pragma once
// Reading Windows bitmaps (.bmp). The plain kinds our archive holds (uncompressed 8-bit with a
// palette, 24-bit and 32-bit) are decoded here directly: several times faster than Qt's reader,
// and without Qt probing its image plugins (GIF, ICO, JPEG and libjpeg) on first use. Every
// other kind goes to Qt's BMP reader.

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace brikko {

// The largest bitmap decoded directly: no side longer than kMaxBitmapSide and no more than
// kMaxBitmapPixels pixels, which keeps the image below Qt's own reader limit (256 MiB), so
// anything decoded here Qt could read as well.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t(32) << 20;

// The largest bitmap file read: the biggest header and palette, then the largest pixel array at
// 32 bits. A bigger file is no bitmap of ours.
inline constexpr std::size_t kMaxBitmapFileBytes =
    14 + 124 + 256 * 4 + std::size_t(kMaxBitmapPixels) * 4;

// The bitmap in `bytes` as Format_RGB32, when it is an uncompressed (BI_RGB) 8-bit bitmap whose
// pixels all index its palette, or a 24-bit or 32-bit one (the fourth byte ignored), with a
// 40-byte info header (or a V4/V5 one at 24 or 32 bits with no alpha mask), whose rows all lie
// within `bytes`. Anything else gives nullopt, and decodeBitmap leaves it to Qt.
std::optional<QImage> decodeUncompressedBitmap(std::span<const std::uint8_t> bytes);

// The bitmap in `bytes`: decoded directly where decodeUncompressedBitmap can, else by Qt's BMP
// reader (in whatever format that gives); a null image when neither can.
QImage decodeBitmap(std::span<const std::uint8_t> bytes);

// The bitmap in the file `path` (decodeBitmap), or a null image when the file is missing, no
// regular file, unreadable, larger than kMaxBitmapFileBytes or no bitmap.
QImage readBitmapFile(const std::string& path);

// The bitmap in the Qt resource `name` (":/..."), or a null image when there is none.
QImage readBitmapResource(const QString& name);

} // namespace brikko
