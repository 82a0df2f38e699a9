#pragma once
// A sound effect on its own mixer channel, so that effects overlap. The sound is converted to
// the device's format when it is opened; the position is counted in sample frames as the mixer
// takes them, so Position() == Length() exactly when the sound has been played out.

#include "engine/media_player.h"
#include "sound/audio_device.h"

#include <cstdint>
#include <vector>

namespace brikko {

class WavePlayer final : public MediaPlayer {
public:
    WavePlayer(AudioDevice& device, int channel);
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;
    ~WavePlayer() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    void Play() override;
    void Stop() override;
    void Rewind() override;

    // Sample frames at the device's rate.
    std::int32_t Position() override;
    std::int32_t Length() override;

    int channel() const { return channel_; }

private:
    Mixer* mixer() { return device_->mixer(); }

    AudioDevice* device_;
    int channel_;
    bool open_ = false;
    // The whole sound in the device's format, interleaved.
    std::vector<std::int16_t> samples_;
    std::int64_t frames_ = 0;
};

} // namespace brikko
