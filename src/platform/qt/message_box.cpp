#include "platform/qt/message_box.h"

#include "platform/qt/text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace brikko {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The splash stays on top while the windows are made; a message of that time must not hide
// behind it.
bool stayOnTopWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// A message box stands in the middle of its owner window, or of the screen while the owner is
// not on view (a dialog not shown yet). Qt places a box before it has sized it and measures from
// a hidden owner's unused geometry, which puts boxes off centre or in the screen's corner.
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        QRect area;
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner && owner->isVisible() && !owner->isMinimized()) {
            area = owner->frameGeometry();
        } else if (const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
            area = shown->availableGeometry();
        }
        if (area.isValid()) move(CentredIn(area, frameGeometry().size()));
    }
};

class QtMessagePresenter final : public MessagePresenter {
public:
    MessageAnswer present(const MessageRequest& request) override {
        CentredMessageBox box(qtIcon(request.icon), request.caption, request.text,
                              QMessageBox::NoButton, request.owner);
        if (stayOnTopWindowShown()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (request.buttons == MessageButtons::Ok) {
            box.setDefaultButton(box.addButton(QMessageBox::Ok));
            box.exec();
            return MessageAnswer::Ok;
        }
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton(request.defaultButton == MessageAnswer::No ? no : yes);
        // A Yes/No box has no cancel: closing it counts as No, as Escape does.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

QtMessagePresenter qtPresenter;
MessagePresenter* currentPresenter = &qtPresenter;

} // namespace

QPoint CentredIn(const QRect& area, const QSize& size) {
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2};
}

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = currentPresenter;
    currentPresenter = presenter ? presenter : &qtPresenter;
    return previous;
}

MessageAnswer showMessage(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons, MessageAnswer defaultButton) {
    MessageRequest request;
    request.owner = owner;
    request.text = crToLines(text);
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return currentPresenter->present(request);
}

} // namespace brikko
