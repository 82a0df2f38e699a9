#pragma once
// The state of the game window under its original names: the well, the falling and the next
// figure, the counters and flags of a game, the sound switches and the letter buffer. Only the
// engine writes it; everyone else reads it through GameEngine::State().

#include <array>
#include <cstdint>
#include <string>

#include "engine/figures.h"

namespace brikko {

// A 32-bit truth value: 0 is false, any other value true; the game stores -1 for true.
using Flag = std::int32_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag ToFlag(bool value) {
    return value ? kTrue : kFalse;
}

inline constexpr int kGlassColumns = 8;
inline constexpr int kGlassRows = 16;
inline constexpr std::size_t kGlassCells = kGlassColumns * kGlassRows;

// The well, column by column: cell (c, r) is Glass[c * 16 + r]; 0 empty, 1 to 7 a colour.
using GlassCells = std::array<std::uint8_t, kGlassCells>;

constexpr std::size_t GlassIndex(int column, int row) {
    return static_cast<std::size_t>(column * kGlassRows + row);
}

// Whether `form` placed at (x, y) fits the well: inside its walls and floor and on empty cells;
// cells above the well are not tested.
bool FormFits(const GlassCells& glass, const FigForm& form, std::int32_t x, std::int32_t y);

struct GameState {
    GlassCells Glass{};

    // The falling figure and the next one.
    std::uint8_t FigNo = 0;
    std::int8_t FigTurn = 0;
    FigForm FigCells = FigureTable[0][0];
    std::int32_t FigX = 0;
    std::int32_t FigY = 0;
    std::int32_t FigColor = 0;
    std::uint8_t NextFigNo = 0;
    std::uint8_t NextColor = 0;

    // Counters and flags of the running game.
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t Level = 0;
    std::int32_t LevelLines = 0;
    Flag SuperMode = kFalse;
    std::int32_t NextHidden = 0; // 0 or 1, a factor in the scores
    Flag Dropping = kFalse;
    Flag LandNow = kFalse;

    // The life of a game.
    Flag InGame = kFalse;
    Flag Paused = kFalse;
    Flag DeactPaused = kFalse;
    Flag GameLoaded = kFalse;
    std::int32_t LoadedInterval = 0;

    // Sound: SoundOK is decided once when the players are opened.
    Flag SoundOK = kFalse;
    Flag EffectsOn = kTrue;
    Flag MusicOn = kTrue;

    // Letters A to Y typed since the last other key.
    std::string KeyBuffer;

    // Geometry of the well in the field box.
    std::uint8_t CellSize = 18;
    std::int32_t FieldOriginX = 0;
    std::int32_t FieldOriginY = 1;
};

} // namespace brikko
