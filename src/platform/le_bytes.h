#pragma once
// Little-endian fields and length-prefixed strings of the game's fixed-record files.
// Every record is read and written field by field through these, never as a C++ struct.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brikko {

inline std::int32_t getI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t v = std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                            std::uint32_t(bytes[offset + 2]) << 16 |
                            std::uint32_t(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(v);
}

inline void putI32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes[offset] = std::uint8_t(v);
    bytes[offset + 1] = std::uint8_t(v >> 8);
    bytes[offset + 2] = std::uint8_t(v >> 16);
    bytes[offset + 3] = std::uint8_t(v >> 24);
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
