#pragma once
// The game window's settings kept in brikko.bri of the current directory.

#include "window/window_settings.h"

namespace brikko {

class SettingsFileStore final : public SettingsStore {
public:
    std::optional<WindowSettings> read() override;
    void write(const WindowSettings& settings) override;
};

} // namespace brikko
