#pragma once
// The slot files brikko1.sav to brikko5.sav: one 208-byte SaveRecord each holding a running
// game. Bytes after the record are never read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/saved_game.h"

namespace brikko {

inline constexpr std::size_t kSaveRecordSize = 208;
inline constexpr std::size_t kSaveNameCapacity = 18;
inline constexpr int kSlotCount = 5;
inline constexpr std::size_t kGlassSize = kGlassCells;

// "brikko<n>.sav".
std::string slotFileName(int slot);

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

} // namespace brikko
