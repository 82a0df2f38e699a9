// The choice of the folder the game plays in, over temporary folders: the current folder when
// it holds the archive, else the player's data folder, made and given the installed archive.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "file_permissions.h"
#include "shell/data_folder.h"
#include "temp_dir.h"

namespace brikko {
namespace {

namespace fs = std::filesystem;
using Folder = DataFolderChoice::Folder;
using Archive = DataFolderChoice::Archive;

// Seconds since 1970 for midnight UTC on 1 January of each year. Only their order matters: the
// installed archive is stamped 2001, so a player's copy stamped 2000 is older than it and one
// stamped 2002 is newer.
constexpr std::time_t kYear2000 = 946684800;
constexpr std::time_t kYear2001 = 978307200;
constexpr std::time_t kYear2002 = 1009843200;

// Makes the missing parent folders first, because an ofstream creates only the file. A case can
// therefore write to a path several levels below the empty home/ in one call.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of this statement. The text is on file before a
    // following setTime, which a later flush would otherwise undo.
    std::ofstream(path, std::ios::binary) << text;
}

// Opening follows a symlink, so reading through a link gives the archive's own text. A file that
// cannot be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets the time the file (or the link itself) was last changed.
void setTime(const fs::path& path, std::time_t when) {
    // The two entries are the access and the modification time. Without AT_SYMLINK_NOFOLLOW,
    // stamping a link would change the archive it points to and leave the link's own time alone.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Uses lstat to match setTime: for a link it reports the link's own time, not its target's. A
// missing file gives 0, which equals none of the years above.
std::time_t timeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : 0;
}

// The names in a folder, sorted, joined with spaces.
std::string namesIn(const fs::path& folder) {
    // A directory iterator promises no order, so the set sorts the names to make the result
    // comparable. Names that start with a dot are listed too, so hidden leftovers also show up.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string joined;
    // The space goes before every name but the first: home, install and start become "home install
    // start", and an empty folder gives "".
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// The layout each case starts from, under a fresh folder: the installed archive (of 2001) in
// install/, the folder the program starts in, start/, and an empty home/.
struct Layout {
    // The paths below are worked out from this on each call, so it must be set before any of them
    // is used; SetUp does so first.
    fs::path root;
    fs::path archive() const { return root / "install/brikko.dat"; }
    fs::path start() const { return root / "start"; }
    fs::path home() const { return root / "home"; }
    fs::path defaultFolder() const { return home() / ".local/share/brikko"; }
    fs::path xdgFolder() const { return root / "xdg/brikko"; }
};

// "@" in a case's text stands for the layout's root.
std::string rooted(const char* text, const Layout& layout) {
    // With a root of /tmp/t, "@/xdg/" becomes "/tmp/t/xdg/", while a text without "@", such as the
    // relative "xdg", comes out unchanged. The text must not be null; callers test for that.
    std::string out;
    for (const char* c = text; *c != '\0'; ++c)
        out += *c == '@' ? layout.root.string() : std::string(1, *c);
    return out;
}

// One row of the table. prepare changes the fresh layout before the folder is chosen, and check
// looks at the disk after it, whatever the outcome was.
struct FolderCase {
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* what;
    std::function<void(const Layout&)> prepare;
    const char* home;     // null: HOME unset
    const char* dataHome; // null: XDG_DATA_HOME unset
    Folder folder;
    const char* path; // the folder chosen; for a refusal, what the reason says
    Archive archive;
    // Tells of the folder, not of the archive in it: a wrong link replaced in a folder that was
    // already there gives Linked with made false.
    bool made;
    // What the folders hold afterwards.
    std::function<void(const Layout&)> check;
    bool permissionsApply = false; // the case needs file permissions that hold for root too
};

// GoogleTest finds this by its name and the argument's type, and prints the case's name where it
// would otherwise dump the struct's bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.what;
}

void linkedToTheArchive(const Layout& layout, const fs::path& folder) {
    const fs::path target = folder / "brikko.dat";
    // Must stop here on failure, since read_symlink throws when the path is not a link.
    ASSERT_TRUE(fs::is_symlink(target)) << target;
    EXPECT_EQ(fs::read_symlink(target), layout.archive());
    EXPECT_EQ(namesIn(folder), "brikko.dat") << "a stray file beside the archive";
}

// The rows are built before any temporary folder exists, so their paths carry "@" and the lambdas
// take the layout as an argument.
const FolderCase kFolderCases[] = {
    {"ArchiveInTheCurrentFolder",
     [](const Layout& l) { writeText(l.start() / "brikko.dat", "old files"); }, "@/home", nullptr,
     Folder::Current, "@/start", Archive::Untouched, false,
     [](const Layout& l) {
         EXPECT_FALSE(fs::exists(l.home() / ".local")) << "a data folder was made";
         EXPECT_EQ(readText(l.start() / "brikko.dat"), "old files");
     }},
    // Not a folder nor a missing file: the game's own start names what is wrong with it.
    {"FifoInTheCurrentFolder",
     [](const Layout& l) { ASSERT_EQ(::mkfifo((l.start() / "brikko.dat").c_str(), 0644), 0); },
     "@/home", nullptr, Folder::Current, "@/start", Archive::Untouched, false,
     [](const Layout& l) { EXPECT_FALSE(fs::exists(l.home() / ".local")); }},
    {"FolderNamedLikeTheArchiveInTheCurrentFolder",
     [](const Layout& l) { fs::create_directories(l.start() / "brikko.dat"); }, "@/home", nullptr,
     Folder::DataFolder, "@/home/.local/share/brikko", Archive::Linked, true,
     [](const Layout& l) { linkedToTheArchive(l, l.defaultFolder()); }},
    {"FreshHome", [](const Layout&) {}, "@/home", nullptr, Folder::DataFolder,
     "@/home/.local/share/brikko", Archive::Linked, true,
     [](const Layout& l) { linkedToTheArchive(l, l.defaultFolder()); }},
    {"DataHomeSet", [](const Layout&) {}, "@/home", "@/xdg", Folder::DataFolder, "@/xdg/brikko",
     Archive::Linked, true,
     [](const Layout& l) {
         linkedToTheArchive(l, l.xdgFolder());
         EXPECT_FALSE(fs::exists(l.home() / ".local"));
     }},
    {"DataHomeWithoutHome", [](const Layout&) {}, nullptr, "@/xdg/", Folder::DataFolder,
     "@/xdg/brikko", Archive::Linked, true,
     [](const Layout& l) { linkedToTheArchive(l, l.xdgFolder()); }},
    // A relative XDG_DATA_HOME is no place: the default is taken.
    {"RelativeDataHome", [](const Layout&) {}, "@/home", "xdg", Folder::DataFolder,
     "@/home/.local/share/brikko", Archive::Linked, true,
     [](const Layout& l) { linkedToTheArchive(l, l.defaultFolder()); }},
    {"RightLinkKept",
     [](const Layout& l) {
         fs::create_directories(l.defaultFolder());
         fs::create_symlink(l.archive(), l.defaultFolder() / "brikko.dat");
         // The old stamp is the evidence: a link removed and made anew would carry the present
         // time, though its target would read the same.
         setTime(l.defaultFolder() / "brikko.dat", kYear2000);
     },
     "@/home", nullptr, Folder::DataFolder, "@/home/.local/share/brikko", Archive::LinkKept, false,
     [](const Layout& l) {
         linkedToTheArchive(l, l.defaultFolder());
         EXPECT_EQ(timeOf(l.defaultFolder() / "brikko.dat"), kYear2000)
             << "the link was made again";
     }},
    {"LinkElsewhereReplaced",
     [](const Layout& l) {
         fs::create_directories(l.defaultFolder());
         // Nothing creates old-install/, so this link dangles. fs::exists follows links and would
         // call the name free, yet it is taken.
         fs::create_symlink(l.root / "old-install/brikko.dat", l.defaultFolder() / "brikko.dat");
     },
     "@/home", nullptr, Folder::DataFolder, "@/home/.local/share/brikko", Archive::Linked, false,
     [](const Layout& l) { linkedToTheArchive(l, l.defaultFolder()); }},
    {"OlderCopyReplaced",
     [](const Layout& l) {
         writeText(l.defaultFolder() / "brikko.dat", "old copy");
         setTime(l.defaultFolder() / "brikko.dat", kYear2000);
     },
     "@/home", nullptr, Folder::DataFolder, "@/home/.local/share/brikko", Archive::CopyReplaced,
     false,
     [](const Layout& l) {
         const fs::path target = l.defaultFolder() / "brikko.dat";
         // The text alone cannot show this, because reading through a link to the archive would
         // give "archive of 2001" as well.
         EXPECT_FALSE(fs::is_symlink(target)) << "the player's copy became a link";
         EXPECT_EQ(readText(target), "archive of 2001");
         EXPECT_EQ(namesIn(l.defaultFolder()), "brikko.dat") << "the copy's temporary file stayed";
     }},
    {"NewerCopyKept",
     [](const Layout& l) {
         writeText(l.defaultFolder() / "brikko.dat", "own copy");
         // Newer than the archive's 2001. The differing text lets the check tell a kept copy from
         // an overwritten one.
         setTime(l.defaultFolder() / "brikko.dat", kYear2002);
     },
     "@/home", nullptr, Folder::DataFolder, "@/home/.local/share/brikko", Archive::CopyKept, false,
     [](const Layout& l) { EXPECT_EQ(readText(l.defaultFolder() / "brikko.dat"), "own copy"); }},
    {"FileInTheWay", [](const Layout& l) { writeText(l.defaultFolder(), "not a folder"); },
     "@/home", nullptr, Folder::Refused,
     "Your data folder @/home/.local/share/brikko is a file, not a folder. Move that file away "
     "and start again.",
     Archive::Untouched, false,
     [](const Layout& l) { EXPECT_EQ(readText(l.defaultFolder()), "not a folder"); }},
    {"NoHomeNorDataHome", [](const Layout&) {}, nullptr, nullptr, Folder::Refused,
     "HOME is not set, so there is no folder for your records.", Archive::Untouched, false,
     [](const Layout& l) { EXPECT_EQ(namesIn(l.root), "home install start"); }},
    {"ArchiveMissing", [](const Layout& l) { fs::remove(l.archive()); }, "@/home", nullptr,
     Folder::Refused, "The data archive @/install/brikko.dat is missing; reinstall the game.",
     Archive::Untouched, false,
     [](const Layout& l) { EXPECT_FALSE(fs::exists(l.home() / ".local")); }},
    {"UnwritableParent",
     [](const Layout& l) {
         fs::create_directories(l.home() / ".local/share");
         // Mode 0555 removes the write permission from the parent only, after it is made, so
         // creating brikko inside it is the step that fails.
         fs::permissions(l.home() / ".local/share", fs::perms(0555));
     },
     "@/home", nullptr, Folder::Refused,
     "Your data folder @/home/.local/share/brikko cannot be made: Permission denied.",
     Archive::Untouched, false,
     [](const Layout& l) { EXPECT_FALSE(fs::exists(l.defaultFolder())); }, true},
    {"UnwritableDataFolder",
     [](const Layout& l) {
         fs::create_directories(l.defaultFolder());
         // Here the folder itself already exists, so the failure comes one step later than in the
         // case above, and the reason speaks of linking.
         fs::permissions(l.defaultFolder(), fs::perms(0555));
     },
     "@/home", nullptr, Folder::Refused,
     "The data archive cannot be linked into your data folder @/home/.local/share/brikko: "
     "Permission denied.",
     Archive::Untouched, false, [](const Layout& l) { EXPECT_EQ(namesIn(l.defaultFolder()), ""); },
     true},
    {"OlderCopyInAnUnwritableDataFolder",
     [](const Layout& l) {
         writeText(l.defaultFolder() / "brikko.dat", "old copy");
         setTime(l.defaultFolder() / "brikko.dat", kYear2000);
         // Comes last, as the copy could not be created in a closed folder. The copy's own mode is
         // left alone; only the folder forbids new entries, and the old text must survive the
         // refusal.
         fs::permissions(l.defaultFolder(), fs::perms(0555));
     },
     "@/home", nullptr, Folder::Refused,
     "The data archive cannot be copied into your data folder @/home/.local/share/brikko: "
     "Permission denied.",
     Archive::Untouched, false,
     [](const Layout& l) { EXPECT_EQ(readText(l.defaultFolder() / "brikko.dat"), "old copy"); },
     true},
};

// GoogleTest builds a new fixture for each row, so every case gets its own temporary folder and
// none sees what another left behind.
class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        layout.root = dir.path();
        writeText(layout.archive(), "archive of 2001");
        // Follows the writing, which would set the time to the present and make the archive newer
        // than the copy of 2002.
        setTime(layout.archive(), kYear2001);
        fs::create_directories(layout.start());
        fs::create_directories(layout.home());
    }
    void TearDown() override {
        // Folders made read-only are opened again for the clean-up.
        std::error_code ec;
        // Runs before dir is destroyed: entries of a folder without write permission cannot be
        // removed. Mode 0555 still allows listing, so the walk reaches the folders inside.
        for (const auto& entry : fs::recursive_directory_iterator(layout.root, ec))
            if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms(0755), ec);
    }

    DataFolderPlaces places(const FolderCase& c) const {
        DataFolderPlaces places;
        places.current = layout.start().string();
        // A null leaves the member as it was constructed, which stands for an unset variable.
        if (c.home) places.home = rooted(c.home, layout);
        if (c.dataHome) places.dataHome = rooted(c.dataHome, layout);
        places.archive = layout.archive().string();
        return places;
    }

    testing::TempDir dir;
    Layout layout;
};

