/*
 * Loads the game's pictures from their archive entries into the picture table. For each entry in
 * turn the file is extracted, read as a bitmap and stored in the place pictureOf gives. An
 * unreadable bitmap becomes a grey placeholder of the expected size, while an exception from the
 * extraction ends the whole load.
 */
#include "window/picture_table.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace brikko {

namespace {

// One template serves the const and the mutable table, so both share one mapping. Entry order is
// not the order of Pictures: entry 10 fills place 9 (pause) and entry 11 fills place 8 (inactive).
template <typename Table> auto& pictureIn(Table& table, std::size_t order) {
    if (order < kCellPictures) return table.Pictures[order];
    switch (order) {
    case kCellPictures:
        return table.TitlePicture;
    case kCellPictures + 1:
        return table.TopPicture;
    case kCellPictures + 2:
        return table.Pictures[kPausePicture];
    case kCellPictures + 3:
        return table.Pictures[kInactivePicture];
    default:
        return table.FlagPicture;
    }
}

} // namespace

QImage& pictureOf(PictureTable& table, std::size_t order) {
    return pictureIn(table, order);
}

const QImage& pictureOf(const PictureTable& table, std::size_t order) {
    return pictureIn(table, order);
}

QImage placeholderPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    // An empty size makes a null image, which cannot be painted on.
    if (size.width() > 0 && size.height() > 0) {
        QPainter painter(&picture);
        painter.setPen(QColor(64, 64, 64));
        // The outline reaches one pixel past the given width and height, hence the minus one: at
        // 18 x 18 it covers pixels 0 to 17.
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    }
    return picture;
}

QImage readPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage readBitmap(const std::string& fileName) {
    // Converting a null image gives a null image, so loadPicture can still recognise a failed
    // read.
    return readPicture(QFile::decodeName(fileName.c_str()), "bmp")
        .convertToFormat(QImage::Format_RGB32);
}

QImage loadPicture(const std::string& fileName, QSize expected) {
    QImage picture = readBitmap(fileName);
    return picture.isNull() ? placeholderPicture(expected) : picture;
}

PictureTable loadPictureTable(const EntryExtractor& extract) {
    PictureTable table;
    for (std::size_t order = 0; order < kPictureEntries.size(); ++order) {
        const PictureEntry& entry = kPictureEntries[order];
        pictureOf(table, order) = loadPicture(extract(std::string(entry.name)), entry.size);
    }
    return table;
}

} // namespace brikko
