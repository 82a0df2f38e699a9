/*
 * Builds the archive in two passes over the inputs. The first opens and measures every file,
 * checks the names and lays out the whole directory in memory; the second streams the contents
 * into a temporary file that is finally renamed to the output. The descriptors from the first pass
 * stay open for the second, so the bytes copied come from the very files that were measured.
 * Failures travel as PackError.
 */
#include "packer/packer.h"

#include "archive/archive_entry.h"
#include "archive/up_reg.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {

namespace {

// Sole owner of a file descriptor, closed on destruction; -1 means none. Moving leaves the source
// at -1, so no descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Move-only because of fd, which stays open from openInput until packArchive returns.
struct Input {
    std::string path;
    std::string name;
    Fd fd;
    // Goes into the directory record before any content is read, so copyInput must deliver exactly
    // this many bytes.
    std::int64_t size = 0;
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

[[noreturn]] void refuse(const std::string& message) {
    throw PackError(message);
}

[[noreturn]] void refuseErrno(const std::string& what, const std::string& path, int err) {
    refuse(what + " " + quoted(path) + ": " + std::strerror(err));
}

Input openInput(const std::string& path) {
    Input input;
    input.path = path;
    input.name = entryNameFor(path);
    input.fd = Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.fd.get() < 0) refuseErrno("cannot read", path, errno);
    struct stat st {};
    // Measures the open descriptor rather than the path, so replacing the file at that path cannot
    // pair one file's size with another's bytes.
    if (::fstat(input.fd.get(), &st) != 0) refuseErrno("cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) refuse(quoted(path) + " is not a regular file");
    if (st.st_size == 0) refuse(quoted(path) + " is empty; an archive entry cannot be empty");
    input.size = st.st_size;
    return input;
}

// Needs at least one input, since it calls front(); packArchive refuses an empty list first.
void checkNames(const std::vector<Input>& inputs) {
    if (UpReg(inputs.front().name) != UpReg(kFirstEntryName))
        refuse("the first entry must be " + quoted(kFirstEntryName) + ", not " +
               quoted(inputs.front().name));
    std::map<std::string, std::string> seen;
    for (const Input& input : inputs) {
        if (input.name.empty()) refuse(quoted(input.path) + " has no file name");
        if (input.name.size() > kEntryNameCapacity)
            refuse("entry name " + quoted(input.name) + " is longer than " +
                   std::to_string(kEntryNameCapacity) + " bytes");
        // Directories are not part of an entry name, so a/x.bmp and b/x.bmp collide here.
        auto [it, added] = seen.emplace(UpReg(input.name), input.name);
        if (!added)
            refuse("entry names " + quoted(it->second) + " and " + quoted(input.name) +
                   " are the same name");
    }
}

void writeWhole(int fd, const std::uint8_t* data, std::size_t count, const std::string& path) {
    std::size_t done = 0;
    // write may take only part of the data: if 40000 of 65536 bytes go out, the next call offers
    // the remaining 25536.
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            refuseErrno("cannot write", path, errno);
        }
        done += std::size_t(n);
    }
}

// Copies exactly input.size bytes; a file that changed size since it was measured is refused.
void copyInput(const Input& input, int out, const std::string& outPath) {
    constexpr std::size_t kChunk = 64 * 1024;
    auto buffer = std::make_unique<std::uint8_t[]>(kChunk);
    std::int64_t left = input.size;
    for (;;) {
        // Once left reaches 0 this asks for a full chunk again, so that the read either confirms
        // the end of the file or finds extra bytes. A 70000-byte file is read as 65536, then 4464,
        // then one read that must return 0.
        const std::size_t want =
            left > 0 && std::uint64_t(left) < kChunk ? std::size_t(left) : kChunk;
        const ssize_t n = ::read(input.fd.get(), buffer.get(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            refuseErrno("cannot read", input.path, errno);
        }
        if (n == 0) break;
        if (n > left) refuse(quoted(input.path) + " grew while it was being packed");
        writeWhole(out, buffer.get(), std::size_t(n), outPath);
        left -= n;
    }
    if (left != 0) refuse(quoted(input.path) + " shrank while it was being packed");
}

} // namespace

std::string entryNameFor(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void packArchive(const std::string& output, const std::vector<std::string>& files) {
    if (files.empty()) refuse("no files to pack");
    std::vector<Input> inputs;
    inputs.reserve(files.size());
    for (const std::string& path : files) inputs.push_back(openInput(path));
    checkNames(inputs);

    std::vector<std::uint8_t> directory;
    std::int64_t offset = 0;
    for (const Input& input : inputs) {
        // Subtracting from the limit avoids overflow in the check and keeps both casts below
        // lossless. Offsets count from the end of the directory: files of 100 and 50 bytes get 0
        // and 100.
        if (input.size > std::numeric_limits<std::int32_t>::max() - offset)
            refuse("the files total more than " +
                   std::to_string(std::numeric_limits<std::int32_t>::max()) +
                   " bytes, too much for an archive");
        const auto record =
            writeArchiveEntry({input.name, std::int32_t(input.size), std::int32_t(offset)});
        directory.insert(directory.end(), record.begin(), record.end());
        offset += input.size;
    }
    const auto terminator = writeArchiveEntry({});
    directory.insert(directory.end(), terminator.begin(), terminator.end());

    // Written beside the output and renamed over it, so a refusal never leaves half an archive.
    std::string tempPath = output + ".tmp-XXXXXX";
    // mkstemp replaces the XXXXXX in tempPath itself, so later messages, the rename and the unlink
    // use the real name.
    Fd out(::mkstemp(tempPath.data()));
    if (out.get() < 0) refuseErrno("cannot create", tempPath, errno);
    try {
        ::fchmod(out.get(), 0644);
        writeWhole(out.get(), directory.data(), directory.size(), tempPath);
        for (const Input& input : inputs) copyInput(input, out.get(), tempPath);
        // release comes first so the destructor will not close the descriptor again. A write error
        // may surface only at close, so it is checked before the rename.
        if (::close(out.release()) != 0) refuseErrno("cannot write", tempPath, errno);
        if (::rename(tempPath.c_str(), output.c_str()) != 0)
            refuseErrno("cannot create", output, errno);
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

} // namespace brikko
