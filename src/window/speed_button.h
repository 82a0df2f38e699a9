#pragma once
// A speed button of the original look: a glyph in the middle, never taking the keyboard focus.
// A flat one shows its edge only while the mouse is over it; the others are raised buttons.

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <map>

#include "window/picture_ratio.h"

namespace brikko {

// A button's glyph: the resource split into its two images (normal left, disabled right), the
// colour of each image's bottom-left pixel made transparent. Drawn at the whole device pixel
// ratios 1 to kMaxRatio (a screen's times the zoom), from the resource's renditions
// ("glyph-new@2x.png") where they exist, else enlarged pixel by pixel. Each ratio is made the
// first time it is drawn: a screen asks for one.
class Glyph {
public:
    // The highest ratio drawn; beyond it the painter stretches this one.
    static constexpr int kMaxRatio = kMaxPictureRatio;

    Glyph() = default;
    // Reads the resource's 1x drawing; a null glyph when it is missing.
    explicit Glyph(const QString& resource);

    bool isNull() const { return base_.isNull(); }
    // The size of one image in window pixels.
    QSize size() const { return QSize(base_.width() / 2, base_.height()); }
    // The glyph at `ratio` (clamped to 1 to kMaxRatio), with that device pixel ratio.
    const QPixmap& pixmap(int ratio, bool enabled);

private:
    QString resource_;
    QImage base_;                                 // both images at 1x
    std::map<int, std::array<QPixmap, 2>> drawn_; // by ratio: normal, disabled
};

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, bool flat);

    bool isFlat() const { return flat_; }
    void setGlyph(Glyph glyph);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool flat_;
    bool hovered_ = false;
    Glyph glyph_;
};

} // namespace brikko
