#include "platform/qt/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace brikko {

Q_LOGGING_CATEGORY(lcPreferences, "brikko.preferences", QtWarningMsg)

namespace {

QString keyName(const PreferenceKey& key) {
    return QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
}

std::size_t indexOf(Preference which) {
    return static_cast<std::size_t>(which);
}

// "true" and "false" as QSettings writes them, and 1 and 0 as a person might.
std::optional<bool> flagOf(const QVariant& value) {
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    return std::nullopt;
}

} // namespace

Preferences::Preferences(QString fileName) : fileName_(std::move(fileName)) {
    for (const PreferenceKey& key : kPreferenceKeys) flags_[indexOf(key.which)] = key.defaultValue;
}

QString Preferences::defaultFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brikko/preferences.ini");
}

Preferences::LoadResult Preferences::load() {
    const QFileInfo info(fileName_);
    if (!info.exists()) return LoadResult::Missing;
    if (!info.isFile() || !info.isReadable()) {
        qCWarning(lcPreferences, "%s cannot be read; the defaults are used",
                  qUtf8Printable(fileName_));
        keepFile_ = true;
        return LoadResult::Damaged;
    }
    const QSettings file(fileName_, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(lcPreferences, "%s is not a preferences file; the defaults are used",
                  qUtf8Printable(fileName_));
        keepFile_ = true;
        return LoadResult::Damaged;
    }
    for (const PreferenceKey& key : kPreferenceKeys) {
        const QVariant value = file.value(keyName(key));
        if (!value.isValid()) continue;
        if (const std::optional<bool> flag = flagOf(value)) {
            flags_[indexOf(key.which)] = *flag;
        } else {
            qCWarning(lcPreferences, "%s: %s is neither true nor false; it stays %s",
                      qUtf8Printable(fileName_), qUtf8Printable(keyName(key)),
                      key.defaultValue ? "true" : "false");
        }
    }
    return LoadResult::Read;
}

bool Preferences::flag(Preference which) const {
    return flags_[indexOf(which)];
}

Preferences::SaveResult Preferences::setFlag(Preference which, bool value) {
    bool& flag = flags_[indexOf(which)];
    if (flag == value) return SaveResult::Unchanged;
    flag = value;
    if (keepFile_) {
        qCWarning(lcPreferences, "%s is left as it was found; the change holds for this run",
                  qUtf8Printable(fileName_));
        return SaveResult::NotSaved;
    }
    if (!QDir().mkpath(QFileInfo(fileName_).path())) {
        qCWarning(lcPreferences, "the folder of %s cannot be made; the change holds for this run",
                  qUtf8Printable(fileName_));
        return SaveResult::NotSaved;
    }
    QSettings file(fileName_, QSettings::IniFormat);
    file.setValue(keyName(kPreferenceKeys[indexOf(which)]), value);
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(lcPreferences, "%s cannot be written; the change holds for this run",
                  qUtf8Printable(fileName_));
        return SaveResult::NotSaved;
    }
    return SaveResult::Saved;
}

} // namespace brikko
