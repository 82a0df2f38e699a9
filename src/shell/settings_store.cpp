#include "shell/settings_store.h"

#include "shell/settings_file.h"

namespace brikko {

std::optional<WindowSettings> SettingsFileStore::read() {
    const SettingsFileContents contents = loadSettingsFile();
    keepFile_ = contents.unreadable;
    const std::optional<SettingsRecord>& record = contents.record;
    if (!record) return std::nullopt;
    WindowSettings settings;
    settings.WindowTop = record->WindowTop;
    settings.WindowLeft = record->WindowLeft;
    settings.EffectsOn = record->EffectsOn;
    settings.MusicOn = record->MusicOn;
    settings.BossTitle = record->BossTitle;
    settings.BossIcon = record->BossIcon;
    settings.BossEnabled = record->BossEnabled;
    return settings;
}

void SettingsFileStore::write(const WindowSettings& settings) {
    if (keepFile_) return;
    SettingsRecord record;
    record.WindowTop = settings.WindowTop;
    record.WindowLeft = settings.WindowLeft;
    record.EffectsOn = settings.EffectsOn;
    record.MusicOn = settings.MusicOn;
    record.BossTitle = settings.BossTitle;
    record.BossIcon = settings.BossIcon;
    record.BossEnabled = settings.BossEnabled;
    writeSettingsFile(record);
}

} // namespace brikko
