#include "records/save_record.h"

#include "platform/le_bytes.h"

namespace brikko {

namespace {
constexpr std::size_t kScore = 20, kLines = 24, kLevel = 28, kGlass = 32, kMarker = 160;
constexpr std::size_t kFlags = 164; // six flags of four bytes
constexpr std::size_t kNextFigNo = 188, kFigNo = 189, kFigTurn = 190;
constexpr std::size_t kFigX = 192, kFigY = 196, kInterval = 200, kLevelLines = 204;

std::array<bool*, 6> flags(SavedOptions& o) {
    return {&o.cbNext, &o.cbColors, &o.cbRndColor, &o.cbSuper, &o.cbRules, &o.cbDownKey};
}
} // namespace

std::string slotFileName(int slot) {
    return "brikko" + std::to_string(slot) + ".sav";
}

SaveRecord decodeSaveRecord(std::span<const std::uint8_t> bytes) {
    SaveRecord record;
    SavedGame& g = record.game;
    record.name = getShortString(bytes, 0, kSaveNameCapacity);
    g.Score = getI32(bytes, kScore);
    g.Lines = getI32(bytes, kLines);
    g.Level = getI32(bytes, kLevel);
    for (std::size_t i = 0; i < kGlassSize; ++i) g.Glass[i] = bytes[kGlass + i];
    record.marker = getI32(bytes, kMarker);
    const auto options = flags(g.options);
    for (std::size_t i = 0; i < options.size(); ++i)
        *options[i] = getI32(bytes, kFlags + 4 * i) != 0;
    g.NextFigNo = bytes[kNextFigNo];
    g.FigNo = bytes[kFigNo];
    g.FigTurn = static_cast<std::int8_t>(bytes[kFigTurn]);
    g.FigX = getI32(bytes, kFigX);
    g.FigY = getI32(bytes, kFigY);
    g.Interval = getI32(bytes, kInterval);
    g.LevelLines = getI32(bytes, kLevelLines);
    return record;
}

std::vector<std::uint8_t> encodeSaveRecord(const SaveRecord& record) {
    std::vector<std::uint8_t> bytes(kSaveRecordSize, 0);
    std::span<std::uint8_t> out(bytes);
    SavedGame g = record.game;
    putShortString(out, 0, kSaveNameCapacity, record.name);
    putI32(out, kScore, g.Score);
    putI32(out, kLines, g.Lines);
    putI32(out, kLevel, g.Level);
    for (std::size_t i = 0; i < kGlassSize; ++i) out[kGlass + i] = g.Glass[i];
    putI32(out, kMarker, record.marker);
    const auto options = flags(g.options);
    for (std::size_t i = 0; i < options.size(); ++i)
        putI32(out, kFlags + 4 * i, storedFlag(*options[i]));
    out[kNextFigNo] = g.NextFigNo;
    out[kFigNo] = g.FigNo;
    out[kFigTurn] = static_cast<std::uint8_t>(g.FigTurn);
    putI32(out, kFigX, g.FigX);
    putI32(out, kFigY, g.FigY);
    putI32(out, kInterval, g.Interval);
    putI32(out, kLevelLines, g.LevelLines);
    return bytes;
}

bool savedGameInRange(const SavedGame& game) {
    constexpr int kFigures = 7;
    constexpr int kTurns[kFigures] = {1, 2, 2, 2, 4, 4, 4};
    if (game.FigNo >= kFigures || game.NextFigNo >= kFigures) return false;
    if (game.FigNo != 0 && (game.FigTurn < 0 || game.FigTurn >= kTurns[game.FigNo])) return false;
    for (std::uint8_t cell : game.Glass)
        if (cell > 7) return false;
    return game.Interval >= 1 && game.Interval <= 10000;
}

} // namespace brikko
