#pragma once
// The controls of the game window: their places, their hints and the order in which they are
// laid out and stacked. Bounds are in window pixels and are never scaled.

#include <array>
#include <string_view>

namespace brikko {

inline constexpr int kGameWindowWidth = 251;
inline constexpr int kGameWindowHeight = 340;
// The size the window was designed at; the window is centred by it before the layout.
inline constexpr int kDesignWidth = 248;
inline constexpr int kDesignHeight = 340;

struct ControlPlace {
    std::string_view name;
    int left, top, width, height;
    std::string_view hint; // empty: no tooltip
};

// In stacking order, bottom first.
inline constexpr std::array<ControlPlace, 18> kGameControls{{
    {"pbTitul", 0, 0, 251, 340, "Press F1 for help"},
    {"pbField", 4, 47, 144, 289, ""},
    {"sbSave", 159, 302, 25, 25, "Save game (F2)"},
    {"sbPause", 186, 275, 25, 25, "Pause game (F5)"},
    {"sbNewGame", 159, 275, 25, 25, "New game (F4)"},
    {"sbTable", 213, 275, 25, 25, "Brikko TOP 10!!! (F6)"},
    {"sbLoad", 186, 302, 25, 25, "Load/Erase game (F3)"},
    {"sbQuit", 213, 302, 25, 25, "Quit (F10)"},
    {"sbMPlay", 22, 35, 13, 9, "Pause/Play (F9)"},
    {"sbMSelect", 8, 35, 13, 9, "Select music for play (F7)"},
    {"sbClose", 230, 12, 11, 11, "Close (F10)"},
    {"sbMinimize", 218, 12, 11, 11, "Minimize (Backspace)"},
    {"pbScore", 155, 76, 87, 13, ""},
    {"pbLines", 155, 122, 87, 13, ""},
    {"pbLevel", 155, 170, 87, 13, ""},
    {"pbDeact", 5, 5, 213, 25, ""},
    {"pbNext", 153, 217, 91, 49, ""},
    {"pbMidi", 36, 35, 208, 8, "Music in progress"},
}};

// The order in which the layout sets the bounds.
inline constexpr std::array<std::string_view, 18> kLayoutOrder{
    "pbTitul", "pbField", "pbMidi",  "pbNext",    "sbNewGame",  "sbPause",
    "sbTable", "sbSave",  "sbMPlay", "sbMSelect", "sbLoad",     "sbQuit",
    "pbScore", "pbLines", "pbLevel", "sbClose",   "sbMinimize", "pbDeact"};

constexpr const ControlPlace& controlByName(std::string_view name) {
    for (const ControlPlace& place : kGameControls)
        if (place.name == name) return place;
    return kGameControls[0];
}

} // namespace brikko
