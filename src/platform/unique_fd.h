#pragma once
// An owned POSIX file descriptor, closed when it goes out of scope.

#include "platform/io_error.h"

#include <cerrno>
#include <unistd.h>

namespace brikko {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }

    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes now, so a failure to flush the last write is reported.
    void closeChecked(bool writing) {
        if (::close(release()) != 0 && errno != EINTR) throw IoError::fromErrno(errno, writing);
    }

private:
    int fd_;
};

} // namespace brikko
