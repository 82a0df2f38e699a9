#pragma once
// What the game window keeps between runs, and where it keeps it. The window reads the store
// once when it is created and writes it once when it closes; the settings file holds this record.

#include <cstdint>
#include <optional>
#include <string>

namespace brikko {

struct WindowSettings {
    std::int32_t WindowTop = 0;
    std::int32_t WindowLeft = 0;
    bool EffectsOn = true;
    bool MusicOn = true;
    // Windows-1252 bytes, at most 255 of them.
    std::string BossTitle = "MS Word - for example...";
    std::string BossIcon = "Not assigned. MSWORD.ICO - for example...";
    bool BossEnabled = false;

    bool operator==(const WindowSettings&) const = default;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored settings, or nothing when there are none (the window is then centred).
    virtual std::optional<WindowSettings> read() = 0;
    // Raises IoError when the settings cannot be written.
    virtual void write(const WindowSettings& settings) = 0;
};

} // namespace brikko
