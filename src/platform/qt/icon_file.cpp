#include "platform/qt/icon_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <vector>

#include "platform/binary_file.h"
#include "platform/io_error.h"

namespace brikko {

namespace {

// ICONDIR: reserved 0, type 1 (icon, not cursor), at least one image.
bool hasIconHeader(const QByteArray& bytes) {
    if (bytes.size() < 6) return false;
    const auto word = [&](int at) {
        return unsigned(uchar(bytes[at])) | (unsigned(uchar(bytes[at + 1])) << 8);
    };
    return word(0) == 0 && word(2) == 1 && word(4) >= 1;
}

} // namespace

std::optional<QIcon> loadIconFile(const QString& fileName) {
    if (fileName.isEmpty()) return std::nullopt;
    // Read one byte past the cap, so a file that grows meanwhile is still refused. A name that
    // is no regular file (a FIFO would wait for a writer at every minimise) reads nothing.
    std::vector<std::uint8_t> read;
    try {
        read = readFileUpTo(QFile::encodeName(fileName).toStdString(),
                            std::size_t(kMaxIconFileBytes) + 1);
    } catch (const IoError&) {
        return std::nullopt;
    }
    QByteArray bytes(reinterpret_cast<const char*>(read.data()), qsizetype(read.size()));
    if (bytes.size() > kMaxIconFileBytes || !hasIconHeader(bytes)) return std::nullopt;

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull()) return std::nullopt;
    return icon;
}

} // namespace brikko
