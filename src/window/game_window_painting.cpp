// The game window's painting: the pictures at the screen's ratio, the well, the next-figure box,
// the number panels and the title strip, and the engine's operations on what the window shows.

#include "window/game_window.h"

#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include "platform/qt/fonts.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/startup_marks.h"
#include "platform/qt/text.h"
#include "platform/qt/zoom.h"
#include "window/density_rule.h"
#include "window/picture_ratio.h"
#include "window/speed_button.h"
#include "window/surface_box.h"
#include "window/window_layout.h"

namespace brikko {

namespace {

// Side of a preview cell before the screen's ratio is applied. usePictureRatio makes the small
// pictures at this size and pbNextPaint spaces them by it, so the two must agree or the figure
// shows gaps or overlaps.
constexpr int kPreviewCell = 16;
const QColor kPanelShine(19, 248, 255);
// The panels' text is centred in a box 87 pixels wide, the shine in one 89 wide starting two
// pixels further left: one pixel up and left of the black text.
constexpr int kPanelTextWidth = 87;
constexpr int kPanelShineWidth = 89;
constexpr int kPanelShineLeft = -2;
constexpr int kPanelShineUp = 1;

} // namespace

// Rebuilds all pictures from basePictures_, not from the last table, so repeated changes of ratio
// or look don't add up. The order matters: the look goes on the cells before the previews are
// scaled from them. Only the well and the next-figure box get their background here, so callers
// repaint the contents themselves.
void TfmGame::usePictureRatio(int ratio) {
    pictureRatio_ = ratio;
    pictures_ = pictureTableAtRatio(basePictures_, ratio, extract_);
    applyCellLook(pictures_, ratio, cellLook_);
    for (std::size_t i = 0; i < kCellPictures; ++i) {
        // Made in real pixels, then marked with the ratio below: at ratio 2 the picture is 32
        // pixels wide but still draws as 16. Without the mark it would come out twice as large.
        previewCells_[i] =
            pictures_.Pictures[i].scaled(kPreviewCell * ratio, kPreviewCell * ratio,
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        previewCells_[i].setDevicePixelRatio(ratio);
    }
    for (SurfaceBox* box : {pbField, pbNext, pbScore, pbLines, pbLevel}) box->setRatio(ratio);
    {
        // The field's top pixel row is never painted by the cells: it shows the background.
        const QImage& title = pictures_.TitlePicture;
        QPainter painter(&pbField->surface());
        painter.drawImage(QPoint(0, 0), title, pixelsOf(title, kFieldSource));
        QPainter next(&pbNext->surface());
        next.drawImage(QPoint(0, 0), title, pixelsOf(title, kNextSource));
    }
    update();
}

// Does nothing before the base pictures exist or while the ratio is the same, which spares a full
// rebuild. After a change all five surfaces are painted again from the engine's state.
void TfmGame::followScreenRatio() {
    const int ratio = wantedPictureRatio();
    if (basePictures_.TitlePicture.isNull() || ratio == pictureRatio_) return;
    usePictureRatio(ratio);
    pbFieldPaint();
    pbNextPaint();
    pbScorePaint();
    pbLinesPaint();
    pbLevelPaint();
}

void TfmGame::setCellLook(CellLook look) {
    if (look == cellLook_) return;
    // Stored before the check for missing pictures, because usePictureRatio reads cellLook_ when
    // it first builds them. A look chosen early is therefore kept.
    cellLook_ = look;
    if (basePictures_.TitlePicture.isNull()) return; // the pictures are not made yet
    usePictureRatio(pictureRatio_);
    pbFieldPaint();
    pbNextPaint();
}

void TfmGame::pbTitulPaint(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    // At a zoom the picture covers the whole window, which is the zoom's size rounded.
    if (zoomPercent_ != kNoZoomPercent)
        painter.scale(qreal(pbTitul->width()) / kGameWindowWidth,
                      qreal(pbTitul->height()) / kGameWindowHeight);
    painter.drawImage(QPoint(0, 0), pictures_.TitlePicture);
    // Counts as the first paint only once there is a title picture to show. The flag is set before
    // the signal goes out, so a repaint caused by a receiver can't report it twice.
    if (!firstPaintLogged_ && !pictures_.TitlePicture.isNull()) {
        firstPaintLogged_ = true;
        qCInfo(lcStartup, "first paint");
        emit firstPainted();
        if (deferred_) deferred_->windowPainted();
    }
}

void TfmGame::pbDeactPaint(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (zoomPercent_ != kNoZoomPercent) painter.scale(zoom(), zoom());
    painter.drawImage(QPoint(0, 0), pictures_.Pictures[kInactivePicture]);
}

void TfmGame::drawCell(QPainter& painter, int x, int y, int color) {
    // Colours outside 0 to 7 fall back to 0, so 9 and -1 both draw picture 0. This also keeps the
    // index off the pictures that aren't cells, such as the pause picture.
    if (color < 0 || color > 7) color = 0;
    painter.drawImage(QPoint(x, y), pictures_.Pictures[static_cast<std::size_t>(color)]);
}

// X and Y are pixels on the well's surface, not columns and rows. The inner block ends the painter
// before the widget is told to show the changed square, and only that one cell is refreshed.
void TfmGame::DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) {
    {
        QPainter painter(&pbField->surface());
        drawCell(painter, X, Y, Color);
    }
    const int size = engine_.State().CellSize;
    pbField->updatePart(QRect(X, Y, size, size));
}

void TfmGame::EraseRect(std::int32_t X, std::int32_t Y) {
    DrawRect(X, Y, 0);
}

// Brings the whole well in line with the engine's state: hidden without a game, the pause picture
// while paused, otherwise every cell drawn anew. The paused branch returns before show(), so it
// leaves the widget's visibility as it was.
void TfmGame::pbFieldPaint() {
    const GameState& game = engine_.State();
    if (!game.InGame) {
        pbField->hide();
        return;
    }
    QPainter painter(&pbField->surface());
    if (game.Paused) {
        painter.drawImage(QPoint(0, 0), pictures_.Pictures[kPausePicture]);
        pbField->update();
        return;
    }
    pbField->show();
    // The pause picture may have covered the top row, which belongs to the background.
    painter.drawImage(QPoint(0, 0), pictures_.TitlePicture,
                      pixelsOf(pictures_.TitlePicture,
                               QRect(kFieldSource.topLeft(), QSize(kFieldSource.width(), 1))));
    // The origin shifts the whole grid: if CellSize were 10 and FieldOriginX 2, column 3 would
    // start at x 32. Cells holding 0 are drawn too, which is what removes old blocks and the pause
    // picture.
    const int size = game.CellSize;
    for (int row = 0; row < kGlassRows; ++row)
        for (int column = 0; column < kGlassColumns; ++column)
            drawCell(painter, size * column + game.FieldOriginX, size * row + game.FieldOriginY,
                     game.Glass[GlassIndex(column, row)]);
    pbField->update();
}

// The background goes down first and wipes the previous figure. With the option off that is all
// that is drawn, so the box shows plain background.
void TfmGame::pbNextPaint() {
    QPainter painter(&pbNext->surface());
    painter.drawImage(QPoint(0, 0), pictures_.TitlePicture,
                      pixelsOf(pictures_.TitlePicture, kNextSource));
    if (shell_.Checked(Option::cbNext)) {
        const GameState& game = engine_.State();
        // The remainder keeps the number inside the figure tables, and a colour above 7 is drawn
        // as 0, as drawCell does.
        const int figure = game.NextFigNo % kFigureCount;
        const FigSize size = FigureSize[static_cast<std::size_t>(figure)];
        const int color = game.NextColor <= 7 ? game.NextColor : 0;
        for (const FigCell cell : FigureTable[static_cast<std::size_t>(figure)][0]) {
            // Half the space left over is the margin, then each cell steps by 16. A figure three
            // cells wide takes 48 pixels, so its cell with dx 2 lies 32 pixels right of that
            // margin.
            const int x =
                (kNextSource.width() - kPreviewCell * size.width) / 2 + kPreviewCell * cell.dx;
            const int y =
                (kNextSource.height() - kPreviewCell * size.height) / 2 + kPreviewCell * cell.dy;
            painter.drawImage(QPoint(x, y), previewCells_[static_cast<std::size_t>(color)]);
        }
    }
    pbNext->update();
}

// Shared by the three number panels; a panel that is neither pbScore nor pbLines gets the level's
// background. The background must come first to erase the old number, and the shine last so that
// it lies over the black text.
void TfmGame::paintPanel(SurfaceBox* panel, const QString& text) {
    const QRect source = panel == pbScore   ? kScoreSource
                         : panel == pbLines ? kLinesSource
                                            : kLevelSource;
    {
        QPainter painter(&panel->surface());
        painter.drawImage(QPoint(0, 0), pictures_.TitlePicture,
                          pixelsOf(pictures_.TitlePicture, source));
        painter.setFont(panelFont_);
        // Centred across in whole pixels and top-aligned, as in the rectangle (0, 0)-(87, 13);
        // the shine again in (-2, -1)-(87, 13), which puts it one pixel up and left.
        const QFontMetrics metrics(panelFont_);
        // For a text 30 pixels wide, integer division puts the black at (87 - 30) / 2 = 28 and the
        // shine at -2 + (89 - 30) / 2 = 27. drawText takes a baseline, so the ascent as y brings
        // the top of the text to 0.
        const int width = metrics.horizontalAdvance(text);
        painter.setPen(Qt::black);
        painter.drawText((kPanelTextWidth - width) / 2, metrics.ascent(), text);
        painter.setPen(kPanelShine);
        painter.drawText(kPanelShineLeft + (kPanelShineWidth - width) / 2,
                         metrics.ascent() - kPanelShineUp, text);
    }
    panel->update();
}

void TfmGame::pbScorePaint() {
    paintPanel(pbScore, QString::number(engine_.State().Score));
}

void TfmGame::pbLinesPaint() {
    paintPanel(pbLines, QString::number(engine_.State().Lines));
}

void TfmGame::pbLevelPaint() {
    const GameState& game = engine_.State();
    paintPanel(pbLevel,
               game.SuperMode ? QStringLiteral("*** SUPER ***") : QString::number(game.Level));
}

void TfmGame::SetVisible(Box box, bool visible) {
    switch (box) {
    case Box::pbField:
        pbField->setVisible(visible);
        break;
    case Box::pbNext:
        pbNext->setVisible(visible);
        break;
    case Box::pbDeact:
        pbDeact->setVisible(visible);
        break;
    case Box::pbMidi:
        pbMidi->setVisible(visible);
        break;
    }
}

void TfmGame::SetEnabled(Button which, bool enabled) {
    // An empty place in buttons_ is passed over, so the engine may name a button that has no
    // widget.
    if (SpeedButton* b = buttons_[buttonIndex(which)]) b->setEnabled(enabled);
}

void TfmGame::SetMusicBar(std::int32_t position) {
    // Positions outside the bar's range stick to its ends: -5 becomes 0 and 130 becomes 100.
    pbMidi->setValue(std::clamp(position, 0, 100));
}

} // namespace brikko
