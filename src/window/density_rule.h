#pragma once
// The number panels' font size from the screen's density: the design height of the window as
// the original platform would have scaled it, by the height of the text "0" in the window's
// font (13 pixels at the standard density), decides between 8 and 7 points.

namespace brikko {

inline constexpr int kDesignTextHeight = 13;

// `design` scaled by textHeight / 13, rounded to the nearest pixel (halves away from zero).
constexpr int scaleByTextHeight(int design, int textHeight) {
    const long long product = static_cast<long long>(design) * textHeight;
    const long long rounded = product >= 0 ? (product + kDesignTextHeight / 2) / kDesignTextHeight
                                           : (product - kDesignTextHeight / 2) / kDesignTextHeight;
    return static_cast<int>(rounded);
}

// 8 points while the scaled window height stays below 368 pixels, else 7.
constexpr int panelPointSize(int textHeight) {
    return scaleByTextHeight(340, textHeight) < 368 ? 8 : 7;
}

} // namespace brikko
