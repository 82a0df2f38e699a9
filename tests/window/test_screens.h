#pragma once
// A point on each screen of screens.json, the offscreen platform's screens of the window tests:
// 1000 x 800 window pixels each, side by side, at the device pixel ratio each name gives.

#include <QPoint>

namespace brikko {

inline constexpr QPoint kOnRatio1{100, 100};
inline constexpr QPoint kOnRatio2{1100, 100};
inline constexpr QPoint kOnRatio3{2100, 100};
inline constexpr QPoint kOnRatio125{3100, 100};
inline constexpr QPoint kOnRatio15{4100, 100};

} // namespace brikko