TEST_P(DataFolderTest, ChoosesAndReadiesTheFolder) {
    const FolderCase& c = GetParam();
    c.prepare(layout);
    // Held in an optional so that it can span just the call under test, and only in the rows that
    // ask for it.
    std::optional<testing::PermissionsApply> permissions;
    if (c.permissionsApply) {
        permissions.emplace();
        // The skip returns from the test body at once, but TearDown still runs and reopens what
        // prepare closed.
        if (!permissions->ok()) GTEST_SKIP() << "file permissions cannot be made to hold here";
    }
    const DataFolderChoice choice = chooseDataFolder(places(c));
    // Ended before the expectations, so the row's check and the clean-up run without it.
    permissions.reset();

    EXPECT_EQ(choice.folder, c.folder);
    if (c.folder == Folder::Refused)
        EXPECT_EQ(choice.reason, rooted(c.path, layout));
    else {
        EXPECT_EQ(choice.path, rooted(c.path, layout));
        EXPECT_EQ(choice.reason, "");
    }
    EXPECT_EQ(choice.archive, c.archive);
    EXPECT_EQ(choice.made, c.made);
    c.check(layout);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             // Gives names such as
                             // Cases/DataFolderTest.ChoosesAndReadiesTheFolder/FreshHome, which
                             // can be picked with a filter.
                             return std::string(info.param.what);
                         });

