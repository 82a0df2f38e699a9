/*
 * Lays out the table of records and passes its showing and its buttons on to a TableDialogEvents
 * object. Showing runs tableShown, activation runs tableActivated, and "Clear" and "Association"
 * run their own events, each of them through run(). The column texts come back in through
 * showTexts and the heading through setTopPicture; only "Ok" is handled by the dialog alone.
 */
#include "records/table_dialog.h"

#include "platform/qt/error_box.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "platform/qt/zoom.h"
#include "records/dialog_parts.h"
#include "records/record_table.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace brikko {

namespace {

// The size of the heading picture the paint box centres.
constexpr int kTopWidth = 200;
constexpr int kTopHeight = 45;

// The pixel size set last replaces the point size from arialFont, so the text height is 12 pixels
// whatever the screen's DPI. The four columns are separate labels, and their rows line up only
// while they share this size.
QLabel* makeColumn(QWidget* parent, QRect place, Qt::Alignment alignment, unsigned styles) {
    QLabel* label = makePlainLabel(parent, place, alignment);
    QFont font = arialFont(9, styles);
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// Returns the button and hands its panel back through the reference, so one call fills both
// members. The three buttons share y 221, just below the columns' frame, which ends at 54 + 162 =
// 216.
QPushButton* makeTableButton(QWidget* parent, int x, const QString& text, const QString& hint,
                             Panel*& panel) {
    const PanelButton made = makePanelButton(parent, QPoint(x, 221), QSize(81, 24), text);
    panel = made.panel;
    made.button->setToolTip(hint);
    return made.button;
}

} // namespace

TfmTable::TfmTable(QWidget* parent, TableDialogEvents* events)
    : BrikkoDialog(parent, QStringLiteral("The table of records"), QSize(342, 255),
                   CaptionStyle::BarWithCloseBox),
      events_(events) {
    // Filling the table may say the file was recreated: the dialog is on view by then.
    activateOnScreen();
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 342, 255), Bevel::Shape::Frame);

    pbTop = new PaintBox(area, QRect(71, 5, 200, 45));
    // Signed division truncating toward zero, as for any paint box size.
    topOrigin_ = QPoint((pbTop->width() - kTopWidth) / 2, (pbTop->height() - kTopHeight) / 2);
    pbTop->setPaintHandler([this](QPainter& painter) { pbTopPaint(painter); });

    Bevel2 = new Bevel(area, QRect(8, 54, 326, 162), Bevel::Shape::Frame);
    lbYour = makeColumn(area, QRect(16, 59, 24, 152), Qt::AlignHCenter, Bold);
    lbNumber = makeColumn(area, QRect(40, 59, 29, 158), Qt::AlignHCenter, Bold | Italic);
    lbName = makeColumn(area, QRect(70, 59, 200, 158), Qt::AlignLeft, Bold | Italic);
    lbScore = makeColumn(area, QRect(270, 59, 57, 158), Qt::AlignLeft, Bold | Italic);

    bbOk = makeTableButton(area, 28, QStringLiteral("Ok"), QStringLiteral("Return to main window"),
                           Panel1);
    bbClear = makeTableButton(area, 128, QStringLiteral("Clear"),
                              QStringLiteral("Clear 4-10 positions"), Panel2);
    bbAdd = makeTableButton(area, 229, QStringLiteral("Association"),
                            QStringLiteral("Association with other TOP10 table"), Panel3);

    connect(bbOk, &QPushButton::clicked, this, &TfmTable::bbOkClick);
    connect(bbClear, &QPushButton::clicked, this,
            [this] { run(&TableDialogEvents::bbClearClick); });
    connect(bbAdd, &QPushButton::clicked, this, [this] { run(&TableDialogEvents::bbAddClick); });
}

// Takes the event as a member pointer, so all four go through the same null check and guard. With
// no events object it does nothing.
void TfmTable::run(void (TableDialogEvents::*event)()) {
    if (events_) guarded(this, [this, event] { (events_->*event)(); });
}

void TfmTable::FormShow() {
    run(&TableDialogEvents::tableShown);
}

void TfmTable::FormActivate() {
    run(&TableDialogEvents::tableActivated);
    // Comes after the event, so the focus ends on "Ok" even if filling the table put up a message.
    bbOk->setFocus();
}

void TfmTable::setTopPicture(const QImage& picture) {
    topPicture_ = picture;
    // Only schedules a repaint; pbTopPaint draws the new picture later.
    pbTop->update();
}

void TfmTable::pbTopPaint(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    // Placed at 1x; the picture, drawn at the screen's ratio times the zoom, covers it zoomed.
    const double zoom = windowZoom(*pbTop);
    if (zoom != 1.0) painter.scale(zoom, zoom);
    // Until setTopPicture has been given a picture the image is null and the heading stays blank.
    if (!topPicture_.isNull()) painter.drawImage(topOrigin_, topPicture_);
}

void TfmTable::showTexts(const TableTexts& texts) {
    lbNumber->setText(crToLines(fromCp1252(texts.lbNumber)));
    lbName->setText(crToLines(fromCp1252(texts.lbName)));
    lbScore->setText(crToLines(fromCp1252(texts.lbScore)));
    lbYour->setText(crToLines(fromCp1252(texts.lbYour)));
}

// Only describes the request and opens nothing. The dialog is the owner, so the request must not
// outlive it.
OpenFileRequest TfmTable::odOpen() {
    OpenFileRequest request;
    request.owner = this;
    request.title = QStringLiteral("Select file for association...");
    request.filter = QStringLiteral("Brikko TOP10 files (*.top);;All Files (*)");
    request.defaultSuffix = QStringLiteral("top");
    request.mustExist = false; // a missing file gets the game's own "File not found" message
    return request;
}

void TfmTable::bbOkClick() {
    accept();
}

} // namespace brikko
