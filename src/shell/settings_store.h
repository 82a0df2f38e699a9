#pragma once
// The game window's settings kept in brikko.bri of the current directory.

#include "window/window_settings.h"

namespace brikko {

// A settings file that is there but could not be read is left as it is: the run goes on with
// the defaults, and write then keeps the file instead of replacing what it never read.
class SettingsFileStore final : public SettingsStore {
public:
    std::optional<WindowSettings> read() override;
    void write(const WindowSettings& settings) override;

private:
    bool keepFile_ = false;
};

} // namespace brikko
