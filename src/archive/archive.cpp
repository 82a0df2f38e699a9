#include "archive/archive.h"

#include "archive/archive_entry.h"
#include "archive/temp_files.h"
#include "archive/up_reg.h"
#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/unique_fd.h"
#include "platform/whole_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brikko {

namespace {

// Reads exactly `count` bytes; the end of the file before that is "Read beyond end of file".
void readExactly(int fd, std::uint8_t* data, std::size_t count) {
    const ssize_t n = readWhole(fd, data, count);
    if (n < 0) throw IoError::fromErrno(errno, false);
    if (std::size_t(n) < count) throw IoError(IoFault::ReadBeyondEnd, 100);
}

void writeExactly(int fd, const std::uint8_t* data, std::size_t count) {
    if (!writeWhole(fd, data, count)) throw IoError::fromErrno(errno, true);
}

// Reads the directory's records a block at a time rather than with a system call each (the
// archive's directory is read again for every extraction).
class RecordReader {
public:
    explicit RecordReader(int fd) : fd_(fd) {}

    ArchiveEntry next() {
        std::array<std::uint8_t, kArchiveEntryBytes> record;
        std::size_t done = 0;
        while (done < record.size()) {
            if (start_ == end_) fill();
            const std::size_t n = std::min(record.size() - done, end_ - start_);
            std::copy_n(block_.data() + start_, n, record.data() + done);
            start_ += n;
            done += n;
        }
        return readArchiveEntry(record);
    }

private:
    void fill() {
        const ssize_t n = readWhole(fd_, block_.data(), block_.size());
        if (n < 0) throw IoError::fromErrno(errno, false);
        if (n == 0) throw IoError(IoFault::ReadBeyondEnd, 100);
        start_ = 0;
        end_ = std::size_t(n);
    }

    // Deliberately not a whole number of records: records lie across the blocks' ends.
    static constexpr std::size_t kBlockBytes = 4096;
    int fd_;
    std::array<std::uint8_t, kBlockBytes> block_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// Runs `step`; a file fault it raises names `file`, so that the player can tell which file
// stands in the way.
template <class Step> decltype(auto) naming(const std::string& file, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const IoError& error) {
        if (!error.file().empty()) throw;
        throw error.about(file);
    }
}

bool endsWith(const std::string& upperName, std::string_view upperEnding) {
    return upperName.size() >= upperEnding.size() &&
           upperName.compare(upperName.size() - upperEnding.size(), upperEnding.size(),
                             upperEnding) == 0;
}

} // namespace

Archive::Archive(ArchiveHost& host, std::string archivePath)
    : host_(host), archivePath_(std::move(archivePath)),
      buffer_(std::make_unique<std::uint8_t[]>(kCopyBlockBytes)) {}

Archive::~Archive() = default;

std::string Archive::tempFileFor(const std::string& Name) {
    // Only the last three characters count; no dot is needed before them.
    const std::string upper = UpReg(Name.size() > 3 ? std::string_view(Name).substr(Name.size() - 3)
                                                    : std::string_view(Name));
    if (endsWith(upper, "BMP")) return kImageTempFile;
    if (endsWith(upper, "MID")) return kMusicTempFile;
    const int number = SoundNo_;
    SoundNo_ = std::int8_t(SoundNo_ + 1);
    return soundTempFile(number);
}

std::string Archive::ExpandFile(const std::string& Name) {
    // The sound number is used up here, before anything can fail.
    const std::string tempName = tempFileFor(Name);
    const std::string wanted = UpReg(Name);

    std::int64_t dataAreaStart = 0;
    std::int32_t size = 0;
    std::int32_t offset = 0;
    bool ours = true;
    naming(archivePath_, [&] {
        UniqueFd directory(openRegularFile(archivePath_));
        RecordReader records(directory.get());
        ArchiveEntry record = records.next();
        if (UpReg(record.EntryName) != UpReg(kFirstEntryName)) {
            ours = false;
            return;
        }
        for (;;) {
            dataAreaStart += std::int64_t(kArchiveEntryBytes);
            if (record.EntrySize == 0) break;
            if (UpReg(record.EntryName) == wanted) {
                size = record.EntrySize;
                offset = record.EntryOffset;
            }
            record = records.next();
        }
    });
    // No archive of ours holds a negative size or offset; reading on would seek before the data
    // area or copy a nonsense amount, so it is the same fault as a wrong first record.
    if (!ours || size < 0 || offset < 0) {
        host_.dataFileError();
        throw DataFileError();
    }

    UniqueFd data = naming(archivePath_, [&] {
        UniqueFd opened(openRegularFile(archivePath_));
        const std::int64_t dataStart = dataAreaStart + offset;
        if (::lseek(opened.get(), off_t(dataStart), SEEK_SET) < 0)
            throw IoError::fromErrno(errno, false);
        return opened;
    });
    UniqueFd temp = naming(tempName, [&] { return createTempFile(tempName); });

    const std::size_t fullBlocks = std::size_t(size) / kCopyBlockBytes;
    const std::size_t rest = std::size_t(size) % kCopyBlockBytes;
    const auto copy = [&](std::size_t count) {
        naming(archivePath_, [&] { readExactly(data.get(), buffer_.get(), count); });
        naming(tempName, [&] { writeExactly(temp.get(), buffer_.get(), count); });
    };
    for (std::size_t block = 0; block < fullBlocks; ++block) copy(kCopyBlockBytes);
    if (rest > 0) copy(rest);

    naming(archivePath_, [&] { data.closeChecked(false); });
    naming(tempName, [&] { temp.closeChecked(true); });
    return tempName;
}

} // namespace brikko
