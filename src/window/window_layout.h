#pragma once
// The controls of the game window: their places, their hints, the order in which they are
// stacked and laid out, and for the buttons what the engine calls them, their glyphs and the
// command each runs. Bounds are in window pixels and are never scaled.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/game_engine.h"

namespace brikko {

inline constexpr int kGameWindowWidth = 251;
inline constexpr int kGameWindowHeight = 340;
// The size the window was designed at; the window is centred by it before the layout.
inline constexpr int kDesignWidth = 248;
inline constexpr int kDesignHeight = 340;

struct GameControl {
    std::string_view name; // the control's object name
    int left, top, width, height;
    std::string_view hint; // empty: no tooltip
    int layoutStep;        // when the layout sets its bounds, 0 first
    // Buttons only: the engine's id, whether it is flat (an edge only under the mouse), its
    // glyph resource (both images side by side) and the engine's click handler.
    std::optional<Button> button = std::nullopt;
    bool flat = false;
    std::string_view glyph = {};
    void (GameEngine::*command)() = nullptr;
};

// In stacking order, bottom first.
inline constexpr std::array<GameControl, 18> kGameControls{{
    {"pbTitul", 0, 0, 251, 340, "Press F1 for help", 0},
    {"pbField", 4, 47, 144, 289, "", 1},
    {"sbSave", 159, 302, 25, 25, "Save game (F2)", 7, Button::sbSave, true, "glyph-save.png",
     &GameEngine::sbSaveClick},
    {"sbPause", 186, 275, 25, 25, "Pause game (F5)", 5, Button::sbPause, true, "glyph-pause.png",
     &GameEngine::sbPauseClick},
    {"sbNewGame", 159, 275, 25, 25, "New game (F4)", 4, Button::sbNewGame, true, "glyph-new.png",
     &GameEngine::sbNewGameClick},
    {"sbTable", 213, 275, 25, 25, "Brikko TOP 10!!! (F6)", 6, Button::sbTable, true,
     "glyph-table.png", &GameEngine::sbTableClick},
    {"sbLoad", 186, 302, 25, 25, "Load/Erase game (F3)", 10, Button::sbLoad, true, "glyph-load.png",
     &GameEngine::sbLoadClick},
    {"sbQuit", 213, 302, 25, 25, "Quit (F10)", 11, Button::sbQuit, true, "glyph-quit.png",
     &GameEngine::sbQuitClick},
    {"sbMPlay", 22, 35, 13, 9, "Pause/Play (F9)", 8, Button::sbMPlay, false, "glyph-mplay.png",
     &GameEngine::sbMPlayClick},
    {"sbMSelect", 8, 35, 13, 9, "Select music for play (F7)", 9, Button::sbMSelect, false,
     "glyph-mselect.png", &GameEngine::sbMSelectClick},
    {"sbClose", 230, 12, 11, 11, "Close (F10)", 15, Button::sbClose, false, "glyph-close.png",
     &GameEngine::sbCloseClick},
    {"sbMinimize", 218, 12, 11, 11, "Minimize (Backspace)", 16, Button::sbMinimize, false,
     "glyph-minimize.png", &GameEngine::sbMinimizeClick},
    {"pbScore", 155, 76, 87, 13, "", 12},
    {"pbLines", 155, 122, 87, 13, "", 13},
    {"pbLevel", 155, 170, 87, 13, "", 14},
    {"pbDeact", 5, 5, 213, 25, "", 17},
    {"pbNext", 153, 217, 91, 49, "", 3},
    {"pbMidi", 36, 35, 208, 8, "Music in progress", 2},
}};

constexpr std::size_t buttonIndex(Button button) {
    return static_cast<std::size_t>(button);
}

namespace layout_checks {

// Every button of the engine has exactly one row, and every layout step is taken once.
constexpr bool eachButtonOnce() {
    std::array<int, kButtonCount> rows{};
    for (const GameControl& control : kGameControls)
        if (control.button) ++rows[buttonIndex(*control.button)];
    for (const int count : rows)
        if (count != 1) return false;
    return true;
}

constexpr bool eachLayoutStepOnce() {
    std::array<int, kGameControls.size()> steps{};
    for (const GameControl& control : kGameControls) {
        if (control.layoutStep < 0 || std::size_t(control.layoutStep) >= steps.size()) return false;
        ++steps[std::size_t(control.layoutStep)];
    }
    for (const int count : steps)
        if (count != 1) return false;
    return true;
}

// A button's row carries the engine's name for it, and every box the engine shows and hides has
// one row of its name.
constexpr bool namesAgreeWithTheEngine() {
    for (const GameControl& control : kGameControls)
        if (control.button && control.name != kButtonNames[buttonIndex(*control.button)])
            return false;
    for (const std::string_view box : kBoxNames) {
        int rows = 0;
        for (const GameControl& control : kGameControls)
            if (control.name == box) ++rows;
        if (rows != 1) return false;
    }
    return true;
}

static_assert(eachButtonOnce(), "each button needs exactly one row");
static_assert(namesAgreeWithTheEngine(), "the rows carry the engine's names of its controls");
static_assert(eachLayoutStepOnce(), "each layout step belongs to one control");

} // namespace layout_checks

} // namespace brikko
