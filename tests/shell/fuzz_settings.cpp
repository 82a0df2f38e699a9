// Reads arbitrary bytes as brikko.bri. Reading must never fail, and what it reads must be written
// back as exactly one record that reads the same.

#include "shell/settings_file.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(brikko::kSettingsFileName, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();

    const auto settings = brikko::readSettingsFile();
    if (settings.has_value() != (size >= brikko::kSettingsRecordSize)) std::abort();
    if (!settings) return 0;
    if (settings->BossTitle.size() > 255 || settings->BossIcon.size() > 255) std::abort();
    brikko::writeSettingsFile(*settings);
    if (brikko::readSettingsFile() != settings) std::abort();
    if (brikko::encodeSettings(*settings).size() != brikko::kSettingsRecordSize) std::abort();
    return 0;
}
