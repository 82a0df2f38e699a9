#pragma once
// The player's own keys: the keyboard keys of each command of the key table and the command of
// each pad button, kept in the preferences file ("keys/<command>" holds a command's key names,
// "pads/<button>" a button's command). Only what differs from the game's own table is written, so
// with nothing chosen the file holds no row of them and every key is the game's.

#include <QString>
#include <cstdint>
#include <optional>

#include "engine/key_table.h"
#include "pads/pad_keys.h"
#include "platform/qt/preferences.h"

namespace brikko {

struct Controls {
    KeyBindings keys = OriginalKeys();
    PadBindings pads = originalPadBindings();

    bool operator==(const Controls& other) const {
        return keys == other.keys && pads == other.pads;
    }
    bool operator!=(const Controls& other) const { return !(*this == other); }
};

// Whether `key` may give a command: a key the game has a code for, but none of Shift, Ctrl and
// Alt (which make the window's own keys: Alt+Enter, Shift+F10, Ctrl+Plus, Ctrl+Minus, Ctrl+0)
// and not Escape, which leaves the wait for a key.
bool assignableKey(std::uint16_t key);

// What giving a command a key or a button came to.
struct Assignment {
    enum class Result {
        Given,   // the command has it now (or had it already)
        Taken,   // another command has it: `owner`
        NotAKey, // a key that cannot give a command (assignableKey)
    } result;
    std::optional<KeyCommand> owner;
};

// Gives `command` the key in its place `slot` (0 the first key, 1 the second); refused when
// another command has the key.
Assignment assignKey(Controls& controls, KeyCommand command, std::size_t slot, std::uint16_t key);
// Gives `command` the button; refused when another command has it.
Assignment assignPadButton(Controls& controls, KeyCommand command, PadButton button);
// Takes a command's second key away (the first is only ever replaced: every command keeps a key,
// which its pad buttons press).
void clearSecondKey(Controls& controls, KeyCommand command);
// Takes every pad button of `command` away from it.
void clearPadButtons(Controls& controls, KeyCommand command);

// The keys as the player reads them in one cell: "Space, Down"; the buttons: "B, D-pad down".
QString keysText(const CommandKeys& keys);
QString padButtonsText(const Controls& controls, KeyCommand command);

// The player's keys from `preferences` (loaded before). A damaged row (a name of no key, of a key
// that cannot give a command, too many keys, or a key another command has) leaves that command or
// button at the game's own, with a line on standard error.
Controls loadControls(const Preferences& preferences);
// Writes the rows that differ from the game's own and takes the others out.
Preferences::SaveResult saveControls(Preferences& preferences, const Controls& controls);

} // namespace brikko
