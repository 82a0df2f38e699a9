#include "platform/qt/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace brikko {

HeldKeys::HeldKeys(QObject* parent) : QObject(parent) {}

HeldKeys& HeldKeys::instance() {
    static QPointer<HeldKeys> keys;
    if (!keys) {
        keys = new HeldKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keys);
    }
    return *keys;
}

void HeldKeys::guard(QWindow* window) {
    if (!window) return;
    if (!guarded_.count(window))
        connect(window, &QObject::destroyed, this, [this, window] { guarded_.erase(window); });
    guarded_[window].Opened(down_);
}

void HeldKeys::unguard(QWindow* window) {
    if (guarded_.erase(window)) disconnect(window, &QObject::destroyed, this, nullptr);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationDeactivate) {
        // Keys let go in another program never come back to us.
        down_.clear();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // Each keyboard event reaches its top-level window once, before the widget with the focus;
    // keys made up by the program (a game pad's) are posted straight to the focus widget.
    QWindow* window = nullptr;
    if (watched->isWindowType()) {
        window = static_cast<QWindow*>(watched);
    } else if (!event->spontaneous() && watched == QApplication::focusWidget()) {
        window = static_cast<QWidget*>(watched)->window()->windowHandle();
    } else {
        // A made-up key let go where the focus no longer is (its dialog has closed) is up all
        // the same.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!event->spontaneous() && type == QEvent::KeyRelease && !key->isAutoRepeat())
            down_.erase(key->key());
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    bool drop = false;
    if (const auto gate = guarded_.find(window); gate != guarded_.end()) {
        drop = type == QEvent::KeyPress
                   ? gate->second.DropPress(key->key(), key->isAutoRepeat(), key->timestamp())
                   : gate->second.DropRelease(key->key(), key->isAutoRepeat(), key->timestamp());
    }
    if (type == QEvent::KeyPress)
        down_.insert(key->key());
    else if (!key->isAutoRepeat())
        down_.erase(key->key());
    return drop;
}

} // namespace brikko
