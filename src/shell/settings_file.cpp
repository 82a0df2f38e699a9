/*
 * Converts window settings to and from one fixed-size record and moves that record to and from
 * disk. Loading decodes only a whole record and otherwise reports whether something unreadable
 * holds the name; saving encodes a full record and replaces the file atomically. Both directions
 * share one set of offsets, so moving a field makes existing files misread.
 */
#include "shell/settings_file.h"

#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/le_bytes.h"

#include <sys/stat.h>

namespace brikko {

namespace {
// Each text takes 256 bytes, one more than kBossTextCapacity: 16 + 256 = 272, 272 + 256 = 528, and
// the last flag's 4 bytes end at 532, kSettingsRecordSize.
constexpr std::size_t kTop = 0, kLeft = 4, kEffects = 8, kMusic = 12;
constexpr std::size_t kTitle = 16, kIcon = 272, kEnabled = 528;
} // namespace

WindowSettings decodeSettings(std::span<const std::uint8_t> bytes) {
    WindowSettings s;
    s.WindowTop = getI32(bytes, kTop);
    s.WindowLeft = getI32(bytes, kLeft);
    s.EffectsOn = getI32(bytes, kEffects) != 0;
    s.MusicOn = getI32(bytes, kMusic) != 0;
    s.BossTitle = getShortString(bytes, kTitle, kBossTextCapacity);
    s.BossIcon = getShortString(bytes, kIcon, kBossTextCapacity);
    s.BossEnabled = getI32(bytes, kEnabled) != 0;
    return s;
}

std::vector<std::uint8_t> encodeSettings(const WindowSettings& s) {
    std::vector<std::uint8_t> bytes(kSettingsRecordSize, 0);
    std::span<std::uint8_t> out(bytes);
    putI32(out, kTop, s.WindowTop);
    putI32(out, kLeft, s.WindowLeft);
    putI32(out, kEffects, storedFlag(s.EffectsOn));
    putI32(out, kMusic, storedFlag(s.MusicOn));
    putShortString(out, kTitle, kBossTextCapacity, s.BossTitle);
    putShortString(out, kIcon, kBossTextCapacity, s.BossIcon);
    putI32(out, kEnabled, storedFlag(s.BossEnabled));
    return bytes;
}

SettingsFileContents loadSettingsFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFileUpTo(path, kSettingsRecordSize);
    } catch (const IoError&) {
        // Even a link that leads nowhere may be the player's (a folder not mounted just now).
        struct stat st {};
        // lstat examines the link itself, where stat would fail on a dangling one. With nothing
        // under the name it fails, unreadable stays false and a later write may create the file.
        return SettingsFileContents{std::nullopt, ::lstat(path.c_str(), &st) == 0};
    }
    // A file cut short is damaged rather than foreign: the next exit repairs it.
    if (bytes.size() < kSettingsRecordSize) return {};
    return SettingsFileContents{decodeSettings(bytes), false};
}

std::optional<WindowSettings> readSettingsFile(const std::string& path) {
    return loadSettingsFile(path).record;
}

void writeSettingsFile(const WindowSettings& settings, const std::string& path) {
    writeFileAtomically(path, encodeSettings(settings));
}

} // namespace brikko
