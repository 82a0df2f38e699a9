#pragma once
// Panels and bevels of the original look: a panel with a sunken single border and/or raised or
// lowered bevels, a group frame with its title on the etched line, a radio group, and bevels
// (an etched frame or thin lines). All are placed by absolute pixel geometry.

#include <QRect>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace brikko {

enum class BevelCut { None, Lowered, Raised };

class Panel : public QWidget {
    Q_OBJECT
public:
    // `singleBorder` is a two-pixel sunken edge; children placed with placeChild sit inside it.
    Panel(QWidget* parent, QRect geometry, bool singleBorder, BevelCut outer = BevelCut::None,
          BevelCut inner = BevelCut::None);

    // Places `child` at `clientRect`, given in the client area inside the single border.
    void placeChild(QWidget* child, QRect clientRect);
    int borderWidth() const { return singleBorder_ ? 2 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool singleBorder_;
    BevelCut outer_;
    BevelCut inner_;
};

class Bevel : public QWidget {
    Q_OBJECT
public:
    // Frame: an etched rectangle around the whole area. TopLine/LeftLine: an etched line along
    // that edge (dark, then light beside it where the bevel is wide enough).
    enum class Shape { Frame, TopLine, LeftLine };

    Bevel(QWidget* parent, QRect geometry, Shape shape);
    Shape shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
};

// A group box: an etched frame with the title on its top line. Children use the frame's own
// coordinates.
class GroupFrame : public QWidget {
    Q_OBJECT
public:
    GroupFrame(QWidget* parent, QRect geometry, const QString& title);
    QString title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

// A radio group: items in one column, spread evenly over the area below the title.
class RadioGroup : public GroupFrame {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, QRect geometry, const QString& title, const QStringList& items);

    int itemIndex() const; // -1 when none is selected
    void setItemIndex(int index);
    int count() const { return int(items_.size()); }
    QRadioButton* item(int index) const { return items_.at(index); }

private:
    QList<QRadioButton*> items_;
    QButtonGroup* group_;
};

} // namespace brikko
