/*
 * Asks a new record holder for a name and lets the events object decide whether it will do. The
 * "Accept" button and Enter in the edit both end in bbOkClick, which closes the dialog only if
 * acceptName agrees. With reject overridden to do nothing, that is the one way out the dialog
 * itself offers.
 */
#include "records/name_dialog.h"

#include "platform/qt/cp1252_validator.h"
#include "platform/qt/error_box.h"
#include "platform/qt/panels.h"
#include "records/dialog_parts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brikko {

TfmName::TfmName(QWidget* parent, NameDialogEvents* events)
    : BrikkoDialog(parent, QStringLiteral("TOP10"), QSize(289, 94),
                   CaptionStyle::BarWithoutCloseBox),
      events_(events) {
    ignoreHeldKeys(); // a key still held from the game must not accept it or type a name
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 289, 94), Bevel::Shape::Frame);

    Label1 = makePlainLabel(area, QRect(43, 9, 203, 13), Qt::AlignLeft);
    Label1->setText(QStringLiteral("Enter Your name, please:"));

    edName = new QLineEdit(area);
    edName->setGeometry(43, 22, 203, 21);
    acceptOnlyCp1252(edName);
    // The filter sees the edit's key events before the edit handles them, which lets Enter be
    // caught there.
    edName->installEventFilter(this);

    const PanelButton ok = makePanelButton(area, QPoint(102, 58), QSize(81, 24), "Accept");
    Panel1 = ok.panel;
    bbOk = ok.button;
    connect(bbOk, &QPushButton::clicked, this, &TfmName::bbOkClick);
}

void TfmName::FormActivate() {
    // Guarded, so an error raised while showing is reported and the edit still gets the focus.
    if (events_) guarded(this, [this] { events_->nameShown(); });
    edName->setFocus();
}

void TfmName::bbOkClick() {
    // After a refusal the dialog stays open with the typed text still in the edit.
    if (!events_ || events_->acceptName(edName->text())) accept();
}

void TfmName::reject() {}

bool TfmName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edName && isEnterKey(event)) {
        bbOkClick();
        return true; // swallowed: the dialog's default button must not see it too
    }
    return BrikkoDialog::eventFilter(watched, event);
}

} // namespace brikko
