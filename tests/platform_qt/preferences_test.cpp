// The preferences file: defaults without it, choices kept across runs, and a damaged file left
// alone with one line on standard error.

#include "platform/qt/preferences.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "category_warnings.h"
#include "file_permissions.h"
#include "temp_dir.h"

namespace {

using brikko::Preference;
using brikko::Preferences;
using brikko::testing::readBytes;
using brikko::testing::TempDir;
using brikko::testing::writeBytes;

// Counts the warnings of the preferences' category while it lives.
class PreferenceWarnings : public brikko::testing::CategoryWarnings {
public:
    PreferenceWarnings() : CategoryWarnings("brikko.preferences") {}
};

QString inside(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir.path() / name).string());
}

TEST(Preferences, WithoutAFileEveryChoiceHasItsDefaultAndNothingIsWritten) {
    TempDir dir;
    Preferences preferences(inside(dir, "brikko/preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Missing);
    for (const auto& key : brikko::kPreferenceKeys)
        EXPECT_EQ(preferences.value(key.which), key.defaultValue) << key.name;
    EXPECT_EQ(preferences.setFlag(Preference::SafePalette, false),
              Preferences::SaveResult::Unchanged);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "brikko"));
}

TEST(Preferences, AChoiceIsKeptForTheNextRunInAFolderMadeForIt) {
    TempDir dir;
    const QString file = inside(dir, "brikko/preferences.ini");
    {
        Preferences preferences(file);
        preferences.load();
        EXPECT_EQ(preferences.setFlag(Preference::CellMarks, true), Preferences::SaveResult::Saved);
        EXPECT_TRUE(preferences.flag(Preference::CellMarks));
    }
    Preferences next(file);
    EXPECT_EQ(next.load(), Preferences::LoadResult::Read);
    EXPECT_TRUE(next.flag(Preference::CellMarks));
    EXPECT_FALSE(next.flag(Preference::SafePalette));
    EXPECT_EQ(next.setFlag(Preference::CellMarks, false), Preferences::SaveResult::Saved);
    Preferences third(file);
    third.load();
    EXPECT_FALSE(third.flag(Preference::CellMarks));
}

