#pragma once
// The player's own choices that the original game never had (colours, zoom, keys): kept
// in an INI file of their own under $XDG_CONFIG_HOME/brikko/, never in brikko.bri. Until the
// player changes one, nothing is written and every choice has its default.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QSettings;

namespace brikko {

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)

// One row of kPreferenceKeys for each choice.
enum class Preference { SafePalette, CellMarks, Zoom };

// A choice is a switch, or a zoom level in percent (one of kZoomPercents).
enum class PreferenceKind { Flag, ZoomPercent };

struct PreferenceKey {
    Preference which;
    std::string_view name; // the key in the file, "group/key"
    int defaultValue;      // a switch's: 0 off, 1 on
    PreferenceKind kind = PreferenceKind::Flag;
};

// Every choice, in the order of the enum.
inline constexpr std::array<PreferenceKey, 3> kPreferenceKeys{{
    {Preference::SafePalette, "colours/safePalette", false},
    {Preference::CellMarks, "colours/cellMarks", false},
    {Preference::Zoom, "window/zoom", 100, PreferenceKind::ZoomPercent},
}};

class Preferences {
public:
    // Every choice at its default, kept in `fileName` (nothing is read yet).
    explicit Preferences(QString fileName);

    // $XDG_CONFIG_HOME/brikko/preferences.ini, ~/.config/brikko/preferences.ini by default.
    static QString defaultFileName();

    enum class LoadResult {
        Read,    // the file's choices are in; a value of the wrong kind keeps its default
        Missing, // no file: the defaults
        Damaged, // unreadable or not an INI file: the defaults, and the file is left as it is
    };
    // Reads the file; anything but Read and Missing is logged with its reason.
    LoadResult load();

    bool flag(Preference which) const;
    // A choice's value: a switch's 0 or 1, a zoom's percent.
    int value(Preference which) const;

    enum class SaveResult {
        Saved,     // the file holds the new value
        Unchanged, // it was the value already: nothing written
        NotSaved,  // in effect for this run only: the file is damaged or could not be written
    };
    // Sets a choice and writes it to the file; a failure is logged with its reason.
    SaveResult setFlag(Preference which, bool value);
    // The same for any choice; a value the choice cannot take is not set (NotSaved).
    SaveResult setValue(Preference which, int value);

    // The rows of the groups other modules keep in the file (the key map's "keys/..." and
    // "pads/..."), by their "group/key" names: the row as read or last set, one text a line or a
    // list; nothing for a row the file does not hold.
    std::optional<QStringList> row(const QString& name) const;
    // Sets these rows and writes them at once; a row of no value is taken out of the file. A
    // failure is logged with its reason.
    using Row = std::pair<QString, std::optional<QStringList>>;
    SaveResult setRows(const std::vector<Row>& rows);

    const QString& fileName() const { return fileName_; }

private:
    // Opens the file for writing, with its folder; false, logged, when it must or cannot be.
    bool writable() const;
    // Puts `file`'s changes on disk and says whether they are there.
    SaveResult written(QSettings& file) const;

    QString fileName_;
    std::array<int, kPreferenceKeys.size()> values_{};
    std::map<QString, QStringList> rows_; // the other modules' rows, by name
    bool keepFile_ = false;               // damaged when read: not overwritten
};

} // namespace brikko
