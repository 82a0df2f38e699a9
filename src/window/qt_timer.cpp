/*
 * Wraps a precise QTimer so that repeated settings leave a running countdown alone, and passes
 * each tick to guarded together with the owner.
 */
#include "window/qt_timer.h"

#include "platform/qt/error_box.h"

namespace brikko {

QtTimer::QtTimer(QWidget* owner, std::function<void()> onTick) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_,
                     [owner, onTick = std::move(onTick)] { guarded(owner, onTick); });
}

void QtTimer::SetEnabled(bool enabled) {
    // Calling start() on a running timer would begin its countdown again, hence the test.
    if (enabled && !timer_.isActive()) timer_.start();
    if (!enabled) timer_.stop();
}

void QtTimer::SetInterval(std::int32_t milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    if (milliseconds == timer_.interval()) return;
    timer_.setInterval(milliseconds); // restarts a running timer
}

} // namespace brikko
