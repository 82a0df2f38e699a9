#include "sound/midi_file.h"

#include "platform/le_bytes.h"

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

// The "data" chunk of an RMI file, or nothing when there is none that fits in the file.
std::optional<Bytes> rmiData(Bytes in) {
    const std::size_t riffEnd =
        std::min<std::size_t>(in.size, 8 + std::size_t(getU32(in.data + 4)));
    std::size_t at = 12;
    while (at <= riffEnd && riffEnd - at >= 8) {
        const std::size_t length = getU32(in.data + at + 4);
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

// Meta events of a fixed length. The synthesizer refuses a whole file over one of these with
// another length (some sequencers write them empty), and a tempo of zero stops its clock.
bool metaIsMalformed(std::uint8_t type, const std::uint8_t* data, std::uint32_t length) {
    switch (type) {
    case 0x51: // tempo: microseconds per quarter note
        return length != 3 || (data[0] | data[1] | data[2]) == 0;
    case 0x54: // SMPTE offset
        return length != 5;
    case 0x58: // time signature
        return length != 4;
    case 0x59: // key signature
        return length != 2;
    default:
        return false;
    }
}

// A meta event the synthesizer skips: text.
constexpr std::uint8_t kTextMeta = 0x01;

// What the music asks of the synthesizer beyond its notes.
struct Uses {
    std::bitset<128> programs;
    bool chorus = false;
};

// The controller that sets a channel's chorus depth.
constexpr std::uint8_t kChorusDepth = 93;

struct Track {
    std::int64_t ticks = 0; // up to its end-of-track event or the end of its chunk
    bool hasNotes = false;  // a note-on that sounds
};

// Walks one track and appends its events to `out` as the synthesizer can take them: malformed
// meta events become text events of the same bytes, and an end-of-track event that carries
// data loses it. Everything else is copied as it stands.
std::optional<Track> copyTrack(const std::uint8_t* p, const std::uint8_t* end, Uses& uses,
                               std::vector<std::uint8_t>& out) {
    Track track;
    std::uint8_t running = 0;
    while (p != end) {
        const std::uint8_t* event = p;
        std::uint32_t delta = 0;
        if (!readNumber(p, end, delta)) return std::nullopt;
        track.ticks += delta;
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
            const std::uint8_t* data = p;
            if (!skip(p, end, kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return std::nullopt;
            if (kind == 0xC0) uses.programs.set(data[0] & 0x7F);
            if (kind == 0xB0 && (data[0] & 0x7F) == kChorusDepth && (data[1] & 0x7F) != 0)
                uses.chorus = true;
            if (kind == 0x90 && (data[1] & 0x7F) != 0) track.hasNotes = true;
            out.insert(out.end(), event, p);
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!readNumber(p, end, length) || !skip(p, end, length)) return std::nullopt;
            out.insert(out.end(), event, p);
        } else if (status == 0xFF) {
            if (p == end) return std::nullopt;
            const std::uint8_t* typeAt = p;
            const std::uint8_t type = *p++;
            std::uint32_t length = 0;
            if (!readNumber(p, end, length)) return std::nullopt;
            const std::uint8_t* data = p;
            if (!skip(p, end, length)) return std::nullopt;
            if (type == 0x2F) {
                out.insert(out.end(), event, typeAt + 1);
                out.push_back(0x00);
                break;
            }
            const std::size_t at = out.size() + std::size_t(typeAt - event);
            out.insert(out.end(), event, p);
            if (metaIsMalformed(type, data, length)) out[at] = kTextMeta;
        } else {
            return std::nullopt; // real-time and system common messages have no place in a file
        }
    }
    return track;
}

struct StandardFile {
    std::vector<std::uint8_t> bytes;
    std::int64_t ticks = 0;
    bool hasNotes = false;
};

std::optional<StandardFile> copyStandardFile(Bytes in, Uses& uses) {
    if (!tagAt(in, 0, "MThd") || in.size < 14) return std::nullopt;
    const std::size_t headerLength = bigEndian32(in.data + 4);
    if (headerLength < 6 || headerLength > in.size - 8) return std::nullopt;
    const std::uint16_t format = bigEndian16(in.data + 8);
    const std::uint16_t tracks = bigEndian16(in.data + 10);
    const std::uint16_t division = bigEndian16(in.data + 12);
    if (format > 2 || tracks == 0 || division == 0) return std::nullopt;
    // Frames per second instead of ticks per quarter note: the synthesizer ends such a file at
    // once.
    if (division & 0x8000) return std::nullopt;

    StandardFile file;
    file.bytes.assign(in.data, in.data + 8 + headerLength);
    int found = 0;
    std::size_t at = 8 + headerLength;
    while (found < tracks) {
        if (in.size - at < 8) return std::nullopt; // fewer tracks than the header promises
        const std::size_t length = bigEndian32(in.data + at + 4);
        const std::size_t body = at + 8;
        if (length > in.size - body) return std::nullopt;
        if (tagAt(in, at, "MTrk")) {
            const std::size_t header = file.bytes.size();
            file.bytes.insert(file.bytes.end(), in.data + at, in.data + body);
            const auto track = copyTrack(in.data + body, in.data + body + length, uses, file.bytes);
            if (!track) return std::nullopt;
            const std::size_t copied = file.bytes.size() - header - 8;
            for (int i = 0; i < 4; ++i)
                file.bytes[header + 4 + std::size_t(i)] = std::uint8_t(copied >> (24 - 8 * i));
            file.ticks = std::max(file.ticks, track->ticks);
            file.hasNotes = file.hasNotes || track->hasNotes;
            ++found;
        } else {
            file.bytes.insert(file.bytes.end(), in.data + at, in.data + body + length);
        }
        at = body + length;
    }
    file.bytes.insert(file.bytes.end(), in.data + at, in.data + in.size);
    return file;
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
    Uses uses;
    std::optional<StandardFile> file = copyStandardFile(in, uses);
    // Music that never sounds, or that ends before it begins, is no music to play.
    if (!file || !file->hasNotes || file->ticks == 0) return std::nullopt;
    const auto ticks =
        std::int32_t(std::min<std::int64_t>(file->ticks, std::numeric_limits<std::int32_t>::max()));
    return MidiFile{std::move(file->bytes), ticks, wrapped, uses.programs, uses.chorus};
}

} // namespace brikko
