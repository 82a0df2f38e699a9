// Reads arbitrary bytes as a bitmap, from memory and from a file. Whatever the direct decoder
// takes, Qt's BMP reader must decode to the same pixels, and the file reader, which decodes a
// file piece by piece, must give them too. Everything else only has to come back without a
// fault.

#include "platform/qt/bitmap_file.h"

#include <QByteArrayView>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

#include "fuzz_gui.h"
#include "same_pixels.h"

namespace {

constexpr char kBitmapFile[] = "fuzz.bmp";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The program reads its pictures with a GUI application running.
    brikko::testing::startOffscreenGui();
    // Qt's reader makes an image of up to 256 MiB for a header that claims it, even when the
    // bytes hold no pixels; two of those at once would pass the fuzzer's memory limit. Inputs
    // are far too short for the direct decoder to take a picture anywhere near this limit.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    brikko::testing::writeFuzzInput(kBitmapFile, data, size);
    const std::optional<QImage> direct = brikko::decodeUncompressedBitmap(bytes);
    if (!direct) {
        // Left to Qt, whose images are not compared; one at a time.
        (void)brikko::readBitmapFile(kBitmapFile);
        (void)brikko::decodeBitmap(bytes);
        return 0;
    }

    if (direct->format() != QImage::Format_RGB32 || direct->width() > brikko::kMaxBitmapSide ||
        direct->height() > brikko::kMaxBitmapSide ||
        std::int64_t(direct->width()) * direct->height() > brikko::kMaxBitmapPixels)
        std::abort();
    const QImage qt = QImage::fromData(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), "BMP");
    if (!brikko::testing::samePixels(*direct, qt)) std::abort();
    if (!brikko::testing::samePixels(brikko::readBitmapFile(kBitmapFile), *direct)) std::abort();
    if (!brikko::testing::samePixels(brikko::decodeBitmap(bytes), *direct)) std::abort();
    return 0;
}
