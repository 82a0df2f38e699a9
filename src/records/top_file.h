#pragma once
// brikko.top, the record table: ten 36-byte TopRecords, place 1 first. Record 1's level field
// holds the marker 1998 that makes the file one of ours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brikko {

inline constexpr char kTopFileName[] = "brikko.top";
inline constexpr char kEmptyPlaceName[] = "<empty>";
inline constexpr std::int32_t kFileMarker = 1998;
inline constexpr std::size_t kTopRecordSize = 36;
inline constexpr std::size_t kTopNameCapacity = 20;
inline constexpr std::size_t kTopPlaces = 10;
inline constexpr std::size_t kTopFileSize = kTopRecordSize * kTopPlaces;

struct TopRecord {
    std::string name; // Windows-1252 bytes, at most 20
    std::int32_t score = 0;
    std::int32_t lines = 0;
    std::int32_t level = 0; // the marker 1998 in place 1

    bool operator==(const TopRecord&) const = default;
};

using TopTable = std::array<TopRecord, kTopPlaces>;

// One record from its 36 bytes; a name length above 20 reads as 20.
TopRecord decodeTopRecord(std::span<const std::uint8_t> bytes);
// Writes the record into 36 bytes; the name is cut to 20, unused bytes are zero.
void encodeTopRecord(const TopRecord& record, std::span<std::uint8_t> bytes);

// Ten records from the first 360 bytes (at least that many must be given).
TopTable decodeTopTable(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeTopTable(const TopTable& table);

bool hasFileMarker(const TopTable& table);

// An empty place: "<empty>", score, lines and level 0.
TopRecord emptyPlace();
// Ten empty places with the marker in place 1.
TopTable emptyTopTable();

// Reads the first ten records of the file; a shorter file raises "Read beyond end of file", and
// bytes after the tenth record are never read.
TopTable readTopFile(const std::string& path = kTopFileName);
// Replaces the file with exactly ten records.
void writeTopFile(const TopTable& table, const std::string& path = kTopFileName);

} // namespace brikko
