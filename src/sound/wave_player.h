#pragma once
// A sound effect on its own mixer channel, so that effects overlap. The position is counted in
// sample frames as the mixer takes them, so Position() == Length() exactly when the sound has
// been played out.

#include "engine/media_player.h"
#include "sound/audio_device.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace brikko {

class WavePlayer final : public MediaPlayer {
public:
    WavePlayer(AudioDevice& device, int channel);
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;
    ~WavePlayer() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return chunk_ != nullptr; }

    void Play() override;
    void Stop() override;
    void Rewind() override;

    // Sample frames at the device's rate.
    std::int32_t Position() override;
    std::int32_t Length() override;

    int channel() const { return channel_; }

private:
    static void countMixed(int channel, void* stream, int len, void* self);
    bool playing() const;

    AudioDevice& device_;
    int channel_;
    Mix_Chunk* chunk_ = nullptr; // the whole sound, in the device's format
    // The part of the sound from the position on, handed to the mixer by Play; it shares
    // chunk_'s samples.
    std::unique_ptr<Mix_Chunk> rest_;
    std::int64_t frames_ = 0;
    int frameBytes_ = 1;
    // Bytes of chunk_ already mixed; written on the audio thread while the channel plays.
    std::atomic<std::int64_t> mixedBytes_{0};
};

} // namespace brikko
