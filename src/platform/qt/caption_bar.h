#pragma once
// TMSOfficeCaption: the caption bar of the frameless dialogs. A horizontal gradient from the
// palette's caption colour to a chosen end colour, the caption text in white, an optional close
// box at the right, and a drag on the bar moves the dialog. The windows the original left to
// the system's own title bar (the slot dialog, message boxes) get the same bar in the system's
// plain look, so that every window manager shows exactly the buttons they had.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace brikko {

// A colour in the original's encoding: 0x00BBGGRR, so 255 is pure red.
QColor colorFromWindowsValue(uint32_t value);

class TMSOfficeCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    explicit TMSOfficeCaption(QWidget* parent);

    // The system's plain title bar: the caption colour from dark to full, the caption text in
    // the dialog font, bold; a close box only where asked.
    static TMSOfficeCaption* makeStandard(QWidget* parent, bool closeBox);

    void setText(const QString& text);
    QString text() const { return text_; }

    // The colour at the right end; the left end is the palette's caption (highlight) colour
    // unless another start is set.
    void setColorActive(QColor color);
    void setColorStart(QColor color);
    QColor startColor() const;
    QColor endColor() const { return end_; }

    void setCaptionFont(const QFont& font);
    QFont captionFont() const { return captionFont_; }

    void setCloseBox(bool shown);
    bool hasCloseBox() const { return closeBox_; }
    QRect closeBoxRect() const;
    // The same in the bar's 1x pixels, as it is painted under a zoom's scale.
    QRect unzoomedCloseBoxRect() const;

signals:
    void closeRequested();
    // A drag of the dialog has begun (by the window manager or by hand).
    void moveStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintCloseBox(class QPainter& painter) const;

    QString text_;
    QColor start_; // invalid: the palette's caption colour
    QColor end_;
    QFont captionFont_;
    bool closeBox_ = false;
    bool closePressed_ = false;
    bool closeHover_ = false;
    bool manualDrag_ = false;
    QPoint dragOffset_;
};

} // namespace brikko
