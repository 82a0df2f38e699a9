#pragma once
// brikko.bri, the settings: one 532-byte SettingsRecord with the window position, the two sound
// switches and the boss option.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brikko {

inline constexpr char kSettingsFileName[] = "brikko.bri";
inline constexpr std::size_t kSettingsRecordSize = 532;
inline constexpr std::size_t kBossTextCapacity = 255;

struct SettingsRecord {
    std::int32_t WindowTop = 0;
    std::int32_t WindowLeft = 0;
    bool EffectsOn = true;
    bool MusicOn = true;
    std::string BossTitle = "MS Word - for example..."; // Windows-1252 bytes, at most 255
    std::string BossIcon = "Not assigned. MSWORD.ICO - for example...";
    bool BossEnabled = false;

    bool operator==(const SettingsRecord&) const = default;
};

// The record from its first 532 bytes; truth values are on when non-zero.
SettingsRecord decodeSettings(std::span<const std::uint8_t> bytes);
// 532 bytes; the texts cut to 255 bytes, truth values stored as -1 or 0, unused bytes zero.
std::vector<std::uint8_t> encodeSettings(const SettingsRecord& settings);

// What reading the settings file found.
struct SettingsFileContents {
    // The settings from the file's first 532 bytes; nothing when the file is missing, shorter
    // than one record or cannot be read: the caller then centres the window and keeps the
    // defaults.
    std::optional<SettingsRecord> record;
    // Something is there under the name that could not be read (no permission, not a regular
    // file). It is not ours to replace.
    bool unreadable = false;
};

SettingsFileContents loadSettingsFile(const std::string& path = kSettingsFileName);

// The record of loadSettingsFile alone.
std::optional<SettingsRecord> readSettingsFile(const std::string& path = kSettingsFileName);

// Replaces the file with one record. Raises IoError when it cannot be written.
void writeSettingsFile(const SettingsRecord& settings, const std::string& path = kSettingsFileName);

} // namespace brikko
