#include "pads/gamepads.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QStyleHints>
#include <fcntl.h>
#include <unistd.h>

#include "platform/modules.h"
#include "platform/qt/error_box.h"
#include "platform/qt/module_log.h"
#include "platform/qt/virtual_key.h"
#include "platform/virtual_keys.h"
#include "window/game_window.h"

namespace brikko {

namespace {

constexpr char kDeviceFolder[] = "/dev/input";
// After /dev/input changed, the system takes a moment to set a new device up for SDL.
constexpr int kSettleIntervalMs = 100;
constexpr int kSettlePolls = 20;

} // namespace

std::unique_ptr<PadSource> loadPadSource(const std::string& modulePath, ModuleLog& log) {
    std::string error;
    void* entry = loadModuleEntry(modulePath, kPadsModuleEntry, error);
    if (entry == nullptr) {
        log.failed(ModuleLog::Topic::Pads, "No game pads: " + error);
        return nullptr;
    }
    log.detail(ModuleLog::Topic::Pads, "Loaded " + modulePath);
    return std::unique_ptr<PadSource>(reinterpret_cast<MakePadsEntry>(entry)(&log));
}

Gamepads::Gamepads(PadKeyTarget& target, QObject* parent)
    : QObject(parent), keys_(target), target_(target) {
    clock_.start();
    settle_.setInterval(kSettleIntervalMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        poll();
        if (--settlePolls_ <= 0) settle_.stop();
    });
    repeat_.setSingleShot(true);
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        keys_.repeatDue(now());
        armRepeat();
    });
    // The keyboard's repeat rate; its delay is the original platform's usual half second.
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    if (rate > 0) keys_.setRepeat({500, 1000 / rate});
}

Gamepads::~Gamepads() {
    while (!pads_.empty()) close(pads_.begin()->first);
}

bool Gamepads::start() {
    if (started_ || moduleTried_) return started_;
    moduleTried_ = true; // a module that failed once is not tried (nor reported) again
    ModuleLog& log = programModuleLog();
    std::string error;
    const std::optional<std::string> path = moduleBesideProgram(kPadsModuleName, error);
    if (!path) {
        log.failed(ModuleLog::Topic::Pads, "No game pads: " + error);
        return false;
    }
    return start(loadPadSource(*path, log));
}

bool Gamepads::start(std::unique_ptr<PadSource> source) {
    if (started_) return true;
    if (!source || !source->start()) return false;
    source_ = std::move(source);
    started_ = true;
    watchDevices();
    poll(); // the pads plugged in before the start
    return true;
}

void Gamepads::watchDevices() {
    devices_ = std::make_unique<QFileSystemWatcher>();
    if (!devices_->addPath(QString::fromLatin1(kDeviceFolder))) return; // no such folder here
    connect(devices_.get(), &QFileSystemWatcher::directoryChanged, this,
            [this] { devicesChanged(); });
}

void Gamepads::devicesChanged() {
    poll();
    settlePolls_ = kSettlePolls;
    settle_.start();
}

void Gamepads::poll() {
    if (!started_) return;
    while (const std::optional<PadEvent> event = source_->nextEvent()) take(*event);
    armRepeat();
}

void Gamepads::take(const PadEvent& event) {
    if (event.kind == PadEvent::Kind::Plugged) {
        open(event.pad);
        return;
    }
    if (!pads_.count(event.pad)) return; // a pad we did not take
    switch (event.kind) {
    case PadEvent::Kind::Unplugged:
        close(event.pad);
        target_.padUnplugged();
        break;
    case PadEvent::Kind::ButtonDown:
        keys_.buttonDown(event.pad, event.button, now());
        break;
    case PadEvent::Kind::ButtonUp:
        keys_.buttonUp(event.pad, event.button);
        break;
    case PadEvent::Kind::StickX:
        keys_.stickX(event.pad, event.stickX, now());
        break;
    case PadEvent::Kind::Plugged:
        break;
    }
}

void Gamepads::open(int pad) {
    if (pads_.count(pad) || !source_->open(pad)) return; // taken already, or gone again
    Pad& taken = pads_[pad];
    // The source reads the device itself; a reader of our own on the same node only tells us
    // when to ask it, so nothing runs while the pad is idle. A pad without a node (a virtual
    // one) is read when something else wakes us.
    const std::string path = source_->deviceNode(pad);
    if (path.empty()) return;
    taken.node = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (taken.node < 0) return;
    taken.notifier = std::make_unique<QSocketNotifier>(taken.node, QSocketNotifier::Read);
    const int node = taken.node;
    connect(taken.notifier.get(), &QSocketNotifier::activated, this, [this, node] {
        char drained[512];
        while (::read(node, drained, sizeof drained) > 0) {
        }
        poll();
    });
}

void Gamepads::close(int pad) {
    const auto found = pads_.find(pad);
    if (found == pads_.end()) return;
    Pad closed = std::move(found->second);
    pads_.erase(found);
    keys_.padRemoved(pad);
    closed.notifier.reset();
    if (closed.node >= 0) ::close(closed.node);
    source_->close(pad);
}

void Gamepads::armRepeat() {
    const std::optional<std::int64_t> next = keys_.nextRepeat();
    if (!next) {
        repeat_.stop();
        return;
    }
    repeat_.start(static_cast<int>(std::max<std::int64_t>(0, *next - now())));
}

// ---- FocusKeyTarget ----

namespace {

QString textOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    default:
        return {};
    }
}

// The widget the keyboard's keys go to now; none while another program has the keyboard.
QWidget* keyboardOwner() {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return nullptr;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

void post(QEvent::Type type, std::uint16_t key, bool repeat) {
    const QKeyCombination qtKey = qtKeyOf(key);
    QWidget* owner = keyboardOwner();
    if (qtKey.key() == Qt::Key_unknown || !owner) return;
    // Queued like the keyboard's own events, so a dialog a key opens runs its loop from the
    // event loop and not from inside the pad's reading.
    QCoreApplication::postEvent(owner, new QKeyEvent(type, qtKey.key(), qtKey.keyboardModifiers(),
                                                     textOf(qtKey.key()), repeat));
}

} // namespace

bool FocusKeyTarget::dialogOpen() const {
    if (QApplication::activeModalWidget()) return true;
    const QWidget* owner = keyboardOwner();
    return owner && owner->window() != &game_;
}

bool FocusKeyTarget::takeButton(PadButton button) {
    QWidget* owner = keyboardOwner();
    auto* listener = owner ? dynamic_cast<PadButtonListener*>(owner->window()) : nullptr;
    return listener && listener->padButtonPressed(button);
}

void FocusKeyTarget::keyDown(std::uint16_t key, bool repeat) {
    post(QEvent::KeyPress, key, repeat);
}

void FocusKeyTarget::keyUp(std::uint16_t key) {
    post(QEvent::KeyRelease, key, false);
}

void FocusKeyTarget::padUnplugged() {
    guarded(&game_, [this] { pauseForUnpluggedPad(game_.engine()); });
}

} // namespace brikko
