/*
 * Leads several triggers to a single run(): the call queued by a paint, an application-wide event
 * filter and a single-shot timer. The first to arrive sets done_, and run() then stops the timer
 * and removes the filter before it calls the steps. With no players pending, neither filter nor
 * timer is set up.
 */
#include "window/deferred_start.h"

#include <QCoreApplication>
#include <QEvent>

namespace brikko {

namespace {

// A window that is shown but never painted still gets its sound.
constexpr int kStepAtLatestMs = 1000;

} // namespace

DeferredStart::DeferredStart(Steps& steps, std::optional<PlayerFiles> pendingPlayers)
    : steps_(steps), pendingPlayers_(std::move(pendingPlayers)) {
    if (!pendingPlayers_) return;
    qApp->installEventFilter(this);
    watchingInput_ = true;
    latest_.setSingleShot(true);
    connect(&latest_, &QTimer::timeout, this, &DeferredStart::run);
    latest_.start(kStepAtLatestMs);
}

DeferredStart::~DeferredStart() {
    if (watchingInput_) qApp->removeEventFilter(this);
}

void DeferredStart::windowPainted() {
    // Several paints may queue several calls before the first one runs; done_ turns the rest into
    // nothing.
    if (!done_) QMetaObject::invokeMethod(this, &DeferredStart::run, Qt::QueuedConnection);
}

void DeferredStart::run() {
    if (done_) return;
    // Set before the steps, so that an event handled while they work cannot start them again.
    done_ = true;
    latest_.stop();
    if (watchingInput_) {
        qApp->removeEventFilter(this); // also from inside the filter: the input goes on as usual
        watchingInput_ = false;
    }
    if (pendingPlayers_) {
        const PlayerFiles files = std::move(*pendingPlayers_);
        pendingPlayers_.reset();
        steps_.openDeferredPlayers(files);
    }
    steps_.startAfterPlayers();
}

bool DeferredStart::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        run();
        break;
    default:
        break;
    }
    // False passes the event on to its receiver. As run() has returned by then, the input arrives
    // after the steps are done.
    return false;
}

} // namespace brikko
