#pragma once
// Pieces the record and slot dialogs share: a bold button inside a framed panel, and plain-text
// labels (a stored name such as "<b>" must show as typed, never as markup).

#include <QRect>
#include <QString>

class QEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace brikko {

class Panel;

struct PanelButton {
    Panel* panel;
    QPushButton* button;
};

// A framed panel at `panelTopLeft` just big enough for a bold button of `buttonSize`.
PanelButton makePanelButton(QWidget* parent, QPoint panelTopLeft, QSize buttonSize,
                            const QString& text);

// A plain-text label at `place`, its text aligned as given and from the top.
QLabel* makePlainLabel(QWidget* parent, QRect place, Qt::Alignment alignment);

// A press of Enter or of the keypad's Enter.
bool isEnterKey(const QEvent* event);

} // namespace brikko
