#pragma once
// The input/output error of the game's file operations. Its text is the one the player sees in
// the standard error box ("File not found", "Read beyond end of file", ...).

#include <stdexcept>
#include <string>

namespace brikko {

enum class IoFault {
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    DiskWriteError,
    DiskReadError,
    InvalidFileName,
    Other,
};

// The text shown for a fault; `code` is only used by IoFault::Other ("I/O error 21").
std::string ioFaultText(IoFault fault, int code = 0);

class IoError : public std::runtime_error {
public:
    explicit IoError(IoFault fault, int code = 0);

    // Maps an errno value from a failed open, read or write to the fault the player understands.
    static IoError fromErrno(int err, bool writing);

    IoFault fault() const { return fault_; }
    int code() const { return code_; }

    // The file the fault is about, when the code that raised it knew; its text stays the same.
    const std::string& file() const { return file_; }
    IoError about(std::string file) const;

private:
    IoFault fault_;
    int code_;
    std::string file_;
};

} // namespace brikko