TEST(Preferences, AValueOfTheWrongKindKeepsItsDefaultAndTheOthersAreRead) {
    TempDir dir;
    const std::string text = "[colours]\nsafePalette=banana\ncellMarks=true\n";
    writeBytes("preferences.ini", std::vector<unsigned char>(text.begin(), text.end()));
    PreferenceWarnings warnings;
    Preferences preferences(inside(dir, "preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Read);
    EXPECT_FALSE(preferences.flag(Preference::SafePalette));
    EXPECT_TRUE(preferences.flag(Preference::CellMarks));
    EXPECT_EQ(warnings.count(), 1);
}

TEST(Preferences, TheZoomIsKeptForTheNextRunBesideTheSwitches) {
    TempDir dir;
    const QString file = inside(dir, "brikko/preferences.ini");
    {
        Preferences preferences(file);
        preferences.load();
        EXPECT_EQ(preferences.value(Preference::Zoom), 100);
        EXPECT_EQ(preferences.setValue(Preference::Zoom, 150), Preferences::SaveResult::Saved);
        EXPECT_EQ(preferences.setFlag(Preference::CellMarks, true), Preferences::SaveResult::Saved);
    }
    Preferences next(file);
    EXPECT_EQ(next.load(), Preferences::LoadResult::Read);
    EXPECT_EQ(next.value(Preference::Zoom), 150);
    EXPECT_TRUE(next.flag(Preference::CellMarks));
    EXPECT_EQ(next.setValue(Preference::Zoom, 150), Preferences::SaveResult::Unchanged);
    EXPECT_EQ(next.setValue(Preference::Zoom, 300), Preferences::SaveResult::Saved);
    Preferences third(file);
    third.load();
    EXPECT_EQ(third.value(Preference::Zoom), 300);
}

TEST(Preferences, AZoomOfNoLevelMeansOneTimesAndOneWarning) {
    const char* const damaged[] = {"banana", "250", "1.5", "-100", "0", "", "150x", "99999999999"};
    for (const char* value : damaged) {
        TempDir dir;
        const std::string text =
            std::string("[colours]\ncellMarks=true\n[window]\nzoom=") + value + "\n";
        writeBytes("preferences.ini", std::vector<unsigned char>(text.begin(), text.end()));
        PreferenceWarnings warnings;
        Preferences preferences(inside(dir, "preferences.ini"));
        EXPECT_EQ(preferences.load(), Preferences::LoadResult::Read) << value;
        EXPECT_EQ(preferences.value(Preference::Zoom), 100) << value;
        EXPECT_TRUE(preferences.flag(Preference::CellMarks)) << value;
        EXPECT_EQ(warnings.count(), 1) << value;
    }
}

TEST(Preferences, AValueAChoiceCannotTakeIsRefusedAndNotWritten) {
    TempDir dir;
    const QString file = inside(dir, "brikko/preferences.ini");
    Preferences preferences(file);
    preferences.load();
    PreferenceWarnings warnings;
    EXPECT_EQ(preferences.setValue(Preference::Zoom, 125), Preferences::SaveResult::NotSaved);
    EXPECT_EQ(preferences.setValue(Preference::CellMarks, 2), Preferences::SaveResult::NotSaved);
    EXPECT_EQ(preferences.value(Preference::Zoom), 100);
    EXPECT_FALSE(preferences.flag(Preference::CellMarks));
    EXPECT_EQ(warnings.count(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "brikko"));
}

TEST(Preferences, AnUnreadableFileMeansTheDefaultsOneWarningAndTheFileLeftAlone) {
    TempDir dir;
    brikko::testing::PermissionsApply permissions;
    if (!permissions.ok()) GTEST_SKIP() << "permissions cannot be made to apply";
    const std::string text = "[colours]\ncellMarks=true\n";
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    writeBytes("preferences.ini", bytes);
    ::chmod("preferences.ini", 0200);
    PreferenceWarnings warnings;
    Preferences preferences(inside(dir, "preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Damaged);
    EXPECT_FALSE(preferences.flag(Preference::CellMarks));
    EXPECT_EQ(warnings.count(), 1);
    // The choice still holds for this run, and the file keeps what it had.
    EXPECT_EQ(preferences.setFlag(Preference::SafePalette, true),
              Preferences::SaveResult::NotSaved);
    EXPECT_TRUE(preferences.flag(Preference::SafePalette));
    ::chmod("preferences.ini", 0600);
    EXPECT_EQ(readBytes("preferences.ini"), bytes);
}

TEST(Preferences, AFileThatIsNoIniFileIsDamagedAndKept) {
    TempDir dir;
    const std::string text = "[colours\ncellMarks=true\n";
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    writeBytes("preferences.ini", bytes);
    PreferenceWarnings warnings;
    Preferences preferences(inside(dir, "preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Damaged);
    EXPECT_FALSE(preferences.flag(Preference::CellMarks));
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(preferences.setFlag(Preference::CellMarks, true), Preferences::SaveResult::NotSaved);
    EXPECT_EQ(readBytes("preferences.ini"), bytes);
}

TEST(Preferences, AFolderInTheFilesPlaceIsDamagedAndNotReplaced) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "preferences.ini");
    PreferenceWarnings warnings;
    Preferences preferences(inside(dir, "preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Damaged);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(preferences.setFlag(Preference::CellMarks, true), Preferences::SaveResult::NotSaved);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "preferences.ini"));
}

TEST(Preferences, AFileThatCannotBeWrittenKeepsTheChoiceForThisRun) {
    TempDir dir;
    brikko::testing::PermissionsApply permissions;
    if (!permissions.ok()) GTEST_SKIP() << "permissions cannot be made to apply";
    std::filesystem::create_directories(dir.path() / "locked");
    ::chmod("locked", 0500);
    PreferenceWarnings warnings;
    Preferences preferences(inside(dir, "locked/brikko/preferences.ini"));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Missing);
    EXPECT_EQ(preferences.setFlag(Preference::SafePalette, true),
              Preferences::SaveResult::NotSaved);
    EXPECT_TRUE(preferences.flag(Preference::SafePalette));
    EXPECT_EQ(warnings.count(), 1);
    ::chmod("locked", 0700);
}

TEST(Preferences, TheFileLivesInTheConfigurationFolderOfTheSession) {
    TempDir dir;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
    const QString name = Preferences::defaultFileName();
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(name, inside(dir, "brikko/preferences.ini"));
}

} // namespace
