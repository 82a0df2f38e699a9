#pragma once
// TfmName, the name dialog of a new record holder. There is no way to leave it but "Accept"
// (or Enter in the edit) with a name; an empty name is refused by the accept check, which
// shows its own warning. The edit keeps the last name for the next record holder.

#include "platform/qt/brikko_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

// What the name dialog's showing and its "Accept" do.
class NameDialogEvents {
public:
    virtual ~NameDialogEvents() = default;
    // Each time the dialog is shown, before the focus moves into the edit; inside the standard
    // error box's guard.
    virtual void nameShown() = 0;
    // Whether "Accept" may close the dialog with the edit's text.
    virtual bool acceptName(const QString& name) = 0;
};

class TfmName : public BrikkoDialog {
    Q_OBJECT
public:
    // Without events any name is accepted.
    explicit TfmName(QWidget* parent = nullptr, NameDialogEvents* events = nullptr);

    void bbOkClick();
    // Closing is "Accept" only: the close request of the window manager and Escape do nothing.
    void reject() override;

    Bevel* Bevel1;
    QLabel* Label1;
    QLineEdit* edName;
    Panel* Panel1;
    QPushButton* bbOk;

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NameDialogEvents* events_;
};

} // namespace brikko
