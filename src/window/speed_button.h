#pragma once
// A speed button of the original look: a glyph in the middle, never taking the keyboard focus.
// A flat one shows its edge only while the mouse is over it; the others are raised buttons.

#include <QAbstractButton>
#include <QIcon>

namespace brikko {

// The glyph resource split into its two images (normal left, disabled right), the colour of
// each image's bottom-left pixel made transparent; Normal and Disabled icon modes. An empty
// icon when the resource is missing. The icon also holds the glyph at the whole device pixel
// ratios 2 to 4, from the resource's renditions ("glyph-new@2x.bmp") where they exist.
QIcon loadGlyph(const QString& resource);

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, bool flat);

    bool isFlat() const { return flat_; }
    void setGlyph(const QIcon& glyph, QSize glyphSize);
    QSize glyphSize() const { return glyphSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool flat_;
    bool hovered_ = false;
    QSize glyphSize_;
};

} // namespace brikko
