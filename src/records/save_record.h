#pragma once
// The slot files brikko1.sav to brikko5.sav: one 208-byte SaveRecord each holding a running
// game. Bytes after the record are never read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brikko {

inline constexpr std::size_t kSaveRecordSize = 208;
inline constexpr std::size_t kSaveNameCapacity = 18;
inline constexpr int kSlotCount = 5;
inline constexpr std::size_t kGlassSize = 128;

// "brikko<n>.sav".
std::string slotFileName(int slot);

// The six new-game options, in the order the record keeps them.
struct SavedOptions {
    bool cbNext = false;     // "Show next figure"
    bool cbColors = false;   // "Colors"
    bool cbRndColor = false; // "Random color"
    bool cbSuper = false;    // "SUPER LEVEL"
    bool cbRules = false;    // "Classic rules"
    bool cbDownKey = false;  // "Drop while keypressed"

    bool operator==(const SavedOptions&) const = default;
};

// The game state a slot holds, as the engine hands it over and takes it back.
struct SavedGame {
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t Level = 0;
    std::int32_t LevelLines = 0;
    std::array<std::uint8_t, kGlassSize> Glass{}; // without the falling figure
    SavedOptions options;
    std::uint8_t NextFigNo = 0;
    std::uint8_t FigNo = 0;
    std::int8_t FigTurn = 0;
    std::int32_t FigX = 0;
    // Captured: the figure's row. The slot stores it minus one, and a loaded game carries that
    // stored row, from which the resuming tick moves the figure back down to where it stood.
    std::int32_t FigY = 0;
    // Captured: tBrikko's interval in milliseconds; loaded: the value for LoadedInterval.
    std::int32_t Interval = 0;

    bool operator==(const SavedGame&) const = default;
};

struct SaveRecord {
    std::string name; // Windows-1252 bytes, at most 18
    SavedGame game;   // game.FigY as stored
    std::int32_t marker = 1998;

    bool operator==(const SaveRecord&) const = default;
};

// The record from its first 208 bytes; a name length above 18 reads as 18, a non-zero flag as on.
SaveRecord decodeSaveRecord(std::span<const std::uint8_t> bytes);
// 208 bytes; the name cut to 18, option flags written as -1 or 0, filler bytes zero.
std::vector<std::uint8_t> encodeSaveRecord(const SaveRecord& record);

// Whether the values the game indexes with are in range: both figure numbers 0 to 6, a turn the
// figure has (the square keeps any turn count, since turning it never resets the count), every
// cell 0 to 7 and an interval from 1 ms to 10 s. Whether the figure fits is the engine's test.
bool savedGameInRange(const SavedGame& game);

} // namespace brikko
