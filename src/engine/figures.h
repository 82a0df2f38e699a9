#pragma once
// The seven figures: their forms for every turn, their colours and the size of their base form.

#include <array>
#include <cstdint>

namespace brikko {

// One cell of a form, as an offset from the figure's origin: dx columns right, dy rows down.
struct FigCell {
    std::int8_t dx;
    std::int8_t dy;
    friend constexpr bool operator==(FigCell, FigCell) = default;
};

using FigForm = std::array<FigCell, 4>;

struct FigSize {
    std::uint8_t width;
    std::uint8_t height;
};

inline constexpr int kFigureCount = 7;
inline constexpr int kMaxTurns = 4;

// Forms of each figure by turn number; a figure uses only its first FigureTurns[figure] turns,
// the remaining rows of the table repeat the base form.
inline constexpr std::array<std::array<FigForm, kMaxTurns>, kFigureCount> FigureTable{{
    // 0: square
    {{{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}}},
    // 1: bar
    {{{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{{1, -2}, {1, -1}, {1, 0}, {1, 1}}},
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}}},
    // 2: S
    {{{{{1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {{{0, -1}, {0, 0}, {1, 0}, {1, 1}}},
      {{{1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {{{1, 0}, {2, 0}, {0, 1}, {1, 1}}}}},
    // 3: Z
    {{{{{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {{{1, -1}, {1, 0}, {0, 0}, {0, 1}}},
      {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}}},
    // 4: T
    {{{{{1, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {0, 1}, {1, 2}}},
      {{{0, 1}, {1, 1}, {2, 1}, {1, 2}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 1}}}}},
    // 5: L
    {{{{{2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
      {{{0, 1}, {0, 2}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 2}}}}},
    // 6: J
    {{{{{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {{{1, 0}, {1, 1}, {1, 2}, {0, 2}}},
      {{{0, 1}, {1, 1}, {2, 1}, {2, 2}}},
      {{{1, 0}, {1, 1}, {1, 2}, {2, 0}}}}},
}};

// How many forms each figure has.
inline constexpr std::array<std::uint8_t, kFigureCount> FigureTurns{1, 2, 2, 2, 4, 4, 4};

// Colour index of each figure with "Colors" on and "Random color" off.
inline constexpr std::array<std::uint8_t, kFigureCount> FigureColors{3, 7, 6, 2, 1, 5, 4};

// Width and height of each figure's base form, in cells.
inline constexpr std::array<FigSize, kFigureCount> FigureSize{
    {{2, 2}, {4, 1}, {3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}}};

} // namespace brikko
