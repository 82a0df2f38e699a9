#pragma once
// Keys as the game's key table knows them: Windows virtual-key codes, with Alt as the only
// modifier the game looks at.

#include <QKeyCombination>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/virtual_keys.h"

class QKeyEvent;

namespace brikko {

// The virtual-key code of a Qt key (Qt::Key value); 0 for a key the game has no code for.
// `keypad` marks digits of the numeric keypad, which have their own codes.
uint16_t virtualKey(int qtKey, bool keypad = false);
// A letter of a non-Latin layout gets the code of the US letter on the same key.
uint16_t virtualKey(const QKeyEvent& event);

// The Qt key of a virtual-key code, with the keypad modifier for the keypad's digits; Qt's
// unknown key for a code virtualKey never gives. The keys of the game's own table come back as
// the keys that give them (Qt's Return for Enter, Backspace for Back).
QKeyCombination qtKeyOf(uint16_t key);

// A virtual-key code as a file keeps it: Qt's portable name of its key ("Left", "F4", "Space",
// "Num+1"); empty for a code of no key.
QString virtualKeyName(uint16_t key);
// The code of such a name; nothing for a name of no key the game has a code for.
std::optional<uint16_t> virtualKeyOfName(const QString& name);
// The name the player reads, in the words of the desktop's language.
QString virtualKeyText(uint16_t key);

// Whether Alt was held: the only modifier the game reports.
bool altHeld(const QKeyEvent& event);

// Windows sends held keys as repeated key-downs and a single key-up; X11 sends a release before
// every repeated press. Those releases are dropped, the repeated presses are delivered.
bool isDeliveredKeyEvent(const QKeyEvent& event);

} // namespace brikko
