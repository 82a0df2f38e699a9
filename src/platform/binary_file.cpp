#include "platform/binary_file.h"

#include "platform/io_error.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {

namespace {

int openForReading(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError::fromErrno(errno, false);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw IoError(IoFault::AccessDenied, EISDIR);
    }
    return fd;
}

// Reads up to `count` bytes; returns how many arrived before the end of the file.
std::size_t readSome(int fd, std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError::fromErrno(errno, false);
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    return done;
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::uint8_t> readFileHead(const std::string& path, std::size_t count) {
    UniqueFd fd(openForReading(path));
    std::vector<std::uint8_t> bytes(count);
    if (readSome(fd.get(), bytes.data(), count) < count) throw IoError(IoFault::ReadBeyondEnd, 100);
    return bytes;
}

std::vector<std::uint8_t> readFileUpTo(const std::string& path, std::size_t limit) {
    UniqueFd fd(openForReading(path));
    std::vector<std::uint8_t> bytes(limit);
    bytes.resize(readSome(fd.get(), bytes.data(), limit));
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp = path + ".tmp-XXXXXX";
    UniqueFd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) throw IoError::fromErrno(errno, true);
    auto fail = [&](int err) {
        ::close(fd.release());
        ::unlink(temp.c_str());
        throw IoError::fromErrno(err, true);
    };
    ::fchmod(fd.get(), 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += std::size_t(n);
    }
    if (::fsync(fd.get()) != 0) fail(errno);
    if (::close(fd.release()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw IoError::fromErrno(err, true);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw IoError::fromErrno(err, true);
    }
}

bool removeFileQuietly(const std::string& path) noexcept {
    return ::unlink(path.c_str()) == 0;
}

} // namespace brikko
