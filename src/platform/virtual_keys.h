#pragma once
// Windows virtual-key codes: the codes the game's key table is written in.

#include <cstdint>

namespace brikko::vk {

inline constexpr std::uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                               Pause = 19, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35,
                               Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45,
                               Delete = 46, Numpad0 = 96;
// Letters and digits are their ASCII capitals and digits.
inline constexpr std::uint16_t A = 'A', Y = 'Y', Z = 'Z';
inline constexpr std::uint16_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
                               F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;

} // namespace brikko::vk
