/*
 * Each read records whether the file must be kept, so write spares an unreadable file only after a
 * read.
 */
#include "shell/settings_store.h"

#include "shell/settings_file.h"

#include <utility>

namespace brikko {

std::optional<WindowSettings> SettingsFileStore::read() {
    SettingsFileContents contents = loadSettingsFile();
    keepFile_ = contents.unreadable;
    return std::move(contents.record);
}

void SettingsFileStore::write(const WindowSettings& settings) {
    if (keepFile_) return;
    writeSettingsFile(settings);
}

} // namespace brikko
