#pragma once
// Message boxes with the original's fixed texts, captions, icons and buttons. Every box goes
// through one presenter, so tests can see and answer the boxes without a human.

#include <QRect>
#include <QString>

class QWidget;

namespace brikko {

enum class MessageIcon { Error, Warning, Question, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text; // carriage returns (character 13) already turned into line breaks
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultButton = MessageAnswer::Ok;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer present(const MessageRequest& request) = 0;
};

// Installs the presenter used by showMessage; nullptr brings back the QMessageBox one.
// Returns the presenter installed before.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);

// The top-left corner that centres a box of `size` in `area`.
QPoint centredIn(const QRect& area, const QSize& size);

// Shows a modal message box, centred on its owner window (on the screen while the owner is
// hidden), and returns the button chosen.
MessageAnswer showMessage(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons = MessageButtons::Ok,
                          MessageAnswer defaultButton = MessageAnswer::Ok);

// Answers the message box that is up with its default button, as Enter would; false when none
// is up. For a program asked to end while it shows one.
bool answerShownMessageBox();

// Installs a presenter for the life of the object (tests).
class ScopedMessagePresenter {
public:
    explicit ScopedMessagePresenter(MessagePresenter* presenter)
        : previous_(setMessagePresenter(presenter)) {}
    ~ScopedMessagePresenter() { setMessagePresenter(previous_); }
    ScopedMessagePresenter(const ScopedMessagePresenter&) = delete;
    ScopedMessagePresenter& operator=(const ScopedMessagePresenter&) = delete;

private:
    MessagePresenter* previous_;
};

} // namespace brikko
