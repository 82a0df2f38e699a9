#include "shell/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/binary_file.h"
#include "platform/modules.h"
#include "platform/unique_fd.h"
#include "platform/whole_io.h"

namespace brikko {

namespace {

namespace fs = std::filesystem;

constexpr char kArchiveName[] = "brikko.dat";
// Where the build installs the archive, relative to the folder it installs the program in.
constexpr char kArchiveFromProgram[] = BRIKKO_ARCHIVE_FROM_PROGRAM;

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

DataFolderChoice refusal(std::string reason) {
    DataFolderChoice choice;
    choice.reason = std::move(reason);
    return choice;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The player's data folder: under $XDG_DATA_HOME, which counts only as a full path, else
// under ~/.local/share; empty without either.
std::string dataFolderOf(const DataFolderPlaces& places) {
    if (places.dataHome && places.dataHome->front() == '/')
        return (fs::path(*places.dataHome) / "brikko").lexically_normal().string();
    if (places.home)
        return (fs::path(*places.home) / ".local/share/brikko").lexically_normal().string();
    return {};
}

// The text a link holds; empty when `path` is no link or cannot be read.
std::string linkText(const std::string& path) {
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length < 0 || std::size_t(length) >= sizeof text) return {};
    return std::string(text, std::size_t(length));
}

// A free name beside `target` for what replaces it; -1 with errno set when none can be had.
int reserveNameBeside(const std::string& target, std::string& name) {
    name = target + ".XXXXXX";
    return ::mkstemp(name.data());
}

// Points `target` at `archive` in one step: a link made under a free name, then renamed over
// whatever is there. 0, or the errno of what failed.
int linkInPlace(const std::string& archive, const std::string& target) {
    std::string temporary;
    const int reserved = reserveNameBeside(target, temporary);
    if (reserved < 0) return errno;
    ::close(reserved);
    ::unlink(temporary.c_str());
    if (::symlink(archive.c_str(), temporary.c_str()) != 0) return errno;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

// The copy of `archive` under a free name beside `target`, complete on the disk; 0, or the
// errno of what failed (the partial copy is removed).
int copyBeside(const std::string& archive, const std::string& target, std::string& temporary) {
    UniqueFd in(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return errno;
    UniqueFd out(reserveNameBeside(target, temporary));
    if (out.get() < 0) return errno;
    int error = 0;
    char buffer[1 << 16];
    if (::fchmod(out.get(), 0644) != 0) error = errno;
    while (error == 0) {
        const ssize_t got = readWhole(in.get(), buffer, sizeof buffer);
        if (got < 0) error = errno;
        if (got <= 0) break;
        if (!writeWhole(out.get(), buffer, std::size_t(got))) error = errno;
    }
    if (error == 0 && ::fsync(out.get()) != 0) error = errno;
    if (::close(out.release()) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

// Replaces `target` with a whole copy of `archive` in one step; 0, or the errno of what failed.
int copyInPlace(const std::string& archive, const std::string& target) {
    std::string temporary;
    if (const int error = copyBeside(archive, target, temporary)) return error;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

bool newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

DataFolderPlaces programDataFolderPlaces() {
    DataFolderPlaces places;
    char current[PATH_MAX];
    places.current = ::getcwd(current, sizeof current) != nullptr ? current : ".";
    places.home = environmentVariable("HOME");
    places.dataHome = environmentVariable("XDG_DATA_HOME");
    std::string error;
    const std::optional<std::string> programFolder = brikko::programFolder(error);
    if (!programFolder) {
        places.archiveUnknown = error;
        return places;
    }
    // A program in its build folder has the archive beside it; the installed one has it where
    // the build installed it.
    const std::string beside = *programFolder + kArchiveName;
    const fs::path archive = isRegularFile(beside) ? beside : *programFolder + kArchiveFromProgram;
    std::error_code resolveError;
    const fs::path resolved = fs::weakly_canonical(archive, resolveError);
    places.archive = (resolveError ? archive.lexically_normal() : resolved).string();
    return places;
}

DataFolderChoice chooseDataFolder(const DataFolderPlaces& places) {
    using Archive = DataFolderChoice::Archive;
    if (fileExists((fs::path(places.current) / kArchiveName).string())) {
        DataFolderChoice choice;
        choice.folder = DataFolderChoice::Folder::Current;
        choice.path = places.current;
        return choice;
    }

    if (places.archive.empty())
        return refusal("The data archive cannot be found (" + places.archiveUnknown +
                       "); reinstall the game.");
    if (!isRegularFile(places.archive))
        return refusal("The data archive " + places.archive + " is missing; reinstall the game.");
    const std::string folder = dataFolderOf(places);
    if (folder.empty()) return refusal("HOME is not set, so there is no folder for your records.");

    DataFolderChoice choice;
    choice.folder = DataFolderChoice::Folder::DataFolder;
    choice.path = folder;
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) == 0 && !S_ISDIR(folderStat.st_mode))
        return refusal("Your data folder " + folder +
                       " is a file, not a folder. Move that file away and start again.");
    std::error_code madeError;
    choice.made = fs::create_directories(folder, madeError);
    if (madeError)
        return refusal("Your data folder " + folder + " cannot be made: " + madeError.message() +
                       ".");

    const std::string target = folder + "/" + kArchiveName;
    struct stat targetStat {};
    const bool present = ::lstat(target.c_str(), &targetStat) == 0;
    if (!present || S_ISLNK(targetStat.st_mode)) {
        // A link that already points at the archive stays as it is.
        if (present && linkText(target) == places.archive) {
            choice.archive = Archive::LinkKept;
            return choice;
        }
        if (const int error = linkInPlace(places.archive, target))
            return refusal("The data archive cannot be linked into your data folder " + folder +
                           ": " + std::strerror(error) + ".");
        choice.archive = Archive::Linked;
        return choice;
    }
    // The player's own copy: replaced by the installed archive when that is newer.
    struct stat archiveStat {};
    if (::stat(places.archive.c_str(), &archiveStat) == 0 &&
        !newer(archiveStat.st_mtim, targetStat.st_mtim)) {
        choice.archive = Archive::CopyKept;
        return choice;
    }
    if (const int error = copyInPlace(places.archive, target))
        return refusal("The data archive cannot be copied into your data folder " + folder + ": " +
                       std::strerror(error) + ".");
    choice.archive = Archive::CopyReplaced;
    return choice;
}

DataFolderChoice enterDataFolder(const DataFolderPlaces& places) {
    DataFolderChoice choice = chooseDataFolder(places);
    if (choice.folder == DataFolderChoice::Folder::DataFolder && ::chdir(choice.path.c_str()) != 0)
        return refusal("Your data folder " + choice.path +
                       " cannot be entered: " + std::strerror(errno) + ".");
    return choice;
}

} // namespace brikko
