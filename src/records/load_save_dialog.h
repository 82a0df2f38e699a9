#pragma once
// TfmLoadSave, the slot dialog: five buttons named after the games in the slots. Tag 1 saves the
// running game into the slot clicked, Tag 2 loads the game of the slot clicked. The work itself
// is the events' work; an error it raises is shown in the standard error box and keeps the
// dialog open.

#include "platform/qt/brikko_dialog.h"

#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

// What a click on a slot does.
class SlotDialogEvents {
public:
    virtual ~SlotDialogEvents() = default;
    // Saves or loads: the dialog's Tag, the slot 1 to 5 and the slot's caption (Windows-1252).
    virtual void slotClick(int tag, int SlotNo, const std::string& SlotCaption) = 0;
};

class TfmLoadSave : public BrikkoDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 5;

    explicit TfmLoadSave(QWidget* parent = nullptr, SlotDialogEvents* events = nullptr);

    // bbSave1Click to bbSave5Click.
    void bbSaveClick(int SlotNo);
    void bbCancelClick();

    Bevel* Bevel1;
    QLabel* lbSelect;
    std::array<QPushButton*, kSlots> bbSave;
    Panel* Panel1;
    QPushButton* bbCancel;

protected:
    void FormActivate() override;

private:
    SlotDialogEvents* events_;
    std::array<std::string, kSlots> captions_; // as stored, so a name goes back byte for byte
};

} // namespace brikko
