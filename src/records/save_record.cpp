/*
 * Converts a saved game to and from the fixed byte layout of a slot file. Both directions use the
 * same offsets, so a change to one has to be made in the other, and moving a field makes existing
 * files read wrongly. Decoding copies values as they stand and judges neither the marker nor the
 * ranges; LoadSave asks the game about the state before restoring it.
 */
#include "records/save_record.h"

#include "platform/le_bytes.h"

namespace brikko {

namespace {
// Offsets in bytes from the start of the record; the name lies in front of kScore.
constexpr std::size_t kScore = 20, kLines = 24, kLevel = 28, kGlass = 32, kMarker = 160;
// Six flags take 24 bytes, from 164 up to 188, where kNextFigNo begins.
constexpr std::size_t kFlags = 164; // six flags of four bytes, in the order of kFlagOrder
constexpr std::size_t kNextFigNo = 188, kFigNo = 189, kFigTurn = 190;
constexpr std::size_t kFigX = 192, kFigY = 196, kInterval = 200, kLevelLines = 204;

// The options in the order the slot keeps their flags.
constexpr std::array<Option, kOptionCount> kFlagOrder{Option::cbNext,     Option::cbColors,
                                                      Option::cbRndColor, Option::cbSuper,
                                                      Option::cbRules,    Option::cbDownKey};
} // namespace

// A bare name such as "brikko3.sav", so the slots lie in the current directory.
std::string slotFileName(int slot) {
    return "brikko" + std::to_string(slot) + ".sav";
}

// The span must hold a whole record: the single bytes are indexed without a check, and the last
// number ends at byte 208.
SaveRecord decodeSaveRecord(std::span<const std::uint8_t> bytes) {
    SaveRecord record;
    SavedGame& g = record.game;
    record.name = getShortString(bytes, 0, kSaveNameCapacity);
    g.Score = getI32(bytes, kScore);
    g.Lines = getI32(bytes, kLines);
    g.Level = getI32(bytes, kLevel);
    for (std::size_t i = 0; i < kGlassSize; ++i) g.Glass[i] = bytes[kGlass + i];
    record.marker = getI32(bytes, kMarker);
    // Any value but zero means on. cbSuper, at index 3, is read from 164 + 12 = 176.
    for (std::size_t i = 0; i < kFlagOrder.size(); ++i)
        g.options[kFlagOrder[i]] = getI32(bytes, kFlags + 4 * i) != 0;
    g.NextFigNo = bytes[kNextFigNo];
    g.FigNo = bytes[kFigNo];
    // Read as signed, so a stored 0xFF becomes -1.
    g.FigTurn = static_cast<std::int8_t>(bytes[kFigTurn]);
    g.FigX = getI32(bytes, kFigX);
    g.FigY = getI32(bytes, kFigY);
    g.Interval = getI32(bytes, kInterval);
    g.LevelLines = getI32(bytes, kLevelLines);
    return record;
}

std::vector<std::uint8_t> encodeSaveRecord(const SaveRecord& record) {
    // Zero-filled, so bytes no field covers, such as 191 after kFigTurn, are the same in every
    // file.
    std::vector<std::uint8_t> bytes(kSaveRecordSize, 0);
    std::span<std::uint8_t> out(bytes);
    const SavedGame& g = record.game;
    putShortString(out, 0, kSaveNameCapacity, record.name);
    putI32(out, kScore, g.Score);
    putI32(out, kLines, g.Lines);
    putI32(out, kLevel, g.Level);
    for (std::size_t i = 0; i < kGlassSize; ++i) out[kGlass + i] = g.Glass[i];
    putI32(out, kMarker, record.marker);
    for (std::size_t i = 0; i < kFlagOrder.size(); ++i)
        putI32(out, kFlags + 4 * i, storedFlag(g.options[kFlagOrder[i]]));
    out[kNextFigNo] = g.NextFigNo;
    out[kFigNo] = g.FigNo;
    out[kFigTurn] = static_cast<std::uint8_t>(g.FigTurn);
    putI32(out, kFigX, g.FigX);
    putI32(out, kFigY, g.FigY);
    putI32(out, kInterval, g.Interval);
    putI32(out, kLevelLines, g.LevelLines);
    return bytes;
}

} // namespace brikko
