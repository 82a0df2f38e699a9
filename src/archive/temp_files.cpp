#include "archive/temp_files.h"

#include "platform/io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {

namespace {

// The files this process has made, by name, each held open: while it is held its inode number
// cannot pass to another file, so the number tells whether the name still stands for it. A
// name made again replaces the entry.
std::map<std::string, UniqueFd>& madeFiles() {
    static std::map<std::string, UniqueFd> made;
    return made;
}

// Deletes `name` when it is still the file this run made there.
void deleteIfMade(const std::string& name) noexcept {
    auto& made = madeFiles();
    const auto it = made.find(name);
    if (it == made.end()) return;
    struct stat ours {};
    struct stat now {};
    if (::fstat(it->second.get(), &ours) == 0 && ::lstat(name.c_str(), &now) == 0 &&
        S_ISREG(now.st_mode) && now.st_dev == ours.st_dev && now.st_ino == ours.st_ino)
        ::unlink(name.c_str());
    made.erase(it);
}

} // namespace

std::string soundTempFile(int number) {
    return "BriSound" + std::to_string(number) + ".wav";
}

UniqueFd createTempFile(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw IoError(IoFault::AccessDenied, EEXIST);
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) throw IoError::fromErrno(errno, true);
    }
    // Made anew, never opened: whatever appears under the name meanwhile is refused.
    UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        if (errno == EEXIST) throw IoError(IoFault::AccessDenied, EEXIST);
        throw IoError::fromErrno(errno, true);
    }
    UniqueFd held(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (held.get() >= 0) madeFiles().insert_or_assign(name, std::move(held));
    return fd;
}

void deleteTempFiles(const std::function<void()>& closePlayers) {
    deleteIfMade(kImageTempFile);
    try {
        if (closePlayers) closePlayers();
    } catch (...) {
        // Clean-up at exit goes on whatever a player reports.
    }
    for (int number = 0; number < 5; ++number) deleteIfMade(soundTempFile(number));
    deleteIfMade(kMusicTempFile);
}

} // namespace brikko
