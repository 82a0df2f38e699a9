/*
 * Repeats the POSIX read and write calls, advancing through the buffer by what each call moved,
 * until the count is reached, the input ends or a call fails.
 */
#include "platform/whole_io.h"

#include <cerrno>
#include <unistd.h>

namespace brikko {

ssize_t readWhole(int fd, void* data, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // An error after some bytes have arrived still returns -1, so the partial count is lost to
        // the caller.
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

ssize_t readWholeAt(int fd, void* data, std::size_t count, std::uint64_t offset) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        // The offset advances with the bytes done, as pread does not move the file position.
        const ssize_t n = ::pread(fd, bytes + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

bool writeWhole(int fd, const void* data, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write that moves nothing would loop forever; EIO gives the caller an errno to report.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace brikko
