#pragma once
// Extraction of archive entries into temporary files of the current directory. The directory is
// read afresh on every call; the only state kept between calls is the sound-file counter.

#include "archive/archive_host.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace brikko {

// Size of the one copy buffer: entries are copied in whole blocks of this size, then the rest.
inline constexpr std::size_t kCopyBlockBytes = 57344;

class Archive {
public:
    explicit Archive(ArchiveHost& host, std::string archivePath = "brikko.dat");
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    // Copies the entry called Name (matched after UpReg) into "BriImage.bmp" for a name ending
    // in bmp, "BriMusic.mid" for one ending in mid, else "BriSound<SoundNo>.wav", and returns
    // that file's name. An unknown name gives an empty file. Faults raise IoError; an archive
    // that is not the game's goes to ArchiveHost::dataFileError, then DataFileError.
    std::string ExpandFile(const std::string& Name);

    // The number the next sound file will carry; wraps like the signed byte it is.
    std::int8_t SoundNo() const { return SoundNo_; }

private:
    std::string tempFileFor(const std::string& Name);

    ArchiveHost& host_;
    std::string archivePath_;
    std::int8_t SoundNo_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

} // namespace brikko
