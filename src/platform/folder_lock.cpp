#include "platform/folder_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brikko {

namespace {

// Rounds of a take that lost a race to another start at the same moment.
constexpr int kAttempts = 20;
// Where the file itself is the lock, one without a record yet may be a game starting this
// moment, which writes its record right after making the file.
constexpr time_t kFreshSeconds = 1;

// What a lock holds, one line each: the process, its computer, its start (clock ticks after
// boot, so that another process under the same number is told apart) and its raise socket.
struct Record {
    long pid = 0;
    std::string host;
    unsigned long long start = 0;
    std::string socket;
};

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// The start of a process, from /proc; 0 when it cannot be read.
unsigned long long processStart(long pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file) return 0;
    char text[1024] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The command name in parentheses may hold spaces; the fields after it are plain numbers.
    const char* after = std::strrchr(text, ')');
    if (!after || after >= text + length) return 0;
    std::istringstream fields(after + 1);
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
        if (i == 19) return std::strtoull(field.c_str(), nullptr, 10);
    }
    return 0;
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= 20 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

bool isSocketName(const std::string& text) {
    return text.size() <= 64 &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") == std::string::npos;
}

// A record of ours, or nothing for any other content.
std::optional<Record> readRecord(int fd) {
    char text[FolderLock::kMaxSize + 1];
    const ssize_t length = ::pread(fd, text, FolderLock::kMaxSize, 0);
    if (length <= 0) return std::nullopt;
    std::istringstream lines(std::string(text, size_t(length)));
    std::string pid, host, start, socket, rest;
    if (!std::getline(lines, pid) || !std::getline(lines, host) || !std::getline(lines, start) ||
        !std::getline(lines, socket) || std::getline(lines, rest))
        return std::nullopt;
    if (!isNumber(pid) || !isNumber(start) || host.empty() || !isSocketName(socket) ||
        text[length - 1] != '\n')
        return std::nullopt;
    Record record;
    record.pid = std::strtol(pid.c_str(), nullptr, 10);
    if (record.pid <= 0) return std::nullopt;
    record.host = host;
    record.start = std::strtoull(start.c_str(), nullptr, 10);
    record.socket = socket;
    return record;
}

// Whether the process a record names may still run. A game on another computer cannot be
// looked at from here, so it counts as running.
bool mayRun(const Record& record) {
    if (record.host != hostName()) return true;
    if (::kill(pid_t(record.pid), 0) != 0 && errno == ESRCH) return false;
    const unsigned long long start = processStart(record.pid);
    return record.start == 0 || start == 0 || start == record.start;
}

bool isFresh(const struct stat& info) {
    const time_t age = std::time(nullptr) - info.st_mtim.tv_sec;
    return age < kFreshSeconds && age > -kFreshSeconds;
}

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

} // namespace

FolderLock::FolderLock(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/" + kName) {}

FolderLock::~FolderLock() {
    release();
}

FolderLock::Outcome FolderLock::tryTake() {
    reason_.clear();
    holderSocket_.clear();
    Outcome outcome = Outcome::Held;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (create(outcome) == Step::Done) return outcome;
        if (probe(outcome) == Step::Done) return outcome;
    }
    // Other starts keep taking and dropping it: as good as held, for now.
    return Outcome::Held;
}

FolderLock::Step FolderLock::create(Outcome& outcome) {
    UniqueFd fd(::open(path_.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == EEXIST || error == EINTR) return Step::Again;
        struct stat info;
        if ((error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
             error == EDQUOT) &&
            ::lstat(path_.c_str(), &info) != 0 && errno == ENOENT) {
            reason_ = "The lock file " + path_ + " cannot be made (" + std::strerror(error) +
                      "); the game runs without it.";
            outcome = Outcome::Unguarded;
            return Step::Done;
        }
        if (error == EACCES || error == EPERM || error == EROFS) return Step::Again; // it exists
        outcome = refuse("The lock file " + path_ + " cannot be made in the folder " + folder_ +
                         " (" + std::strerror(error) + ").");
        return Step::Done;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        // A start that found this name a moment ago may have removed it as stale.
        if (!stillAtPath(fd.get())) return Step::Again;
        withoutKernelLocks_ = false;
    } else if (errno == EWOULDBLOCK || errno == EINTR) {
        return Step::Again; // another start looks at it this moment
    } else {
        withoutKernelLocks_ = true; // made with O_EXCL, the file is the lock
    }
    fd_ = std::move(fd);
    write({});
    outcome = Outcome::Taken;
    return Step::Done;
}

