#pragma once
// A game pad played as the keyboard: its buttons and its left stick become key presses of the
// game's key table, held and repeated as a keyboard holds and repeats keys, so every rule stays
// the key's. Each button gives a command, and presses the command's first key. Unless the player
// chose otherwise, the D-pad and the stick move, up and A turn, down and B drop (held, they are
// the held drop key), Start pauses (F5), Back starts a new game (F4), the guide button is the boss
// key (Backspace); the stick always moves. In a dialog, A and B are Enter and Escape, and the
// D-pad is the arrow keys.
//
// Plain logic: the pads' inputs come in with the time they happened, the keys go out to a
// PadKeyTarget, and the caller asks when the next repeat is due to wake up for it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/key_table.h"
#include "pads/pad_button.h"

namespace brikko {

inline constexpr std::size_t kPadButtonCount = 9;

constexpr std::size_t padButtonIndex(PadButton button) {
    return static_cast<std::size_t>(button);
}

struct PadButtonRow {
    PadButton button;
    std::string_view name;             // stable, for files
    std::string_view text;             // what the player reads
    std::optional<KeyCommand> command; // what it gives in the game unless the player chose
};

// Every button, in the order of PadButton.
inline constexpr std::array<PadButtonRow, kPadButtonCount> kPadButtons{{
    {PadButton::A, "a", "A", KeyCommand::Turn},
    {PadButton::B, "b", "B", KeyCommand::Drop},
    {PadButton::Back, "back", "Back", KeyCommand::NewGame},
    {PadButton::Guide, "guide", "Guide", KeyCommand::Boss},
    {PadButton::Start, "start", "Start", KeyCommand::Pause},
    {PadButton::DpadUp, "dpadUp", "D-pad up", KeyCommand::Turn},
    {PadButton::DpadDown, "dpadDown", "D-pad down", KeyCommand::Drop},
    {PadButton::DpadLeft, "dpadLeft", "D-pad left", KeyCommand::MoveLeft},
    {PadButton::DpadRight, "dpadRight", "D-pad right", KeyCommand::MoveRight},
}};

constexpr bool padRowsInOrder() {
    for (std::size_t i = 0; i < kPadButtons.size(); ++i)
        if (padButtonIndex(kPadButtons[i].button) != i) return false;
    return true;
}
static_assert(padRowsInOrder(), "the rows of kPadButtons follow PadButton");

// The command of each button in the game, by padButtonIndex; none for a button that does nothing.
using PadBindings = std::array<std::optional<KeyCommand>, kPadButtonCount>;

constexpr PadBindings originalPadBindings() {
    PadBindings pads{};
    for (const PadButtonRow& row : kPadButtons) pads[padButtonIndex(row.button)] = row.command;
    return pads;
}

// A window that takes the pads' buttons themselves while it waits for one (the Controls dialog).
class PadButtonListener {
public:
    virtual ~PadButtonListener() = default;
    // True when the window took the press; the button then presses no key.
    virtual bool padButtonPressed(PadButton button) = 0;
};

// Where the keys go: the game window, or the dialog that has the keyboard in front of it.
class PadKeyTarget {
public:
    virtual ~PadKeyTarget() = default;
    // Whether a dialog has the keyboard: A and B are then Enter and Escape.
    virtual bool dialogOpen() const = 0;
    // Whether the window that has the keyboard took a button's press as itself
    // (PadButtonListener): the press then presses no key.
    virtual bool takeButton(PadButton button) = 0;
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

// The key a button stands for in the game under `keys` and `pads`, and in a dialog; 0 for none.
std::uint16_t gameKeyOf(PadButton button, const KeyBindings& keys, const PadBindings& pads);
std::uint16_t dialogKeyOf(PadButton button);
// Whether a held command repeats: the moves, the turn and the drop do; the others act once.
bool repeatsWhenHeld(KeyCommand command);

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
    // The keys of the game's commands and the command of each button; the game's own until set.
    // A key held now goes up as it was pressed.
    void setBindings(const KeyBindings& keys, const PadBindings& pads);

private:
    // What holds a key: a pad, and one of its buttons or a direction of its stick.
    using Holder = std::pair<int, int>;

    void press(Holder holder, std::uint16_t key, bool repeats, std::int64_t nowMs);
    void release(Holder holder);

    struct HeldKey {
        int holders = 0;
        std::optional<std::int64_t> repeatAt;
    };

    PadKeyTarget& target_;
    KeyRepeat repeat_;
    KeyBindings keys_ = OriginalKeys();
    PadBindings pads_ = originalPadBindings();
    std::map<Holder, std::uint16_t> held_; // what each holder presses
    std::map<std::uint16_t, HeldKey> down_;
};

} // namespace brikko
