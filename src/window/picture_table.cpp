#include "window/picture_table.h"

#include <QFile>
#include <QPainter>

namespace brikko {

QImage placeholderPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    if (size.width() > 0 && size.height() > 0) {
        QPainter painter(&picture);
        painter.setPen(QColor(64, 64, 64));
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    }
    return picture;
}

QImage loadPicture(const std::string& fileName, QSize expected) {
    QImage picture;
    if (!picture.load(QFile::decodeName(fileName.c_str()), "BMP") || picture.isNull())
        return placeholderPicture(expected);
    return picture.convertToFormat(QImage::Format_RGB32);
}

PictureTable loadPictureTable(const EntryExtractor& extract) {
    PictureTable table;
    auto load = [&](const std::string& entry, QSize expected) {
        return loadPicture(extract(entry), expected);
    };
    for (std::size_t i = 0; i < kCellPictures; ++i)
        table.Pictures[i] = load("BLOKO" + std::to_string(i) + ".BMP", kCellPictureSize);
    table.TitlePicture = load("Brikko.bmp", kTitlePictureSize);
    table.TopPicture = load("TOP10.bmp", kTopPictureSize);
    table.Pictures[kPausePicture] = load("Pause.bmp", kPausePictureSize);
    table.Pictures[kInactivePicture] = load("Deact.bmp", kDeactPictureSize);
    table.FlagPicture = load("rus.bmp", kFlagPictureSize);
    return table;
}

} // namespace brikko
