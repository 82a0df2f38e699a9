#include "platform/qt/bitmap_file.h"

#include <QByteArrayView>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/unique_fd.h"

namespace brikko {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kV4HeaderBytes = 108;
constexpr std::uint32_t kV5HeaderBytes = 124;
constexpr std::uint32_t kUncompressed = 0; // BI_RGB

// Everything before the pixels that the decoder reads: the headers and the largest palette.
constexpr std::size_t kHeadBytes = kFileHeaderBytes + kV5HeaderBytes + 256 * 4;

// A file's pixels are read in pieces of whole rows of about this size, into one buffer small
// enough to be reused from picture to picture: fresh memory for a whole file would cost more
// (in page faults) than decoding its pixels.
constexpr std::size_t kPieceBytes = 64 * 1024;

std::uint32_t getU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

using Palette = std::array<QRgb, 256>;

// Where the parts of a bitmap lie, every one checked to lie within its bytes.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    int colours = 0; // palette entries, 8-bit bitmaps only
    Palette palette{};
    std::size_t pixelsAt = 0;
    std::size_t rowBytes = 0;
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
};

// The layout of a bitmap of `size` bytes that begins with `head` (its first kHeadBytes, or all
// of it when shorter), when the direct decoder takes it.
std::optional<Layout> layoutOf(std::span<const std::uint8_t> head, std::uint64_t size) {
    if (head.size() < kFileHeaderBytes + kInfoHeaderBytes || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerBytes = getU32(head, 14);
    if (headerBytes != kInfoHeaderBytes && headerBytes != kV4HeaderBytes &&
        headerBytes != kV5HeaderBytes)
        return std::nullopt;
    if (head.size() < kFileHeaderBytes + headerBytes) return std::nullopt;

    Layout layout;
    const std::int64_t width = std::int32_t(getU32(head, 18));
    const std::int64_t height = std::int32_t(getU32(head, 22));
    layout.bits = getU16(head, 28);
    if (getU16(head, 26) != 1 || getU32(head, 30) != kUncompressed) return std::nullopt;
    if (layout.bits != 8 && layout.bits != 24 && layout.bits != 32) return std::nullopt;
    // biSizeImage (at 34) may be 0 for uncompressed bitmaps; the rows are measured from the
    // width instead, so it is not read.
    layout.dotsPerMeterX = std::int32_t(getU32(head, 38));
    layout.dotsPerMeterY = std::int32_t(getU32(head, 42));

    const std::int64_t rows = height < 0 ? -height : height;
    if (width < 1 || width > kMaxBitmapSide || rows < 1 || rows > kMaxBitmapSide ||
        width * rows > kMaxBitmapPixels)
        return std::nullopt;
    layout.width = int(width);
    layout.height = int(rows);
    layout.topDown = height < 0;

    if (headerBytes != kInfoHeaderBytes) {
        // The larger headers name colour masks, which uncompressed pixels do not use; readers
        // differ over where their palette lies and whether an alpha mask gives 32-bit pixels an
        // alpha channel, so those are left to Qt.
        if (layout.bits == 8 || getU32(head, 66) != 0) return std::nullopt;
        if (headerBytes == kV5HeaderBytes && getU32(head, 134) != 0) return std::nullopt;
    }

    const std::size_t paletteAt = kFileHeaderBytes + headerBytes;
    std::size_t paletteEnd = paletteAt;
    if (layout.bits == 8) {
        const std::uint32_t used = getU32(head, 46);
        if (used > 256) return std::nullopt;
        layout.colours = used == 0 ? 256 : int(used);
        paletteEnd += std::size_t(layout.colours) * 4;
        if (head.size() < paletteEnd) return std::nullopt;
        for (int i = 0; i < layout.colours; ++i) {
            const std::size_t at = paletteAt + std::size_t(i) * 4;
            layout.palette[std::size_t(i)] = qRgb(head[at + 2], head[at + 1], head[at]);
        }
    }

    // An offset into the header or the palette is a lie; it is left to Qt to make sense of.
    layout.pixelsAt = getU32(head, 10);
    if (layout.pixelsAt < paletteEnd || layout.pixelsAt > size) return std::nullopt;
    layout.rowBytes = (std::size_t(layout.width) * std::size_t(layout.bits) + 31) / 32 * 4;
    if ((size - layout.pixelsAt) / layout.rowBytes < std::uint64_t(layout.height))
        return std::nullopt;
    return layout;
}

// Decodes 8-bit rows; false when a pixel indexes past the palette.
bool decodeIndexedRow(const Layout& layout, const std::uint8_t* in, QRgb* out) {
    const int lastColour = layout.colours - 1;
    for (int x = 0; x < layout.width; ++x) {
        if (in[x] > lastColour) return false;
        out[x] = layout.palette[in[x]];
    }
    return true;
}

// Decodes a row of 3-byte or 4-byte pixels: blue, green, red (and one byte ignored). Each pixel
// is read as the four bytes from its first on, the fourth replaced by an opaque alpha; only a
// 3-byte row's last pixel, whose fourth byte may lie past the bytes, is read byte by byte.
template <std::size_t Step>
void decodeTrueColourRow(const Layout& layout, const std::uint8_t* in, QRgb* out) {
    const int whole = Step == 4 ? layout.width : layout.width - 1;
    for (int x = 0; x < whole; ++x, in += Step) {
        std::uint32_t pixel;
        std::memcpy(&pixel, in, sizeof pixel);
        out[x] = qFromLittleEndian(pixel) | 0xff000000u;
    }
    if (whole < layout.width) out[whole] = qRgb(in[2], in[1], in[0]);
}

// Decodes `count` rows as stored, from stored row `first` on, into their rows of `image`; false
// when a pixel indexes past the palette.
bool decodeRows(const Layout& layout, const std::uint8_t* rows, int first, int count,
                QImage& image) {
    for (int i = 0; i < count; ++i) {
        const int stored = first + i;
        const int y = layout.topDown ? stored : layout.height - 1 - stored;
        const std::uint8_t* in = rows + std::size_t(i) * layout.rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (layout.bits == 8) {
            if (!decodeIndexedRow(layout, in, out)) return false;
        } else if (layout.bits == 24) {
            decodeTrueColourRow<3>(layout, in, out);
        } else {
            decodeTrueColourRow<4>(layout, in, out);
        }
    }
    return true;
}

std::optional<QImage> imageFor(const Layout& layout) {
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    // As Qt's reader keeps them; QImage ignores a zero.
    image.setDotsPerMeterX(layout.dotsPerMeterX);
    image.setDotsPerMeterY(layout.dotsPerMeterY);
    return image;
}

// Reads up to `count` bytes at `offset`, fewer at the end of the file; nothing on an error.
std::optional<std::size_t> readAt(int fd, std::uint8_t* data, std::size_t count,
                                  std::uint64_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, data + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return done;
}

// The pixels of the file decoded piece by piece; nothing when the file no longer holds them
// all (it changed since its size was taken) or a pixel indexes past the palette.
std::optional<QImage> decodeFromFile(int fd, const Layout& layout) {
    std::optional<QImage> image = imageFor(layout);
    if (!image) return std::nullopt;
    const int rowsPerPiece = int(std::max<std::size_t>(1, kPieceBytes / layout.rowBytes));
    const auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(
        std::size_t(std::min(rowsPerPiece, layout.height)) * layout.rowBytes);
    for (int first = 0; first < layout.height; first += rowsPerPiece) {
        const int count = std::min(rowsPerPiece, layout.height - first);
        const std::size_t bytes = std::size_t(count) * layout.rowBytes;
        const std::optional<std::size_t> got =
            readAt(fd, piece.get(), bytes, layout.pixelsAt + std::size_t(first) * layout.rowBytes);
        if (got != bytes || !decodeRows(layout, piece.get(), first, count, *image))
            return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<QImage> decodeUncompressedBitmap(std::span<const std::uint8_t> bytes) {
    const std::optional<Layout> layout =
        layoutOf(bytes.first(std::min(bytes.size(), kHeadBytes)), bytes.size());
    if (!layout) return std::nullopt;
    std::optional<QImage> image = imageFor(*layout);
    if (!image || !decodeRows(*layout, bytes.data() + layout->pixelsAt, 0, layout->height, *image))
        return std::nullopt;
    return image;
}

QImage decodeBitmap(std::span<const std::uint8_t> bytes) {
    if (std::optional<QImage> image = decodeUncompressedBitmap(bytes)) return *std::move(image);
    // The format named, so that Qt goes to its BMP reader instead of guessing from the content
    // (it still loads its image plugins to ask whether one of them reads "BMP").
    return QImage::fromData(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
        "BMP");
}

QImage readBitmapFile(const std::string& path) {
    try {
        const UniqueFd fd(openRegularFile(path));
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0 || status.st_size < 0 ||
            std::uint64_t(status.st_size) > kMaxBitmapFileBytes)
            return {};
        const auto size = std::size_t(status.st_size);

        std::array<std::uint8_t, kHeadBytes> head;
        const std::optional<std::size_t> headBytes =
            readAt(fd.get(), head.data(), std::min(size, head.size()), 0);
        if (!headBytes) return {};
        if (const std::optional<Layout> layout = layoutOf({head.data(), *headBytes}, size))
            if (std::optional<QImage> image = decodeFromFile(fd.get(), *layout))
                return *std::move(image);

        // Anything else is read whole, for Qt's reader.
        const auto whole = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        const std::optional<std::size_t> got = readAt(fd.get(), whole.get(), size, 0);
        if (!got) return {};
        return decodeBitmap({whole.get(), *got});
    } catch (const IoError&) {
        return {};
    }
}

QImage readBitmapResource(const QString& name) {
    // Through QFile, which unpacks a resource the resource compiler stored compressed.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kMaxBitmapFileBytes)) return {};
    const QByteArray bytes = file.readAll();
    return decodeBitmap(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
}

} // namespace brikko
