#pragma once
// TfmName, the name dialog of a new record holder. There is no way to leave it but "Accept"
// (or Enter in the edit) with a name; an empty name is refused by the accept check, which
// shows its own warning. The edit keeps the last name for the next record holder.

#include "platform/qt/brikko_dialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

class TfmName : public BrikkoDialog {
    Q_OBJECT
public:
    explicit TfmName(QWidget* parent = nullptr);

    // Decides whether "Accept" may close the dialog with the edit's text.
    std::function<bool(const QString& name)> acceptCheck;
    // Runs each time the dialog is shown, before the focus moves into the edit.
    std::function<void()> showHandler;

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
};

} // namespace brikko
