#pragma once
// The game pads of a pad source (SDL's game-controller layer, from the pads module), played as
// the keyboard (PadKeys). Pads plugged in before or while the game runs are taken at once; one
// unplugged pauses the game.
//
// Nothing polls: the program wakes when a pad's device node has input, when /dev/input changes
// (a pad plugged in or out, then briefly while the system sets the device up), or when a held
// key's repeat is due. With no pad, no pads module, no joystick support in SDL or no mapping for
// a joystick, the keyboard is all there is; nothing is shown, and what failed is logged.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "pads/pad_keys.h"
#include "pads/pad_source.h"

class QFileSystemWatcher;
class QSocketNotifier;
class QWidget;

namespace brikko {

class TfmGame;

// The pad source of the pads module at `modulePath`, reporting to `log`; null, with the reason
// said through `log`, when the module is missing or is not one.
std::unique_ptr<PadSource> loadPadSource(const std::string& modulePath, ModuleLog& log);

class Gamepads final : public QObject {
    Q_OBJECT
public:
    explicit Gamepads(PadKeyTarget& target, QObject* parent = nullptr);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts the pad source of the pads module beside the program and takes the pads plugged
    // in. False, and nothing more happens, when the module will not load or its source cannot
    // start (logged once: a later call tries no more).
    bool start();
    // The same with `source`, which may be null.
    bool start(std::unique_ptr<PadSource> source);
    bool started() const { return started_; }

    // Takes in what the source has seen since the last call: pads plugged in and out, buttons,
    // the left stick. The wake-ups call it; so does a test that has moved a virtual pad.
    void poll();

    int padCount() const { return static_cast<int>(pads_.size()); }
    PadKeys& keys() { return keys_; }

private:
    struct Pad {
        int node = -1; // our own reading of its device node, for the wake-ups
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void take(const PadEvent& event);
    void open(int pad);
    void close(int pad);
    void watchDevices();
    void devicesChanged();
    void armRepeat();
    std::int64_t now() const { return clock_.elapsed(); }

    PadKeys keys_;
    PadKeyTarget& target_;
    std::unique_ptr<PadSource> source_;
    bool started_ = false;
    bool moduleTried_ = false;
    std::map<int, Pad> pads_; // by the source's pad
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
    bool takeButton(PadButton button) override;
    void keyDown(std::uint16_t key, bool repeat) override;
    void keyUp(std::uint16_t key) override;
    void padUnplugged() override;

private:
    TfmGame& game_;
};

} // namespace brikko
