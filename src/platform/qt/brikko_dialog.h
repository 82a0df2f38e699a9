#pragma once
// The base of the game's dialogs: a fixed client area of a given size, under our caption bar
// (frameless) or under the window manager's title (plain), centred on the screen each time it
// is shown, with the original's Tag for telling the caller how it was closed. Shown modally with
// exec(); timers keep running in its nested loop.

#include <QDialog>
#include <QSize>

namespace brikko {

class TMSOfficeCaption;

enum class CaptionStyle { BarWithCloseBox, BarWithoutCloseBox, Plain };

class BrikkoDialog : public QDialog {
    Q_OBJECT
public:
    BrikkoDialog(QWidget* parent, const QString& caption, QSize clientSize, CaptionStyle style);

    // Controls are placed on the client area, in its own coordinates.
    QWidget* client() const { return client_; }
    // Null for a plain dialog.
    TMSOfficeCaption* captionBar() const { return caption_; }
    CaptionStyle captionStyle() const { return style_; }

    int Tag = 0;

protected:
    // Called each time the dialog is shown, after it is centred.
    virtual void FormActivate() {}

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnScreen();

    CaptionStyle style_;
    TMSOfficeCaption* caption_ = nullptr;
    QWidget* client_ = nullptr;
    bool styled_ = false;
};

} // namespace brikko
