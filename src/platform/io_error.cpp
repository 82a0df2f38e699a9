/*
 * Sorts errno values into a small set of faults and gives each fault the fixed text the player
 * sees. The text is built once, in the constructor, and the numeric code is kept beside the fault
 * even where the text leaves it out. A file name can be attached later, without changing the
 * message.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <utility>

namespace brikko {

std::string ioFaultText(IoFault fault, int code) {
    switch (fault) {
    case IoFault::FileNotFound:
        return "File not found";
    case IoFault::PathNotFound:
        return "Path not found";
    case IoFault::TooManyOpenFiles:
        return "Too many open files";
    case IoFault::AccessDenied:
        return "File access denied";
    case IoFault::ReadBeyondEnd:
        return "Read beyond end of file";
    case IoFault::DiskFull:
        return "Disk full";
    case IoFault::DiskWriteError:
        return "Disk write error";
    case IoFault::DiskReadError:
        return "Disk read error";
    case IoFault::InvalidFileName:
        return "Invalid filename";
    case IoFault::Other:
        break;
    }
    return "I/O error " + std::to_string(code);
}

IoError::IoError(IoFault fault, int code)
    : std::runtime_error(ioFaultText(fault, code)), fault_(fault), code_(code) {}

IoError IoError::about(std::string file) const {
    // The name goes into a copy, so the caller has to use the returned error.
    IoError named = *this;
    named.file_ = std::move(file);
    return named;
}

IoError IoError::fromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT:
        return IoError(IoFault::FileNotFound, err);
    case ENOTDIR:
        return IoError(IoFault::PathNotFound, err);
    case EMFILE:
    case ENFILE:
        return IoError(IoFault::TooManyOpenFiles, err);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return IoError(IoFault::AccessDenied, err);
    case ENAMETOOLONG:
        return IoError(IoFault::InvalidFileName, err);
    case ENOSPC:
    case EDQUOT:
        return IoError(IoFault::DiskFull, err);
    // EIO does not tell the direction of the transfer, so the caller's flag decides.
    case EIO:
        return IoError(writing ? IoFault::DiskWriteError : IoFault::DiskReadError, err);
    default:
        break;
    }
    // An unlisted EINVAL, 22 on Linux, reads "Disk write error" when writing and "I/O error 22"
    // otherwise.
    return IoError(writing ? IoFault::DiskWriteError : IoFault::Other, err);
}

} // namespace brikko
