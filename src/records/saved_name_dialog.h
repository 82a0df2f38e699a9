#pragma once
// TfmSavedName, the name of a game being saved. Tag 1 after each activation, 2 when closed with
// "Accept" (or Enter in the edit); "Cancel" leaves it at 1.

#include "platform/qt/brikko_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

class TfmSavedName : public BrikkoDialog {
    Q_OBJECT
public:
    explicit TfmSavedName(QWidget* parent = nullptr);

    void bbOkClick();
    void bbCancelClick();

    Bevel* Bevel1;
    QLabel* Label1;
    QLineEdit* edGameName;
    Panel* Panel1;
    Panel* Panel2;
    QPushButton* bbOk;
    QPushButton* bbCancel;

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace brikko
