#pragma once
// The standard error box: a failed file operation (IoError) or any other exception that ends an
// event handler is shown in a critical message box captioned with the application title, and
// the program goes on.

#include <exception>
#include <utility>

class QWidget;

namespace brikko {

// The application title: the task-bar text and the caption of the standard error box.
inline constexpr char kApplicationTitle[] = "Brikko Classic 1.05";

void showErrorBox(QWidget* owner, const std::exception& error);
// For anything thrown that is not a std::exception.
void showUnknownErrorBox(QWidget* owner);

// Runs an event handler; an error it raises ends the handler and is shown in the standard error
// box. Returns false when the handler was ended by an error.
template <class Handler> bool guarded(QWidget* owner, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        showErrorBox(owner, error);
    } catch (...) {
        showUnknownErrorBox(owner);
    }
    return false;
}

} // namespace brikko
