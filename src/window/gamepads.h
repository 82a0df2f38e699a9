#pragma once
// The game pads that SDL's game-controller layer knows, played as the keyboard (PadKeys). Pads
// plugged in before or while the game runs are taken at once; one unplugged pauses the game.
//
// Nothing polls: the program wakes when a pad's device node has input, when /dev/input changes
// (a pad plugged in or out, then briefly while the system sets the device up), or when a held
// key's repeat is due. With no pad, no joystick support in SDL or no mapping for a joystick,
// the keyboard is all there is and nothing is said.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "window/pad_keys.h"

class QFileSystemWatcher;
class QSocketNotifier;
class QWidget;
struct _SDL_GameController;

namespace brikko {

class TfmGame;

class Gamepads final : public QObject {
    Q_OBJECT
public:
    explicit Gamepads(PadKeyTarget& target, QObject* parent = nullptr);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game-controller layer and takes the pads plugged in. False, and nothing
    // more happens, when SDL cannot.
    bool start();
    bool started() const { return started_; }

    // Takes in what SDL has seen since the last call: pads plugged in and out, buttons, the
    // left stick. The wake-ups call it; so does a test that has moved a virtual pad.
    void poll();

    int padCount() const { return static_cast<int>(pads_.size()); }
    PadKeys& keys() { return keys_; }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int node = -1; // our own reading of its device node, for the wake-ups
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void open(int deviceIndex);
    void close(int instance);
    void watchDevices();
    void devicesChanged();
    void armRepeat();
    std::int64_t now() const { return clock_.elapsed(); }

    PadKeys keys_;
    PadKeyTarget& target_;
    bool started_ = false;
    std::map<int, Pad> pads_; // by SDL's instance id
    std::unique_ptr<QFileSystemWatcher> devices_;
    QTimer settle_; // polls for a moment after /dev/input changed
    int settlePolls_ = 0;
    QTimer repeat_;
    QElapsedTimer clock_;
};

// Sends the pad's keys to the widget that has the keyboard, as key events: the game window or
// the dialog in front of it. An unplugged pad pauses the game in `game`.
class FocusKeyTarget final : public PadKeyTarget {
public:
    explicit FocusKeyTarget(TfmGame& game) : game_(game) {}

    bool dialogOpen() const override;
    void keyDown(std::uint16_t key, bool repeat) override;
    void keyUp(std::uint16_t key) override;
    void padUnplugged() override;

private:
    TfmGame& game_;
};

} // namespace brikko