// The folder chosen becomes the current folder, and a second start finds it as the first left it.
TEST(DataFolderEnterTest, EntersTheDataFolderAndFindsItReadyNextTime) {
    testing::TempDir dir;
    const fs::path archive = dir.path() / "install/brikko.dat";
    writeText(archive, "archive");
    fs::create_directories(dir.path() / "start");
    DataFolderPlaces places;
    places.current = (dir.path() / "start").string();
    // Not created beforehand, so the whole chain from home down to brikko has to be made.
    places.home = (dir.path() / "home").string();
    places.archive = archive.string();

    const DataFolderChoice first = enterDataFolder(places);
    ASSERT_EQ(first.folder, Folder::DataFolder) << first.reason;
    EXPECT_EQ(fs::current_path(), dir.path() / "home/.local/share/brikko");
    // A relative name, so it is found only through the new current folder.
    EXPECT_EQ(readText("brikko.dat"), "archive");

    // Steps out again; otherwise the last check would pass even if the second call never changed
    // the folder.
    fs::current_path(dir.path());
    const DataFolderChoice second = enterDataFolder(places);
    EXPECT_EQ(second.archive, Archive::LinkKept);
    EXPECT_FALSE(second.made);
    EXPECT_EQ(fs::current_path(), dir.path() / "home/.local/share/brikko");
}

