#pragma once
// Builds archive files byte by byte, so tests can make damaged archives as easily as good ones.

#include "archive/archive_entry.h"
#include "archive/archive_host.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brikko::testing {

using Bytes = std::vector<unsigned char>;

// `count` bytes that differ from block to block, so a misplaced copy shows.
inline Bytes pattern(std::size_t count, unsigned seed = 1) {
    Bytes bytes(count);
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}

class ArchiveBytes {
public:
    ArchiveBytes& record(const std::string& name, std::int32_t size, std::int32_t offset) {
        const auto r = writeArchiveEntry({name, size, offset});
        bytes_.insert(bytes_.end(), r.begin(), r.end());
        return *this;
    }
    ArchiveBytes& terminator() { return record("", 0, 0); }
    ArchiveBytes& data(const Bytes& data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// A well-formed archive of the given entries, stored one after another in the order given.
inline Bytes validArchive(const std::vector<std::pair<std::string, Bytes>>& entries) {
    ArchiveBytes archive;
    std::int32_t offset = 0;
    for (const auto& [name, data] : entries) {
        archive.record(name, std::int32_t(data.size()), offset);
        offset += std::int32_t(data.size());
    }
    archive.terminator();
    for (const auto& entry : entries) archive.data(entry.second);
    return archive.bytes();
}

class RecordingHost : public ArchiveHost {
public:
    void dataFileError() override { ++calls; }
    int calls = 0;
};

} // namespace brikko::testing
