#pragma once
// The base of the game's dialogs: a fixed client area of a given size under our caption bar,
// centred on the screen each time it is shown, with the original's Tag for
// telling the caller how it was closed. Shown modally with exec(); timers keep running in its
// nested loop. The window manager draws no frame of its own, so every dialog has exactly the
// caption buttons it should have under any of them.

#include <QDialog>
#include <QSize>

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
    // Called each time the dialog is shown, after it is placed.
    virtual void FormActivate() {}

    // A key still held from before the dialog appeared, and any auto-repeat, does not reach it:
    // for the dialogs a held game key would otherwise answer.
    void ignoreHeldKeys();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOnShow();

    CaptionStyle style_;
    TMSOfficeCaption* caption_ = nullptr;
    QWidget* client_ = nullptr;
    bool styled_ = false;
    bool ignoresHeldKeys_ = false;
};

} // namespace brikko
