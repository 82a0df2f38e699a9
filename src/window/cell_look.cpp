/*
 * Changes the look of the figures' cells directly in a picture table. For each colour,
 * applyCellLook() may swap in the safe face and then lay the mark on top. Pictures are read from
 * the resources by base name, and pictureAtRatio() is given a reader for the renditions at other
 * ratios. A missing picture travels as a null QImage rather than an error, and ends with the cell
 * left as it was.
 */
#include "window/cell_look.h"

#include <QPainter>

#include "window/picture_ratio.h"

namespace brikko {

QString safeCellResource(int colour) {
    return QStringLiteral(":/brikko/cell-safe-%1.png").arg(colour);
}

QString markResource(int colour) {
    return QStringLiteral(":/brikko/mark-%1.png").arg(colour);
}

namespace {

QString rendition(const QString& resource, int ratio) {
    return QString::fromStdString(renditionName(resource.toStdString(), ratio));
}

QImage readFace(const QString& resource) {
    const QImage face = readPicture(resource, "png");
    return face.isNull() ? face : face.convertToFormat(QImage::Format_RGB32);
}

QImage readMark(const QString& resource) {
    const QImage mark = readPicture(resource, "png");
    // Unlike a face, a mark keeps its alpha, so the cell shows through around the shape.
    return mark.isNull() ? mark : mark.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage safeCellPicture(int colour, int ratio) {
    const QString resource = safeCellResource(colour);
    const QImage base = readFace(resource);
    if (base.isNull()) return base;
    return pictureAtRatio(base, ratio, [&](int r) { return readFace(rendition(resource, r)); });
}

QImage cellMark(int colour, int ratio) {
    // Colours 1 to 6 pass; 7 gives a null image, which withMark() takes as nothing to draw.
    if (colour < kFirstFigureColour || colour > kLastMarkedColour) return QImage();
    const QString resource = markResource(colour);
    const QImage base = readMark(resource);
    if (base.isNull()) return base;
    return pictureAtRatio(base, ratio, [&](int r) { return readMark(rendition(resource, r)); });
}

QImage withMark(const QImage& cell, const QImage& mark) {
    if (cell.isNull() || mark.isNull()) return cell;
    // Painting goes to a converted copy, which keeps the cell's device pixel ratio. The target
    // rectangle is therefore in window pixels: a cell 48 pixels wide at ratio 2 gets one 24 wide.
    QImage marked = cell.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both carry their ratio: the mark covers the cell's window pixels.
    painter.drawImage(QRectF(QPointF(0, 0), marked.deviceIndependentSize()), mark);
    return marked;
}

void applyCellLook(PictureTable& table, int ratio, CellLook look) {
    for (int colour = kFirstFigureColour; colour <= kLastFigureColour; ++colour) {
        // A reference into the table, so the changes below replace the stored picture. Nothing
        // here brings the old one back: turning a look off takes a freshly made table.
        QImage& cell = table.Pictures[static_cast<std::size_t>(colour)];
        if (look.safePalette) {
            const QImage safe = safeCellPicture(colour, ratio);
            // Only a face of the cell's own size replaces it (another archive may have others).
            if (!safe.isNull() && safe.size() == cell.size()) cell = safe;
        }
        // Comes after the face, which would otherwise replace the marked picture.
        if (look.marks) cell = withMark(cell, cellMark(colour, ratio));
    }
}

} // namespace brikko