TEST(DataFolderEnterTest, StaysInTheCurrentFolderThatHoldsTheArchive) {
    testing::TempDir dir;
    writeText(dir.path() / "brikko.dat", "old files");
    DataFolderPlaces places;
    // places.archive stays unset: a current folder with its own archive needs no installed one.
    places.current = dir.path().string();
    places.home = (dir.path() / "home").string();

    const DataFolderChoice choice = enterDataFolder(places);
    EXPECT_EQ(choice.folder, Folder::Current);
    EXPECT_EQ(fs::current_path(), dir.path());
    EXPECT_FALSE(fs::exists(dir.path() / "home"));
}

// Empty variables count as unset, as the shell's ${HOME:-} does.
TEST(DataFolderPlacesTest, ReadsTheEnvironment) {
    const struct {
        const char* home;
        const char* dataHome;
        std::optional<std::string> wantHome;
        std::optional<std::string> wantDataHome;
    } cases[] = {
        {"/h", "/d", "/h", "/d"},
        {"", "", std::nullopt, std::nullopt},
        {nullptr, "/d", std::nullopt, "/d"},
    };
    // Copies the value into a string, because the pointer from getenv may not survive a later
    // setenv of the same name.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const std::optional<std::string> home = saved("HOME");
    const std::optional<std::string> dataHome = saved("XDG_DATA_HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        // A null in the row removes the variable, while "" sets it to an empty value; both must
        // read as no home. No row has a null dataHome, so that one is set directly.
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        const DataFolderPlaces places = programDataFolderPlaces();
        EXPECT_EQ(places.home, c.wantHome);
        EXPECT_EQ(places.dataHome, c.wantDataHome);
        EXPECT_EQ(places.current, fs::current_path().string());
        // Entering the data folder changes the current folder, after which a relative archive path
        // would point somewhere else.
        EXPECT_TRUE(fs::path(places.archive).is_absolute()) << places.archive;
    }
    // The environment belongs to the whole test process, so later tests would see the last row's
    // values. A variable that was unset at first is unset again.
    restore("HOME", home);
    restore("XDG_DATA_HOME", dataHome);
}

} // namespace
} // namespace brikko
