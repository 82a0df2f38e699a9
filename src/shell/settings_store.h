#pragma once
// The game window's settings kept in brikko.bri of the current directory.

#include "window/window_settings.h"

namespace brikko {

class SettingsFileStore final : public SettingsStore {
public:
    std::optional<WindowSettings> Read() override;
    void Write(const WindowSettings& settings) override;
};

} // namespace brikko
