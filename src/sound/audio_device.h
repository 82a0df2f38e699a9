#pragma once
// The one audio device of the program: an SDL audio stream fed by our mixer. The wave players
// each own one mixer channel; the music is the mixer's music source.
//
// While nothing has sounded for a while (no channel plays, the music is silent) the stream is
// let go, so that an idle game costs the processor nothing; the next play opens it again on a
// thread of the device's own and returns at once.

#include "sound/mixer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace brikko {

// Sees every buffer the device sends out; for measuring the output.
class OutputTap {
public:
    virtual ~OutputTap() = default;
    // Called on the audio thread with the mixed buffer.
    virtual void mixed(const std::int16_t* samples, int frames, int channels) = 0;
};

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    // 1024 frames is about 23 ms at 44.1 kHz, which bounds how late an effect starts. Half as
    // many wake-ups as 512 frames: the synthesizer's state stays in the cache for a whole
    // buffer, which is most of what the music costs.
    static constexpr int kBufferFrames = 1024;
    // How long the stream runs on after the last sound: long enough that the effects of a game
    // without music seldom find it gone (figures land every few seconds, and at the slowest
    // level about every twenty without a drop), short enough that an idle game soon sleeps.
    // Letting it go takes SDL about three buffers, and a play that comes meanwhile waits for
    // that; after it the stream is open again within a few milliseconds.
    static constexpr std::chrono::milliseconds kIdleHold{10000};
    // How often a running stream is checked for a lost output (a sound server that died), and
    // how often a lost one is tried again while something wants to sound.
    static constexpr std::chrono::milliseconds kLostCheck{250};
    static constexpr std::chrono::milliseconds kLostRetry{500};

    // Where the stream is: running, being let go, or gone.
    enum class Stream { Running, Closing, Closed };

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Opens the device with mixer channels 0 .. effectChannels-1 for the wave players. Returns
    // false and keeps the reason in error() when there is no usable audio output. Only one
    // device can be open in the process at a time.
    bool open(int effectChannels);
    // Stops every channel and closes the device; nothing happens when it is not open.
    void close();

    // Open from open() to close(), whether the stream runs or has been let go while idle.
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    // The format the mixer runs at, valid while open: 16-bit samples at this rate, interleaved
    // with this many channels.
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int effectChannels() const { return effectChannels_; }
    int bytesPerFrame() const { return outputChannels_ * int(sizeof(std::int16_t)); }

    // The mixer, while open (null before the first open).
    Mixer* mixer() { return mixer_.get(); }

    // Something is about to sound: the stream runs again if it was let go, and stays for at
    // least the idle hold. Returns at once.
    void wake();
    Stream stream() const;
    bool running() const { return stream() == Stream::Running; }
    // Changes the idle hold (kIdleHold unless changed).
    void setIdleHold(std::chrono::milliseconds hold);

    // The tap sees each buffer from now on; null for none. On return the audio thread has left
    // the old one.
    void setOutputTap(OutputTap* tap);

private:
    static void fill(void* self, std::uint8_t* stream, int len);
    // Opens the SDL stream with the format of the first opening; 0 when that fails. After a
    // lost output SDL's audio is started anew first, as its connection to a sound server that
    // died is not made again otherwise.
    std::uint32_t reopenStream(bool afterLoss);
    bool wantsSound() const;
    void keep();
    static std::int64_t now();

    bool open_ = false;
    std::string error_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    int effectChannels_ = 0;
    int bufferFrames_ = kBufferFrames;
    std::unique_ptr<Mixer> mixer_;

    // The stream and its keeper, which lets it go when idle and opens it again when wanted.
    mutable std::mutex streamMutex_;
    std::condition_variable keeperWake_;
    std::uint32_t stream_ = 0; // the SDL device, 0 once let go
    bool closing_ = false;     // stream_ is being closed
    bool wanted_ = false;      // a play wants the stream back
    bool lost_ = false;        // the output went away under the stream: SDL's audio restarts
    bool audioUp_ = false;     // SDL's audio subsystem is initialized
    bool quit_ = false;
    std::chrono::milliseconds hold_ = kIdleHold;
    std::thread keeper_;
    // Steady-clock nanoseconds of the last sound mixed or the last wake.
    std::atomic<std::int64_t> lastActivity_{0};

    std::mutex tapMutex_;
    OutputTap* tap_ = nullptr;
};

} // namespace brikko
