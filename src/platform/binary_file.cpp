#include "platform/binary_file.h"

#include "platform/io_error.h"
#include "platform/unique_fd.h"
#include "platform/whole_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {

namespace {

// Reads up to `count` bytes; returns how many arrived before the end of the file.
std::size_t readSome(int fd, std::uint8_t* data, std::size_t count) {
    const ssize_t n = readWhole(fd, data, count);
    if (n < 0) throw IoError::fromErrno(errno, false);
    return std::size_t(n);
}

IoError notARegularFile(mode_t mode) {
    return IoError(IoFault::AccessDenied, S_ISDIR(mode) ? EISDIR : EACCES);
}

// mkstemp's six random characters are letters and digits.
bool isWriteLeftover(std::string_view name, std::string_view prefix) {
    constexpr std::size_t kRandom = 6;
    if (name.size() != prefix.size() + kRandom || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The folder part of `path`, with its closing slash; empty for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows `path` through symbolic links to the file they end at, which need not exist yet.
std::string rewriteTarget(const std::string& path) {
    constexpr int kMaxLinks = 40; // as the kernel allows
    std::string current = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT) return current; // no link (any more)
            throw IoError::fromErrno(errno, true);
        }
        if (std::size_t(n) == sizeof link) throw IoError::fromErrno(ENAMETOOLONG, true);
        std::string target(link, std::size_t(n));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
    throw IoError::fromErrno(ELOOP, true);
}

// The process's umask, read without changing it (umask() can only be read by setting it).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The permissions of the rewritten file: those of the file it replaces (a player who made it
// private keeps it private), or for a new file what the player's umask gives.
mode_t modeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

// Makes the rename itself last across a power cut. A file system that cannot sync a folder
// says so with EINVAL; only a real input/output fault counts as a failed write.
void syncFolderOf(const std::string& target) {
    const std::string folder = folderOf(target);
    UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    if (::fsync(fd.get()) != 0 && errno == EIO) throw IoError::fromErrno(EIO, true);
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int openRegularFile(const std::string& path) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device
    // may act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw IoError::fromErrno(errno, false);
    if (!S_ISREG(st.st_mode)) throw notARegularFile(st.st_mode);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) throw IoError::fromErrno(errno, false);
    // The name may have changed hands between the two looks.
    if (::fstat(fd.get(), &st) != 0) throw IoError::fromErrno(errno, false);
    if (!S_ISREG(st.st_mode)) throw notARegularFile(st.st_mode);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.release();
}

std::vector<std::uint8_t> readFileHead(const std::string& path, std::size_t count) {
    UniqueFd fd(openRegularFile(path));
    std::vector<std::uint8_t> bytes(count);
    if (readSome(fd.get(), bytes.data(), count) < count) throw IoError(IoFault::ReadBeyondEnd, 100);
    return bytes;
}

std::vector<std::uint8_t> readFileUpTo(const std::string& path, std::size_t limit) {
    UniqueFd fd(openRegularFile(path));
    // The buffer grows with what the file holds: a limit far above the usual file (16 MiB for
    // a tune of a few kilobytes) would otherwise cost its whole size in memory and time.
    constexpr std::size_t kFirstBlock = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::size_t block = kFirstBlock;
    while (bytes.size() < limit) {
        const std::size_t done = bytes.size();
        const std::size_t want = std::min(block, limit - done);
        bytes.resize(done + want);
        const std::size_t got = readSome(fd.get(), bytes.data() + done, want);
        bytes.resize(done + got);
        if (got < want) break;
        block *= 2;
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // A link the player made (to a shared or synced folder) stays a link: the bytes go to its
    // target, through a temporary file in the target's folder.
    const std::string target = rewriteTarget(path);
    // A file the player made read-only stays as it is: the rename would replace it regardless.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw IoError::fromErrno(errno, true);
    const mode_t mode = modeFor(target);

    std::string temp = target + kWritingSuffix + "XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) throw IoError::fromErrno(errno, true);
    // Held until the rename, so that a program starting meanwhile leaves the file alone.
    ::flock(fd.get(), LOCK_EX);
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        throw IoError::fromErrno(err, true);
    };
    if (::fchmod(fd.get(), mode) != 0) fail(errno);
    if (!writeWhole(fd.get(), bytes.data(), bytes.size())) fail(errno);
    while (::fsync(fd.get()) != 0)
        if (errno != EINTR) fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
    // The data is on the disk already; closing only lets go of the lock.
    syncFolderOf(target);
}

void removeWriteLeftovers(const std::string& path) noexcept {
    try {
        // Writes through a link leave theirs beside the link's target.
        const std::filesystem::path target(rewriteTarget(path));
        const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
        const std::string prefix = target.filename().string() + kWritingSuffix;
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
        if (dir == nullptr) return;
        const int dirFd = ::dirfd(dir.get());
        while (const dirent* entry = ::readdir(dir.get())) {
            if (!isWriteLeftover(entry->d_name, prefix)) continue;
            struct stat st {};
            if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(st.st_mode))
                continue;
            UniqueFd fd(::openat(dirFd, entry->d_name,
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // A write still running in another copy of the program holds the lock. Where the
            // file system has no locks, the folder's lock file keeps other copies out already.
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK)
                ::unlinkat(dirFd, entry->d_name, 0);
        }
    } catch (...) {
        // Leftovers that stay are harmless; the start goes on.
    }
}

} // namespace brikko
