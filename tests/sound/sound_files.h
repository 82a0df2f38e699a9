#pragma once
// Small sound and music files written byte by byte for the player tests, and a polling wait.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

namespace brikko::testing {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
inline void appendTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}
inline void appendLE32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
inline void appendLE16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void appendBE32(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}
inline void appendBE16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// A 16-bit mono RIFF WAVE file holding a sine tone.
inline Bytes waveFile(int milliseconds, int rate = 44100, int hertz = 440) {
    const std::uint32_t frames = std::uint32_t(rate) * std::uint32_t(milliseconds) / 1000;
    Bytes out;
    appendTag(out, "RIFF");
    appendLE32(out, 36 + frames * 2);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLE32(out, 16);
    appendLE16(out, 1); // PCM
    appendLE16(out, 1); // mono
    appendLE32(out, std::uint32_t(rate));
    appendLE32(out, std::uint32_t(rate) * 2);
    appendLE16(out, 2);
    appendLE16(out, 16);
    appendTag(out, "data");
    appendLE32(out, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        appendLE16(out, std::uint16_t(std::int16_t(
                            8000 * std::sin(i * 2 * std::numbers::pi * hertz / rate))));
    return out;
}

inline Bytes varLength(std::uint32_t v) {
    Bytes out{std::uint8_t(v & 0x7F)};
    while (v >>= 7) out.insert(out.begin(), std::uint8_t(0x80 | (v & 0x7F)));
    return out;
}

inline Bytes trackChunk(const Bytes& events) {
    Bytes out;
    appendTag(out, "MTrk");
    appendBE32(out, std::uint32_t(events.size()));
    append(out, events);
    return out;
}

inline Bytes standardMidiFile(std::uint16_t format, std::uint16_t tracks, const Bytes& trackChunks,
                              std::uint16_t division = 96) {
    Bytes out;
    appendTag(out, "MThd");
    appendBE32(out, 6);
    appendBE16(out, format);
    appendBE16(out, tracks);
    appendBE16(out, division);
    append(out, trackChunks);
    return out;
}

// Track events: tempo 120 quarter notes a minute (96 ticks = 0.5 s at division 96), the
// program (a piano unless told), then `notes` notes of `ticksPerNote` each, written with running
// status and note-on velocity 0 as note-off, and the end of the track `endDelta` ticks after the
// last note.
inline Bytes noteEvents(int notes, std::uint32_t ticksPerNote, std::uint32_t endDelta,
                        std::uint8_t channel = 0, std::uint8_t program = 0) {
    Bytes e{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    append(e, {0x00, std::uint8_t(0xC0 | channel), program});
    e.push_back(0x00);
    e.push_back(std::uint8_t(0x90 | channel));
    for (int n = 0; n < notes; ++n) {
        const std::uint8_t key = std::uint8_t(60 + 4 * n);
        if (n > 0) e.push_back(0x00);
        append(e, {key, 100});
        append(e, varLength(ticksPerNote));
        append(e, {key, 0});
    }
    append(e, varLength(endDelta));
    append(e, {0xFF, 0x2F, 0x00});
    return e;
}

// Format 0, four notes, 96 ticks: half a second.
inline Bytes shortTune() {
    return standardMidiFile(0, 1, trackChunk(noteEvents(4, 24, 0)));
}

// Format 1 with two tracks; the first is the longer one only through its end-of-track delay
// (2 × 24 + 40 = 88 ticks against 3 × 24 = 72), the second opens with a system exclusive.
inline Bytes twoTrackTune() {
    Bytes second{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    append(second, noteEvents(3, 24, 0, 1));
    Bytes chunks = trackChunk(noteEvents(2, 24, 40));
    append(chunks, trackChunk(second));
    return standardMidiFile(1, 2, chunks);
}

// An RMI file: a RIFF "RMID" wrapper with an odd-sized chunk (padded) before "data".
inline Bytes rmiWrap(const Bytes& midi) {
    Bytes body;
    appendTag(body, "RMID");
    appendTag(body, "LIST");
    appendLE32(body, 3);
    append(body, {'a', 'b', 'c', 0});
    appendTag(body, "data");
    appendLE32(body, std::uint32_t(midi.size()));
    append(body, midi);
    Bytes out;
    appendTag(out, "RIFF");
    appendLE32(out, std::uint32_t(body.size()));
    append(out, body);
    return out;
}

// Polls until the condition holds or the time is up; true when it held.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace brikko::testing
