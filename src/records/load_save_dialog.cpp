/*
 * Builds the slot dialog and turns its clicks into calls on the events object. Tag has to be set
 * before the dialog is shown, because FormActivate takes the titles from it and a slot click
 * passes it on. Activation also reads the slot files again, so the buttons follow earlier saves
 * and loads. The dialog closes as accepted only when the slot's work ends without an error.
 */
#include "records/load_save_dialog.h"

#include "platform/qt/error_box.h"
#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "records/dialog_parts.h"
#include "records/load_save.h"

#include <QLabel>
#include <QPushButton>

namespace brikko {

TfmLoadSave::TfmLoadSave(QWidget* parent, SlotDialogEvents* events)
    : BrikkoDialog(parent, QString(), QSize(173, 211), CaptionStyle::TitleOnly), events_(events) {
    // A title bar without border icons: the dialog is left through a slot or "Cancel". Like the
    // other dialogs it opens at the screen's centre, the same place every time.
    ignoreHeldKeys();
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 173, 211), Bevel::Shape::Frame);

    lbSelect = makePlainLabel(area, QRect(8, 8, 157, 13), Qt::AlignHCenter);
    lbSelect->setFont(msSansSerifFont(8, Bold));

    for (int i = 0; i < kSlots; ++i) {
        QPushButton* button = new QPushButton(area);
        // Rows are 28 apart: the tops run from 28 to 140, and the last button ends at 165, above
        // "Cancel" at 174.
        button->setGeometry(6, 28 + 28 * i, 161, 25);
        bbSave[std::size_t(i)] = button;
        // i is captured by value, so each button keeps its own index; slots count from 1.
        connect(button, &QPushButton::clicked, this, [this, i] { bbSaveClick(i + 1); });
    }

    const PanelButton cancel = makePanelButton(area, QPoint(44, 174), QSize(81, 24), "Cancel");
    Panel1 = cancel.panel;
    bbCancel = cancel.button;
    connect(bbCancel, &QPushButton::clicked, this, &TfmLoadSave::bbCancelClick);
}

void TfmLoadSave::FormActivate() {
    // A key pressed right after opening goes to "Cancel" and not to a slot.
    bbCancel->setFocus();
    const SlotDialogTitles titles = slotDialogTitles(Tag);
    setWindowTitle(QString::fromStdString(titles.caption));
    lbSelect->setText(QString::fromStdString(titles.lbSelect));
    captions_ = slotCaptions();
    for (int i = 0; i < kSlots; ++i)
        bbSave[std::size_t(i)]->setText(fromCp1252(captions_[std::size_t(i)]));
}

void TfmLoadSave::bbSaveClick(int SlotNo) {
    if (SlotNo < 1 || SlotNo > kSlots) return;
    const std::string SlotCaption = captions_[std::size_t(SlotNo - 1)];
    const bool done = guarded(this, [&] {
        if (events_) events_->slotClick(Tag, SlotNo, SlotCaption);
    });
    if (done) accept();
}

void TfmLoadSave::bbCancelClick() {
    reject();
}

} // namespace brikko
