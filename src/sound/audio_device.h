#pragma once
// The one audio device of the program: SDL's audio subsystem with SDL_mixer on top. The wave
// players each own one mixer channel; the music renders into the mixer's music hook.

#include <cstdint>
#include <string>

namespace brikko {

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    // 512 frames is about 12 ms at 44.1 kHz, which bounds how late an effect starts.
    static constexpr int kBufferFrames = 512;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Opens the device with mixer channels 0 .. effectChannels-1 for the wave players. Returns
    // false and keeps the reason in error() when there is no usable audio output. Only one
    // device can be open in the process at a time.
    bool open(int effectChannels);
    // Halts every channel and closes the device; nothing happens when it is not open.
    void close();

    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    // The format the mixer actually runs at, valid while open.
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    std::uint16_t format() const { return format_; }
    int effectChannels() const { return effectChannels_; }
    int bytesPerFrame() const;

private:
    bool open_ = false;
    std::string error_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::uint16_t format_ = 0;
    int effectChannels_ = 0;
};

} // namespace brikko
