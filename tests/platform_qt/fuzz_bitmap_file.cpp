// Reads arbitrary bytes as a bitmap, from memory and from a file. Whatever the direct decoder
// takes, Qt's BMP reader must decode to the same pixels, and the file reader, which decodes a
// file piece by piece, must give them too. Everything else only has to come back without a
// fault.

#include "platform/qt/bitmap_file.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QImageReader>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "same_pixels.h"

namespace {

constexpr char kBitmapFile[] = "fuzz.bmp";

void writeBitmap(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(kBitmapFile, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The program reads its pictures with a GUI application running; the offscreen platform
    // needs no display. Qt gets arguments of its own, so it never sees libFuzzer's flags.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_bitmap_file";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // Qt's reader makes an image of up to 256 MiB for a header that claims it, even when the
    // bytes hold no pixels; two of those at once would pass the fuzzer's memory limit. Inputs
    // are far too short for the direct decoder to take a picture anywhere near this limit.
    QImageReader::setAllocationLimit(64);
    // The image reader's complaints about broken files would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    writeBitmap(data, size);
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
