#pragma once
// TfmLoadSave, the slot dialog: five buttons named after the games in the slots. Tag 1 saves the
// running game into the slot clicked, Tag 2 loads the game of the slot clicked. The work itself
// is the slot handler's; an error it raises is shown in the standard error box and keeps the
// dialog open.

#include "platform/qt/brikko_dialog.h"

#include <array>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

class TfmLoadSave : public BrikkoDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 5;

    explicit TfmLoadSave(QWidget* parent = nullptr);

    // Saves or loads: the dialog's Tag, the slot 1 to 5 and the slot's caption (Windows-1252).
    std::function<void(int tag, int SlotNo, const std::string& SlotCaption)> slotHandler;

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
    std::array<std::string, kSlots> captions_; // as stored, so a name goes back byte for byte
};

} // namespace brikko
