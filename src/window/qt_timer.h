#pragma once
// A timer of the game window on a precise QTimer. Like the original's timers, switching it on
// while it runs and setting the interval it already has change nothing; a new interval
// restarts a running timer.

#include <QObject>
#include <QTimer>
#include <functional>

#include "engine/ports.h"

class QWidget;

namespace brikko {

class QtTimer final : public Timer {
public:
    // Each tick runs `onTick` with errors shown in the standard error box owned by `owner`.
    QtTimer(QWidget* owner, std::function<void()> onTick);

    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return timer_.isActive(); }
    void SetInterval(std::int32_t milliseconds) override;
    std::int32_t Interval() const override { return timer_.interval(); }

    QTimer& qtimer() { return timer_; }

private:
    QTimer timer_;
};

} // namespace brikko
