/*
 * Filters key presses and releases for the whole application and swallows those that the
 * KeyHoldGate of a guarded window tells it to drop. Guarding a window opens its gate, which stays
 * in the map until unguard or the window's destruction.
 */
#include "platform/qt/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace brikko {

HeldKeys::HeldKeys(QObject* parent) : QObject(parent) {}

HeldKeys& HeldKeys::instance() {
    // The watcher is deleted with its parent, the application object; the QPointer then reads
    // null, so a later call makes a new one.
    static QPointer<HeldKeys> keys;
    if (!keys) {
        keys = new HeldKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keys);
    }
    return *keys;
}

void HeldKeys::guard(QWindow* window) {
    if (!window) return;
    // Connected only on first entry, so guarding again reopens the gate without stacking
    // connections.
    if (!guarded_.count(window))
        connect(window, &QObject::destroyed, this, [this, window] { guarded_.erase(window); });
    guarded_[window].opened();
}

void HeldKeys::unguard(QWindow* window) {
    if (guarded_.erase(window)) disconnect(window, &QObject::destroyed, this, nullptr);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || guarded_.empty()) return false;
    // Each keyboard event reaches its top-level window once, before the widget with the focus;
    // keys made up by the program (a game pad's) are posted straight to the focus widget.
    QWindow* window = nullptr;
    if (watched->isWindowType())
        window = static_cast<QWindow*>(watched);
    else if (!event->spontaneous() && watched == QApplication::focusWidget())
        window = static_cast<QWidget*>(watched)->window()->windowHandle();
    const auto gate = guarded_.find(window);
    if (!window || gate == guarded_.end()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // True ends the event here, before its receiver sees it.
    return type == QEvent::KeyPress
               ? gate->second.dropPress(key->key(), key->isAutoRepeat(), key->timestamp())
               : gate->second.dropRelease(key->key(), key->isAutoRepeat(), key->timestamp());
}

} // namespace brikko
