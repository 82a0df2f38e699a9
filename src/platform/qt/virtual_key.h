#pragma once
// Keys as the game's key table knows them: Windows virtual-key codes, with Alt as the only
// modifier the game looks at.

#include <cstdint>

class QKeyEvent;

namespace brikko {

namespace vk {
inline constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                          Pause = 19, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35,
                          Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45,
                          Delete = 46, Numpad0 = 96, F1 = 112, F12 = 123;
} // namespace vk

// The virtual-key code of a Qt key (Qt::Key value); 0 for a key the game has no code for.
// `keypad` marks digits of the numeric keypad, which have their own codes.
uint16_t virtualKey(int qtKey, bool keypad = false);
uint16_t virtualKey(const QKeyEvent& event);

// Whether Alt was held: the only modifier the game reports.
bool altHeld(const QKeyEvent& event);

// Windows sends held keys as repeated key-downs and a single key-up; X11 sends a release before
// every repeated press. Those releases are dropped, the repeated presses are delivered.
bool isDeliveredKeyEvent(const QKeyEvent& event);

} // namespace brikko
