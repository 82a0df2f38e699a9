/*
 * Builds small widget pieces for dialogs and recognises the Enter keys. The returned pointers are
 * for wiring up signals and text.
 */
#include "records/dialog_parts.h"

#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace brikko {

PanelButton makePanelButton(QWidget* parent, QPoint panelTopLeft, QSize buttonSize,
                            const QString& text) {
    auto* panel = new Panel(parent, QRect(panelTopLeft, buttonSize), true);
    // The border width is asked of the panel itself, so the panel is made first and then grown: a
    // border of 2 turns 86 by 26 into 90 by 30.
    panel->resize(buttonSize + QSize(2 * panel->borderWidth(), 2 * panel->borderWidth()));
    auto* button = new QPushButton(text);
    button->setFont(msSansSerifFont(8, Bold));
    panel->placeChild(button, QRect(QPoint(0, 0), buttonSize));
    return {panel, button};
}

QLabel* makePlainLabel(QWidget* parent, QRect place, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // The cast is valid only because the type was checked above.
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace brikko