FolderLock::Step FolderLock::probe(Outcome& outcome) {
    UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        struct stat info;
        if (error == ENOENT || error == EINTR) return Step::Again;
        if (error == ELOOP) {
            outcome = refuse(path_ +
                             " is a symbolic link, not the game's lock file. Remove the "
                             "link from the folder " +
                             folder_ + " and start again.");
        } else if (error == EACCES) {
            outcome =
                refuse("The lock file " + path_ +
                       " cannot be read, so another game may be using the folder " + folder_ + ".");
        } else if (::lstat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            outcome = refuse(path_ + " is " + kindOf(info.st_mode) +
                             ", not the game's lock file. Remove it from the folder " + folder_ +
                             " and start again.");
        } else {
            outcome = refuse("The lock file " + path_ + " cannot be read (" + std::strerror(error) +
                             "), so another game may be using the folder " + folder_ + ".");
        }
        return Step::Done;
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return Step::Again;
    if (!S_ISREG(info.st_mode)) {
        outcome = refuse(path_ + " is " + kindOf(info.st_mode) +
                         ", not the game's lock file. Remove it from the folder " + folder_ +
                         " and start again.");
        return Step::Done;
    }
    if (info.st_uid != ::geteuid()) {
        outcome = refuse("The lock file " + path_ +
                         " belongs to another user, so another user's game may be using the "
                         "folder " +
                         folder_ + ".");
        return Step::Done;
    }
    if (info.st_size > kMaxSize) {
        outcome = refuse(path_ + " is not the game's lock file: it holds " +
                         std::to_string(info.st_size) + " bytes. Move it out of the folder " +
                         folder_ + " and start again.");
        return Step::Done;
    }

    bool stale = false;
    const std::optional<Record> record = readRecord(fd.get());
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds it: left by a game that ended, or a file that is no lock.
        stale = true;
    } else if (errno == EWOULDBLOCK || errno == EINTR) {
        stale = false;
    } else {
        // No locks on this file system: the record tells whether its game still runs.
        stale = record ? !mayRun(*record) : !isFresh(info);
    }
    if (stale) {
        if (stillAtPath(fd.get()) && ::unlink(path_.c_str()) != 0 && errno != ENOENT) {
            const int error = errno;
            if (error == EACCES || error == EPERM || error == EROFS) {
                // A folder that takes no change: no game can run there beside this one.
                reason_ = "The old lock file " + path_ + " cannot be removed (" +
                          std::strerror(error) + "); the game runs without a lock.";
                outcome = Outcome::Unguarded;
                return Step::Done;
            }
            outcome = refuse("The old lock file " + path_ + " cannot be removed from the folder " +
                             folder_ + " (" + std::strerror(error) + ").");
            return Step::Done;
        }
        return Step::Again;
    }
    if (record) holderSocket_ = record->socket;
    outcome = Outcome::Held;
    return Step::Done;
}

FolderLock::Outcome FolderLock::refuse(std::string reason) {
    reason_ = std::move(reason);
    return Outcome::Refused;
}

bool FolderLock::stillAtPath(int fd) const {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void FolderLock::removeIfAtPath(int fd) const {
    if (stillAtPath(fd)) ::unlink(path_.c_str());
}

void FolderLock::publish(const std::string& socketName) {
    if (fd_.get() >= 0) write(socketName);
}

void FolderLock::write(const std::string& socketName) {
    const std::string text = std::to_string(::getpid()) + "\n" + hostName() + "\n" +
                             std::to_string(processStart(::getpid())) + "\n" + socketName + "\n";
    if (::pwrite(fd_.get(), text.data(), text.size(), 0) != ssize_t(text.size()) ||
        ::ftruncate(fd_.get(), off_t(text.size())) != 0)
        std::fprintf(stderr, "brikko: the lock file %s cannot be written: %s\n", path_.c_str(),
                     std::strerror(errno));
}

void FolderLock::release() {
    if (fd_.get() < 0) return;
    removeIfAtPath(fd_.get());
    UniqueFd closing = std::move(fd_);
    withoutKernelLocks_ = false;
}

} // namespace brikko
