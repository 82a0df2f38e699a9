/*
 * Holds the player's choices in memory and mirrors them in an INI file. The constructor sets the
 * defaults, load() replaces them with the valid values it finds, and the setters change memory
 * first and the file afterwards, so a failed write still leaves the change in effect. Keys outside
 * kPreferenceKeys are kept apart as rows for other modules. Both setters pass through writable()
 * before opening the file and written() after changing it; a file found damaged by load() makes
 * writable() refuse from then on.
 */
#include "platform/qt/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

#include "platform/qt/zoom.h"

namespace brikko {

Q_LOGGING_CATEGORY(lcPreferences, "brikko.preferences", QtWarningMsg)

namespace {

QString keyName(const PreferenceKey& key) {
    return QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
}

// The enum's value serves as the index into both values_ and kPreferenceKeys, so the table must
// keep the enum's order.
std::size_t indexOf(Preference which) {
    return static_cast<std::size_t>(which);
}

// "true" and "false" as QSettings writes them, and 1 and 0 as a person might.
std::optional<bool> flagOf(const QVariant& value) {
    // Spaces around the word and its case do not matter: " TRUE " is on, while "yes" is neither
    // and gives nothing.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    return std::nullopt;
}

std::optional<int> zoomOf(const QVariant& value) {
    bool ok = false;
    // The whole text must be a number: "150" passes, but "150%" fails the conversion and gives
    // nothing.
    const int percent = value.toString().trimmed().toInt(&ok);
    if (ok && isZoomPercent(percent)) return percent;
    return std::nullopt;
}

bool canTake(const PreferenceKey& key, int value) {
    if (key.kind == PreferenceKind::ZoomPercent) return isZoomPercent(value);
    return value == 0 || value == 1;
}

} // namespace

Preferences::Preferences(QString fileName) : fileName_(std::move(fileName)) {
    for (const PreferenceKey& key : kPreferenceKeys) values_[indexOf(key.which)] = key.defaultValue;
}

QString Preferences::defaultFileName() {
    // The generic location has no organisation or application name in it, so the path does not
    // depend on what the program sets for those.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brikko/preferences.ini");
}

Preferences::LoadResult Preferences::load() {
    const QFileInfo info(fileName_);
    // keepFile_ stays false here, so the first change may create the file.
    if (!info.exists()) return LoadResult::Missing;
    if (!info.isFile() || !info.isReadable()) {
        qCWarning(lcPreferences, "%s cannot be read; the defaults are used",
                  qUtf8Printable(fileName_));
        // Makes writable() refuse later changes, so that a file which could not be understood is
        // not overwritten with defaults.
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
    for (const QString& name : file.allKeys()) {
        bool ownKey = false;
        for (const PreferenceKey& key : kPreferenceKeys) ownKey = ownKey || keyName(key) == name;
        // A single text becomes a list of one, so rows have the same form however many texts they
        // hold.
        if (!ownKey) rows_[name] = file.value(name).toStringList();
    }
    for (const PreferenceKey& key : kPreferenceKeys) {
        const QVariant value = file.value(keyName(key));
        // A key absent from the file keeps its default without a warning; only a value that cannot
        // be used is logged.
        if (!value.isValid()) continue;
        if (key.kind == PreferenceKind::ZoomPercent) {
            if (const std::optional<int> percent = zoomOf(value)) {
                values_[indexOf(key.which)] = *percent;
            } else {
                qCWarning(
                    lcPreferences, "%s: %s is not a zoom of 100, 150, 200 or 300; it stays %d",
                    qUtf8Printable(fileName_), qUtf8Printable(keyName(key)), key.defaultValue);
            }
        } else if (const std::optional<bool> flag = flagOf(value)) {
            values_[indexOf(key.which)] = *flag ? 1 : 0;
        } else {
            qCWarning(lcPreferences, "%s: %s is neither true nor false; it stays %s",
                      qUtf8Printable(fileName_), qUtf8Printable(keyName(key)),
                      key.defaultValue ? "true" : "false");
        }
    }
    return LoadResult::Read;
}

bool Preferences::flag(Preference which) const {
    return values_[indexOf(which)] != 0;
}

int Preferences::value(Preference which) const {
    return values_[indexOf(which)];
}

Preferences::SaveResult Preferences::setFlag(Preference which, bool value) {
    return setValue(which, value ? 1 : 0);
}

Preferences::SaveResult Preferences::setValue(Preference which, int value) {
    const PreferenceKey& key = kPreferenceKeys[indexOf(which)];
    // Checked before anything changes, so a refused value touches neither memory nor the file. A
    // zoom must be one of the known levels, a switch 0 or 1.
    if (!canTake(key, value)) {
        qCWarning(lcPreferences, "%s cannot be %d; it stays %d", qUtf8Printable(keyName(key)),
                  value, values_[indexOf(which)]);
        return SaveResult::NotSaved;
    }
    int& held = values_[indexOf(which)];
    if (held == value) return SaveResult::Unchanged;
    held = value;
    if (!writable()) return SaveResult::NotSaved;
    QSettings file(fileName_, QSettings::IniFormat);
    // A switch is stored as a bool so that the file reads true or false, not 1 or 0; flagOf
    // accepts both.
    if (key.kind == PreferenceKind::Flag)
        file.setValue(keyName(key), value != 0);
    else
        file.setValue(keyName(key), value);
    return written(file);
}

std::optional<QStringList> Preferences::row(const QString& name) const {
    const auto found = rows_.find(name);
    if (found == rows_.end()) return std::nullopt;
    return found->second;
}

Preferences::SaveResult Preferences::setRows(const std::vector<Row>& rows) {
    bool changed = false;
    for (const auto& [name, value] : rows) {
        // Two missing values compare equal, so taking out a row that is not there does not count
        // as a change.
        if (row(name) == value) continue;
        changed = true;
        if (value)
            rows_[name] = *value;
        else
            rows_.erase(name);
    }
    if (!changed) return SaveResult::Unchanged;
    if (!writable()) return SaveResult::NotSaved;
    QSettings file(fileName_, QSettings::IniFormat);
    // Once one row differs, all the rows given are written, including those that were equal.
    for (const auto& [name, value] : rows) {
        if (!value)
            file.remove(name);
        else if (value->size() == 1)
            file.setValue(name, value->front());
        else
            file.setValue(name, *value);
    }
    return written(file);
}

Preferences::SaveResult Preferences::written(QSettings& file) const {
    // QSettings may put off writing, and status() would not yet show a failure. Syncing now makes
    // the result tell what happened on disk.
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(lcPreferences, "%s cannot be written; the change holds for this run",
                  qUtf8Printable(fileName_));
        return SaveResult::NotSaved;
    }
    return SaveResult::Saved;
}

bool Preferences::writable() const {
    if (keepFile_) {
        qCWarning(lcPreferences, "%s is left as it was found; the change holds for this run",
                  qUtf8Printable(fileName_));
        return false;
    }
    // mkpath also succeeds when the folder is already there, so this stops only a folder that
    // cannot be made.
    if (!QDir().mkpath(QFileInfo(fileName_).path())) {
        qCWarning(lcPreferences, "the folder of %s cannot be made; the change holds for this run",
                  qUtf8Printable(fileName_));
        return false;
    }
    return true;
}

} // namespace brikko
