#include "platform/qt/on_screen.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brikko {

namespace {

// Ends `loop` once the window's expose event (which paints and flushes the widget) or its
// next update request (on Wayland, the compositor's frame callback) has been handled.
class WindowEventWait final : public QObject {
public:
    WindowEventWait(QWindow& window, QEvent::Type type, QEventLoop& loop)
        : window_(window), type_(type), loop_(loop) {
        window_.installEventFilter(this);
    }
    ~WindowEventWait() override { window_.removeEventFilter(this); }

    bool seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == type_ &&
            (type_ != QEvent::Expose || window_.isExposed())) {
            seen_ = true;
            loop_.quit(); // the loop ends once this event has been handled
        }
        return false;
    }

private:
    QWindow& window_;
    QEvent::Type type_;
    QEventLoop& loop_;
    bool seen_ = false;
};

// Runs a loop until `type` reaches `window`, or `ms` pass.
bool waitForWindowEvent(QWindow& window, QEvent::Type type, qint64 ms) {
    if (ms <= 0) return false;
    QEventLoop loop;
    WindowEventWait wait(window, type, loop);
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return wait.seen();
}

// One round trip to the X server: every request sent before, the picture too, has been done.
void roundTrip(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

OnScreen waitUntilOnScreen(QWidget& window, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    const QString platform = QGuiApplication::platformName();
    QWindow* handle = window.windowHandle();
    if (!handle) return OnScreen::TimedOut;
    if (platform == QLatin1String("offscreen")) {
        window.repaint(); // no screen to wait for
        return OnScreen::Shown;
    }
    if (handle->isExposed())
        window.repaint();
    else if (!waitForWindowEvent(*handle, QEvent::Expose, timeoutMs))
        return OnScreen::TimedOut; // its exposure paints it
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection()) roundTrip(x11->connection());
        return OnScreen::Shown;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        // The next update request comes with the frame callback of the commit just made.
        handle->requestUpdate();
        return waitForWindowEvent(*handle, QEvent::UpdateRequest, timeoutMs - waited.elapsed())
                   ? OnScreen::Shown
                   : OnScreen::Painted;
    }
    return OnScreen::Shown;
}

} // namespace brikko
