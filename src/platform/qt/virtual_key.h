#pragma once
// Keys as the game's key table knows them: Windows virtual-key codes, with Alt as the only
// modifier the game looks at.

#include <cstdint>

#include "platform/virtual_keys.h"

class QKeyEvent;

namespace brikko {

// The virtual-key code of a Qt key (Qt::Key value); 0 for a key the game has no code for.
// `keypad` marks digits of the numeric keypad, which have their own codes.
uint16_t virtualKey(int qtKey, bool keypad = false);
// A letter of a non-Latin layout gets the code of the US letter on the same key.
uint16_t virtualKey(const QKeyEvent& event);

// Whether Alt was held: the only modifier the game reports.
bool altHeld(const QKeyEvent& event);

// Windows sends held keys as repeated key-downs and a single key-up; X11 sends a release before
// every repeated press. Those releases are dropped, the repeated presses are delivered.
bool isDeliveredKeyEvent(const QKeyEvent& event);

} // namespace brikko
