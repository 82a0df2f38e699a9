#include "sound/midi_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace brikko {

namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
};

bool tagAt(Bytes in, std::size_t at, const char* tag) {
    return at <= in.size && in.size - at >= 4 && std::memcmp(in.data + at, tag, 4) == 0;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// The "data" chunk of an RMI file, or nothing when there is none that fits in the file.
std::optional<Bytes> rmiData(Bytes in) {
    const std::size_t riffEnd =
        std::min<std::size_t>(in.size, 8 + std::size_t(littleEndian32(in.data + 4)));
    std::size_t at = 12;
    while (at <= riffEnd && riffEnd - at >= 8) {
        const std::size_t length = littleEndian32(in.data + at + 4);
        const std::size_t body = at + 8;
        if (length > riffEnd - body) return std::nullopt;
        if (tagAt(in, at, "data")) return Bytes{in.data + body, length};
        at = body + length + (length & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

// A variable-length quantity of at most four bytes.
bool readNumber(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p == end) return false;
        const std::uint8_t b = *p++;
        value = value << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

bool skip(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t count) {
    if (std::size_t(end - p) < count) return false;
    p += count;
    return true;
}

// The length in ticks of one track, up to its end-of-track event or the end of its chunk.
std::optional<std::int64_t> trackTicks(const std::uint8_t* p, const std::uint8_t* end,
                                       std::bitset<128>& programs) {
    std::int64_t ticks = 0;
    std::uint8_t running = 0;
    while (p != end) {
        std::uint32_t delta = 0;
        if (!readNumber(p, end, delta)) return std::nullopt;
        ticks += delta;
        if (p == end) return std::nullopt;
        std::uint8_t status = *p;
        if (status & 0x80) {
            ++p;
        } else if (running != 0) {
            status = running;
        } else {
            return std::nullopt;
        }
        if (status < 0xF0) {
            running = status;
            const std::uint8_t kind = status & 0xF0;
            if (kind == 0xC0 && p != end) programs.set(*p & 0x7F);
            if (!skip(p, end, kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return std::nullopt;
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!readNumber(p, end, length) || !skip(p, end, length)) return std::nullopt;
        } else if (status == 0xFF) {
            if (p == end) return std::nullopt;
            const std::uint8_t type = *p++;
            std::uint32_t length = 0;
            if (!readNumber(p, end, length) || !skip(p, end, length)) return std::nullopt;
            if (type == 0x2F) break;
        } else {
            return std::nullopt; // real-time and system common messages have no place in a file
        }
    }
    return ticks;
}

std::optional<std::int32_t> standardFileTicks(Bytes in, std::bitset<128>& programs) {
    if (!tagAt(in, 0, "MThd") || in.size < 14) return std::nullopt;
    const std::size_t headerLength = bigEndian32(in.data + 4);
    if (headerLength < 6 || headerLength > in.size - 8) return std::nullopt;
    const std::uint16_t format = bigEndian16(in.data + 8);
    const std::uint16_t tracks = bigEndian16(in.data + 10);
    const std::uint16_t division = bigEndian16(in.data + 12);
    if (format > 2 || tracks == 0 || division == 0) return std::nullopt;

    std::int64_t longest = 0;
    int found = 0;
    std::size_t at = 8 + headerLength;
    while (found < tracks) {
        if (in.size - at < 8) return std::nullopt; // fewer tracks than the header promises
        const std::size_t length = bigEndian32(in.data + at + 4);
        const std::size_t body = at + 8;
        if (length > in.size - body) return std::nullopt;
        if (tagAt(in, at, "MTrk")) {
            const auto ticks = trackTicks(in.data + body, in.data + body + length, programs);
            if (!ticks) return std::nullopt;
            longest = std::max(longest, *ticks);
            ++found;
        }
        at = body + length;
    }
    return std::int32_t(std::min<std::int64_t>(longest, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::optional<MidiFile> readMidiFile(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    bool wrapped = false;
    if (tagAt(in, 0, "RIFF")) {
        if (!tagAt(in, 8, "RMID")) return std::nullopt;
        const auto inner = rmiData(in);
        if (!inner) return std::nullopt;
        in = *inner;
        wrapped = true;
    }
    std::bitset<128> programs;
    const auto ticks = standardFileTicks(in, programs);
    if (!ticks) return std::nullopt;
    return MidiFile{std::vector<std::uint8_t>(in.data, in.data + in.size), *ticks, wrapped,
                    programs};
}

} // namespace brikko
