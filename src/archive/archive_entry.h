#pragma once
// One 24-byte directory record of brikko.dat: a 15-character name, the size of the entry's data
// and its offset from the start of the data area. A record of size 0 ends the directory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace brikko {

inline constexpr std::size_t kArchiveEntryBytes = 24;
inline constexpr std::size_t kEntryNameCapacity = 15;

// The name the first record must carry, compared after UpReg.
inline constexpr const char* kFirstEntryName = "main.bmp";

struct ArchiveEntry {
    std::string EntryName;
    std::int32_t EntrySize = 0;
    std::int32_t EntryOffset = 0;
};

// A length byte above 15 is read as 15, so a damaged record never reads past its name field.
ArchiveEntry readArchiveEntry(std::span<const std::uint8_t, kArchiveEntryBytes> bytes);

// The name is cut to 15 bytes; unused name bytes are zero.
std::array<std::uint8_t, kArchiveEntryBytes> writeArchiveEntry(const ArchiveEntry& entry);

} // namespace brikko
