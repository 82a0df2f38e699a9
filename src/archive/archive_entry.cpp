/*
 * Converts a directory record between its bytes and ArchiveEntry, with one layout both ways:
 * length byte and name from 0, size at 16, offset at 20.
 */
#include "archive/archive_entry.h"

#include "platform/le_bytes.h"

namespace brikko {

ArchiveEntry readArchiveEntry(std::span<const std::uint8_t, kArchiveEntryBytes> bytes) {
    ArchiveEntry entry;
    entry.EntryName = getShortString(bytes, 0, kEntryNameCapacity);
    // Signed and unchecked here; ExpandFile refuses a negative size or offset.
    entry.EntrySize = getI32(bytes, 16);
    entry.EntryOffset = getI32(bytes, 20);
    return entry;
}

std::array<std::uint8_t, kArchiveEntryBytes> writeArchiveEntry(const ArchiveEntry& entry) {
    std::array<std::uint8_t, kArchiveEntryBytes> bytes{};
    putShortString(bytes, 0, kEntryNameCapacity, entry.EntryName);
    putI32(bytes, 16, entry.EntrySize);
    putI32(bytes, 20, entry.EntryOffset);
    return bytes;
}

} // namespace brikko
