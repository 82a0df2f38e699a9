#include "window/gamepads.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QStyleHints>
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/qt/error_box.h"
#include "platform/virtual_keys.h"
#include "window/game_window.h"

namespace brikko {

namespace {

constexpr char kDeviceFolder[] = "/dev/input";
// After /dev/input changed, the system takes a moment to set a new device up for SDL.
constexpr int kSettleIntervalMs = 100;
constexpr int kSettlePolls = 20;

std::optional<PadButton> padButton(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

} // namespace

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
    if (!started_) return;
    while (!pads_.empty()) close(pads_.begin()->first);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start() {
    if (started_) return true;
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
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
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pads_.count(event.cdevice.which)) {
                close(event.cdevice.which);
                target_.padUnplugged();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!pads_.count(event.cbutton.which)) break;
            if (const auto button = padButton(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    keys_.buttonDown(event.cbutton.which, *button, now());
                else
                    keys_.buttonUp(event.cbutton.which, *button);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (pads_.count(event.caxis.which) && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                keys_.stickX(event.caxis.which, event.caxis.value, now());
            break;
        default:
            break; // the joystick layer's own events, and anything else SDL says
        }
    }
    armRepeat();
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return; // a joystick SDL has no mapping for
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || pads_.count(instance)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    Pad& pad = pads_[instance];
    pad.controller = controller;
    // SDL reads the device itself; a reader of our own on the same node only tells us when to
    // ask SDL, so nothing runs while the pad is idle. A pad without a node (a virtual one) is
    // read when something else wakes us.
    if (const char* path = SDL_GameControllerPath(controller)) {
        pad.node = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (pad.node >= 0) {
            pad.notifier = std::make_unique<QSocketNotifier>(pad.node, QSocketNotifier::Read);
            const int node = pad.node;
            connect(pad.notifier.get(), &QSocketNotifier::activated, this, [this, node] {
                char drained[512];
                while (::read(node, drained, sizeof drained) > 0) {
                }
                poll();
            });
        }
    }
}

void Gamepads::close(int instance) {
    const auto found = pads_.find(instance);
    if (found == pads_.end()) return;
    Pad pad = std::move(found->second);
    pads_.erase(found);
    keys_.padRemoved(instance);
    pad.notifier.reset();
    if (pad.node >= 0) ::close(pad.node);
    SDL_GameControllerClose(pad.controller);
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

int qtKeyOf(std::uint16_t key) {
    switch (key) {
    case vk::Left:
        return Qt::Key_Left;
    case vk::Right:
        return Qt::Key_Right;
    case vk::Up:
        return Qt::Key_Up;
    case vk::Down:
        return Qt::Key_Down;
    case vk::Space:
        return Qt::Key_Space;
    case vk::Return:
        return Qt::Key_Return;
    case vk::Escape:
        return Qt::Key_Escape;
    case vk::Back:
        return Qt::Key_Backspace;
    case vk::F4:
        return Qt::Key_F4;
    case vk::F5:
        return Qt::Key_F5;
    default:
        return 0;
    }
}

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
    const int qtKey = qtKeyOf(key);
    QWidget* owner = keyboardOwner();
    if (!qtKey || !owner) return;
    // Queued like the keyboard's own events, so a dialog a key opens runs its loop from the
    // event loop and not from inside the pad's reading.
    QCoreApplication::postEvent(owner,
                                new QKeyEvent(type, qtKey, Qt::NoModifier, textOf(qtKey), repeat));
}

} // namespace

bool FocusKeyTarget::dialogOpen() const {
    if (QApplication::activeModalWidget()) return true;
    const QWidget* owner = keyboardOwner();
    return owner && owner->window() != &game_;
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
