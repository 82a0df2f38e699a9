#pragma once
// The base of the game's dialogs: a fixed client area of a given size under our caption bar,
// centred on the screen each time it is shown, with the original's Tag for
// telling the caller how it was closed. Shown modally with exec(); timers keep running in its
// nested loop. The window manager draws no frame of its own, so every dialog has exactly the
// caption buttons it should have under any of them.

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QWindow>

namespace brikko {

class TMSOfficeCaption;

enum class CaptionStyle {
    BarWithCloseBox,    // the caption painter's gradient bar with a close box
    BarWithoutCloseBox, // the same without one: the dialog is left through its buttons only
    TitleOnly,          // the system's plain title bar, no border icons
};

class BrikkoDialog : public QDialog {
    Q_OBJECT
public:
    BrikkoDialog(QWidget* parent, const QString& caption, QSize clientSize, CaptionStyle style);

    // Controls are placed on the client area, in its own coordinates.
    QWidget* client() const { return client_; }
    TMSOfficeCaption* captionBar() const { return caption_; }
    CaptionStyle captionStyle() const { return style_; }

    int Tag = 0;

protected:
    // Called each time the dialog is shown, first, before it is on the screen.
    virtual void FormShow() {}
    // Called each time the dialog is shown, after it is placed; see activateOnScreen.
    virtual void FormActivate() {}

    // FormActivate waits until the dialog is on the screen: for a dialog whose activation may
    // show a message box, which is to stand over the dialog rather than come before it.
    void activateOnScreen();

    // A key still held from before the dialog appeared, and any auto-repeat, does not reach it:
    // for the dialogs a held game key would otherwise answer.
    void ignoreHeldKeys();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOnShow();
    void runPendingActivation();

    CaptionStyle style_;
    QSize oneXSize_; // the dialog's size without a zoom
    TMSOfficeCaption* caption_ = nullptr;
    QWidget* client_ = nullptr;
    bool styled_ = false;
    bool ignoresHeldKeys_ = false;
    bool activatesOnScreen_ = false;
    bool activationPending_ = false;
    QPointer<QWindow> watchedWindow_;
};

} // namespace brikko
