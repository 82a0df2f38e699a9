/*
 * Lays out a fixed-size result dialog with one text label and an Ok button that accepts it. The
 * caller supplies the text through setText.
 */
#include "records/final_dialog.h"

#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "records/dialog_parts.h"

#include <QLabel>
#include <QPushButton>

namespace brikko {

TfmFinal::TfmFinal(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("FINAL"), QSize(260, 109),
                   CaptionStyle::BarWithoutCloseBox) {
    ignoreHeldKeys(); // Space or Enter still held from the game must not close it
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 260, 109), Bevel::Shape::Frame);

    lbText = makePlainLabel(area, QRect(10, 3, 239, 64), Qt::AlignHCenter);
    QFont font = msSansSerifFont(8, Bold);
    // Sets the height in pixels, replacing whatever size the font came with.
    font.setPixelSize(11);
    lbText->setFont(font);

    const PanelButton ok = makePanelButton(area, QPoint(85, 70), QSize(86, 26), "Ok");
    Panel1 = ok.panel;
    bbOk = ok.button;
    // As the default button, it also answers Enter.
    bbOk->setDefault(true);
    connect(bbOk, &QPushButton::clicked, this, &TfmFinal::bbOkClick);
}

void TfmFinal::setText(const QString& crText) {
    // The label breaks plain text at newlines, so the carriage returns are converted first.
    lbText->setText(crToLines(crText));
}

void TfmFinal::bbOkClick() {
    accept();
}

} // namespace brikko
