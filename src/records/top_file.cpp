/*
 * Converts the record table between its 360-byte file form and TopTable. Reading takes the file's
 * head and decodes it record by record; writing encodes the whole table in memory before the file
 * is touched. Neither direction checks the marker: hasFileMarker is a separate test for the caller
 * to make.
 */
#include "records/top_file.h"

#include "platform/binary_file.h"
#include "platform/le_bytes.h"

namespace brikko {

namespace {
// The name takes a length byte and 20 characters, bytes 0 to 20; bytes 21 to 23 are filler, and
// three 4-byte numbers from 24 on end the record at 36.
constexpr std::size_t kScoreOffset = 24;
constexpr std::size_t kLinesOffset = 28;
constexpr std::size_t kLevelOffset = 32;
} // namespace

TopRecord decodeTopRecord(std::span<const std::uint8_t> bytes) {
    TopRecord record;
    record.name = getShortString(bytes, 0, kTopNameCapacity);
    record.score = getI32(bytes, kScoreOffset);
    record.lines = getI32(bytes, kLinesOffset);
    record.level = getI32(bytes, kLevelOffset);
    return record;
}

void encodeTopRecord(const TopRecord& record, std::span<std::uint8_t> bytes) {
    putShortString(bytes, 0, kTopNameCapacity, record.name);
    // Clears bytes 21 to 23, which no field covers, so nothing left in the caller's buffer reaches
    // the file.
    for (std::size_t i = 1 + kTopNameCapacity; i < kScoreOffset; ++i) bytes[i] = 0;
    putI32(bytes, kScoreOffset, record.score);
    putI32(bytes, kLinesOffset, record.lines);
    putI32(bytes, kLevelOffset, record.level);
}

TopTable decodeTopTable(std::span<const std::uint8_t> bytes) {
    TopTable table;
    for (std::size_t place = 0; place < kTopPlaces; ++place)
        table[place] = decodeTopRecord(bytes.subspan(place * kTopRecordSize, kTopRecordSize));
    return table;
}

std::vector<std::uint8_t> encodeTopTable(const TopTable& table) {
    std::vector<std::uint8_t> bytes(kTopFileSize);
    std::span<std::uint8_t> all(bytes);
    for (std::size_t place = 0; place < kTopPlaces; ++place)
        encodeTopRecord(table[place], all.subspan(place * kTopRecordSize, kTopRecordSize));
    return bytes;
}

bool hasFileMarker(const TopTable& table) {
    return table[0].level == kFileMarker;
}

// Score 0 lets any positive result take the place, while a result of 0 does not, as resultPlace
// wants a strictly lower score.
TopRecord emptyPlace() {
    return TopRecord{kEmptyPlaceName, 0, 0, 0};
}

TopTable emptyTopTable() {
    TopTable table;
    table.fill(emptyPlace());
    table[0].level = kFileMarker;
    return table;
}

TopTable readTopFile(const std::string& path) {
    return decodeTopTable(readFileHead(path, kTopFileSize));
}

void writeTopFile(const TopTable& table, const std::string& path) {
    writeFileAtomically(path, encodeTopTable(table));
}

} // namespace brikko
