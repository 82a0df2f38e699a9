#pragma once
// A game pad played as the keyboard: its buttons and its left stick become key presses of the
// game's key table, held and repeated as a keyboard holds and repeats keys, so every rule stays
// the key's. The D-pad and the stick move, up and A turn, down and B drop (held, they are the held
// drop key), Start pauses (F5), Back starts a new game (F4), the guide button is the boss key
// (Backspace). In a dialog, A and B are Enter and Escape, and the D-pad is the arrow keys.
//
// Plain logic: the pads' inputs come in with the time they happened, the keys go out to a
// PadKeyTarget, and the caller asks when the next repeat is due to wake up for it.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace brikko {

enum class PadButton : std::uint8_t {
    A,
    B,
    Back,
    Guide,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

// Where the keys go: the game window, or the dialog that has the keyboard in front of it.
class PadKeyTarget {
public:
    virtual ~PadKeyTarget() = default;
    // Whether a dialog has the keyboard: A and B are then Enter and Escape.
    virtual bool dialogOpen() const = 0;
    // A press of virtual key `key`; `repeat` for the presses a held key repeats.
    virtual void keyDown(std::uint16_t key, bool repeat) = 0;
    virtual void keyUp(std::uint16_t key) = 0;
    // A pad was unplugged: a game in progress pauses, as when the game loses the focus.
    virtual void padUnplugged() = 0;
};

// The keyboard's repeat: the first repeat after `delayMs` held, then one every `intervalMs`.
struct KeyRepeat {
    std::int64_t delayMs = 500;
    std::int64_t intervalMs = 33;
};

// How far the stick must lean to press its key, and how far back it must come to let it go.
inline constexpr int kStickPress = 16000;
inline constexpr int kStickRelease = 10000;

class GameEngine;

// What an unplugged pad does to the game: a game in progress pauses, as on a loss of the focus;
// a paused game stays paused, and without a game nothing happens.
void pauseForUnpluggedPad(GameEngine& engine);

// The key a button stands for in the game and in a dialog; 0 for none.
std::uint16_t gameKeyOf(PadButton button);
std::uint16_t dialogKeyOf(PadButton button);
// Whether a held key repeats: the moves, the turn and the drop do; the commands act once.
bool repeatsWhenHeld(std::uint16_t key);

class PadKeys {
public:
    explicit PadKeys(PadKeyTarget& target, KeyRepeat repeat = {});

    // The inputs of pad `pad` (any number that tells the pads apart), at `nowMs`.
    void buttonDown(int pad, PadButton button, std::int64_t nowMs);
    void buttonUp(int pad, PadButton button);
    // The left stick's horizontal position, -32768 (left) to 32767 (right).
    void stickX(int pad, int value, std::int64_t nowMs);
    // Pad `pad` is gone: every key it held is let go.
    void padRemoved(int pad);

    // The repeated presses due by `nowMs`, each held key at most once.
    void repeatDue(std::int64_t nowMs);
    // When the next repeat falls due; nothing while no repeating key is held.
    std::optional<std::int64_t> nextRepeat() const;

    void setRepeat(KeyRepeat repeat) { repeat_ = repeat; }

private:
    // What holds a key: a pad, and one of its buttons or a direction of its stick.
    using Holder = std::pair<int, int>;

    void press(Holder holder, std::uint16_t key, std::int64_t nowMs);
    void release(Holder holder);

    struct HeldKey {
        int holders = 0;
        std::optional<std::int64_t> repeatAt;
    };

    PadKeyTarget& target_;
    KeyRepeat repeat_;
    std::map<Holder, std::uint16_t> held_; // what each holder presses
    std::map<std::uint16_t, HeldKey> keys_;
};

} // namespace brikko
