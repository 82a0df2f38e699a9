#pragma once
// Answers modal dialogs as they come up, for tests of flows that show one dialog after another:
// each step waits until its dialog is the active modal window, on the screen and done with what
// its showing queued, then acts on it. A modal window no step expects is closed after a while
// and reported, so a wrong flow fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace brikko::testing {

class ModalScript {
public:
    ModalScript() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start();
    }

    void then(QDialog* dialog, std::function<void()> action) {
        steps_.push_back({dialog, std::move(action)});
    }
    bool done() const { return steps_.empty(); }

private:
    struct Step {
        QDialog* dialog;
        std::function<void()> action;
    };

    void step() {
        QWidget* active = QApplication::activeModalWidget();
        if (!active) return;
        if (!steps_.empty() && active == steps_.front().dialog) {
            if (!active->windowHandle() || !active->windowHandle()->isExposed()) return;
            QCoreApplication::sendPostedEvents(active);
            const Step next = steps_.front();
            steps_.pop_front();
            strayTicks_ = 0;
            next.action();
            return;
        }
        if (++strayTicks_ < 2000) return;
        strayTicks_ = 0;
        ADD_FAILURE() << "unexpected modal window: " << active->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(active)) dialog->done(QDialog::Rejected);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    int strayTicks_ = 0;
};

} // namespace brikko::testing
