#pragma once
// TfmControls, the Controls dialog: every command of the key table with its keys and pad buttons.
// A command takes a new key by pressing it ("Set key", Enter or a double click on its row, then
// the key), a second one ("Add key"), or a pad button ("Pad button", then the button); a key or
// button of another command is refused, with a line naming that command. "Defaults" brings back
// the game's own table; nothing changes for the game until "Ok".

#include "platform/qt/brikko_dialog.h"
#include "window/key_map.h"

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace brikko {

class TfmControls : public BrikkoDialog, public PadButtonListener {
    Q_OBJECT
public:
    explicit TfmControls(QWidget* parent = nullptr);

    // The keys the dialog starts from when it is next shown, and those it ends with.
    void setControls(const Controls& controls);
    const Controls& controls() const { return controls_; }

    // What a press given the selected command does next.
    enum class Waiting { Nothing, FirstKey, SecondKey, PadButton };
    Waiting waiting() const { return waiting_; }
    // The line under the table: what to do, or why a key was refused.
    QString message() const;
    // The selected command.
    KeyCommand selected() const;
    void select(KeyCommand command);

    // The buttons' handlers.
    void waitFor(Waiting what);
    void clearClick();
    void defaultsClick();

    // A key pressed while a key is awaited (as its virtual-key code and whether Ctrl, Alt or
    // Shift were held), and a pad button pressed while one is awaited.
    void takeKey(std::uint16_t key, bool modified);
    bool padButtonPressed(PadButton button) override;

    QTreeWidget* tvKeys;
    QLabel* lbMessage;
    QPushButton* bbSetKey;
    QPushButton* bbAddKey;
    QPushButton* bbPad;
    QPushButton* bbClear;
    QPushButton* bbDefaults;
    QPushButton* bbOk;
    QPushButton* bbCancel;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fitColumns();
    void showRows();
    void showRow(KeyCommand command);
    void stopWaiting();
    void say(const QString& text, bool refusal = false);

    Controls controls_;
    Waiting waiting_ = Waiting::Nothing;
};

} // namespace brikko
