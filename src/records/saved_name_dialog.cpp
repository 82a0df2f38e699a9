/*
 * Asks for the name under which a game is saved. The constructor builds the edit and the two
 * buttons and ties each button to its handler; Enter in the edit and Escape lead to the same two
 * handlers, so accepting and cancelling have one path each. The outcome stays in Tag and the
 * dialog result, the text in edGameName.
 */
#include "records/saved_name_dialog.h"

#include "platform/qt/cp1252_validator.h"
#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"
#include "records/dialog_parts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brikko {

TfmSavedName::TfmSavedName(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("Save game"), QSize(296, 95),
                   CaptionStyle::BarWithoutCloseBox) {
    ignoreHeldKeys();
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 296, 95), Bevel::Shape::Frame);

    Label1 = makePlainLabel(area, QRect(8, 8, 279, 13), Qt::AlignHCenter);
    Label1->setFont(msSansSerifFont(8, Bold));
    Label1->setText(QStringLiteral("Enter name of game, please (18 chararacters)"));

    edGameName = new QLineEdit(area);
    edGameName->setGeometry(52, 28, 193, 21);
    acceptOnlyCp1252(edGameName);
    // Routes the edit's events through eventFilter first, which is how Enter there comes to mean
    // "Accept".
    edGameName->installEventFilter(this);

    const PanelButton ok = makePanelButton(area, QPoint(51, 58), QSize(81, 24), "Accept");
    Panel1 = ok.panel;
    bbOk = ok.button;
    const PanelButton cancel = makePanelButton(area, QPoint(159, 58), QSize(81, 24), "Cancel");
    Panel2 = cancel.panel;
    bbCancel = cancel.button;
    connect(bbOk, &QPushButton::clicked, this, &TfmSavedName::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmSavedName::bbCancelClick);
}

void TfmSavedName::FormActivate() {
    edGameName->setFocus();
    Tag = 1;
}

void TfmSavedName::bbOkClick() {
    // Set before accept(), so Tag already reads 2 when the closing is noticed.
    Tag = 2;
    accept();
}

void TfmSavedName::bbCancelClick() {
    reject();
}

bool TfmSavedName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edGameName && isEnterKey(event)) {
        bbOkClick();
        // True ends the event here; otherwise the edit and the dialog would still get the same
        // Enter.
        return true;
    }
    return BrikkoDialog::eventFilter(watched, event);
}

void TfmSavedName::keyPressEvent(QKeyEvent* event) {
    // Escape is "Cancel", though the caption bar has no close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        bbCancelClick();
        return;
    }
    BrikkoDialog::keyPressEvent(event);
}

} // namespace brikko
