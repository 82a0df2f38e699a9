#pragma once
// Little-endian fields and length-prefixed strings of the game's fixed-record files, and the
// little-endian fields of the RIFF and bitmap formats it reads. Every record is read and written
// field by field through these, never as a C++ struct.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brikko {

// Unsigned fields at `p`; the caller has made sure the bytes are there.
inline std::uint16_t getU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void putU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

inline std::int32_t getI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(getU32(bytes.subspan(offset, 4).data()));
}

inline void putI32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
    putU32(bytes.subspan(offset, 4).data(), static_cast<std::uint32_t>(value));
}

// A string stored as one length byte and `capacity` character bytes. A length byte above the
// capacity is read as the capacity, so a damaged file never reads past its field.
inline std::string getShortString(std::span<const std::uint8_t> bytes, std::size_t offset,
                                  std::size_t capacity) {
    std::size_t length = bytes[offset];
    if (length > capacity) length = capacity;
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
}

// Writes the string cut to `capacity` bytes; the unused character bytes are zeroed.
inline void putShortString(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t capacity,
                           std::string_view text) {
    const std::size_t length = text.size() < capacity ? text.size() : capacity;
    bytes[offset] = std::uint8_t(length);
    for (std::size_t i = 0; i < capacity; ++i)
        bytes[offset + 1 + i] = i < length ? std::uint8_t(text[i]) : 0;
}

// Truth values in files: -1 stored for true, any non-zero value read as true.
inline std::int32_t storedFlag(bool on) {
    return on ? -1 : 0;
}

} // namespace brikko
