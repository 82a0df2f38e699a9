#pragma once
// brikko.bri, the settings: one 532-byte record of the window's settings, with the window
// position, the two sound switches and the boss option.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "window/window_settings.h"

namespace brikko {

inline constexpr char kSettingsFileName[] = "brikko.bri";
inline constexpr std::size_t kSettingsRecordSize = 532;
inline constexpr std::size_t kBossTextCapacity = 255;

// The record from its first 532 bytes; truth values are on when non-zero.
WindowSettings decodeSettings(std::span<const std::uint8_t> bytes);
// 532 bytes; the texts cut to 255 bytes, truth values stored as -1 or 0, unused bytes zero.
std::vector<std::uint8_t> encodeSettings(const WindowSettings& settings);

// What reading the settings file found.
struct SettingsFileContents {
    // The settings from the file's first 532 bytes; nothing when the file is missing, shorter
    // than one record or cannot be read: the caller then centres the window and keeps the
    // defaults.
    std::optional<WindowSettings> record;
    // Something is there under the name that could not be read (no permission, not a regular
    // file). It is not ours to replace.
    bool unreadable = false;
};

SettingsFileContents loadSettingsFile(const std::string& path = kSettingsFileName);

// The record of loadSettingsFile alone.
std::optional<WindowSettings> readSettingsFile(const std::string& path = kSettingsFileName);

// Replaces the file with one record. Raises IoError when it cannot be written.
void writeSettingsFile(const WindowSettings& settings, const std::string& path = kSettingsFileName);

} // namespace brikko
