#pragma once
// The one audio device of the program: an SDL audio stream fed by our mixer. The wave players
// each own one mixer channel; the music is the mixer's music source.
//
// While nothing has sounded for a while (no channel plays, the music is silent) the stream is
// let go, so that an idle game costs the processor nothing; the next play opens it again on a
// thread of the device's own and returns at once.
//
// Every call into SDL's audio (its start, each opening and closing of the stream, its end) is
// made on that thread, as SDL's start can wait as long as a sound server takes to answer: half
// a minute for one that accepts the connection and then says nothing. open() waits for it only
// a while (kStartWait); past that the device is open on the format it asks for and silent, and
// the stream comes when SDL's start is done.

#include "sound/mixer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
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
    // How long open() waits for SDL's audio start, and close() for the device's thread to let
    // the stream and SDL's audio go. A start that takes longer leaves the device silent until
    // it is done; a thread that takes longer is left to end on its own.
    static constexpr std::chrono::milliseconds kStartWait{2000};
    static constexpr std::chrono::milliseconds kCloseWait{2000};

    // Where the stream is: running, being let go, or gone.
    enum class Stream { Running, Closing, Closed };

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Opens the device with mixer channels 0 .. effectChannels-1 for the wave players. Returns
    // false and keeps the reason in error() when there is no usable audio output. Only one
    // device can be open in the process at a time (until the thread of the last one has ended).
    // When SDL's audio start has not answered within kStartWait, the device opens all the same
    // with startedLate() true: silent until the start is done, then as if its stream had been
    // lost (tried again while something sounds, should that start have failed).
    bool open(int effectChannels);
    // Stops every channel and closes the device; nothing happens when it is not open.
    void close();

    // Open from open() to close(), whether the stream runs or has been let go while idle.
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }
    // The last open() did not wait for SDL's audio start to answer.
    bool startedLate() const { return startedLate_; }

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
    // What the device shares with its keeper thread and the audio thread. It outlives the
    // device when close() stops waiting for a keeper that hangs in SDL.
    struct Shared;

    static void fill(void* shared, std::uint8_t* stream, int len);
    // SDL's audio start and the first stream, in the format the hardware likes best.
    static void start(Shared& shared);
    // Opens the SDL stream in the device's format; 0 when that fails. After a lost output SDL's
    // audio is started anew first, as its connection to a sound server that died is not made
    // again otherwise.
    static std::uint32_t reopenStream(Shared& shared, bool afterLoss);
    static bool wantsSound(const Shared& shared);
    static void keep(std::shared_ptr<Shared> shared);
    static std::int64_t now();
    void quitEvents();

    bool open_ = false;
    bool startedLate_ = false;
    bool eventsUp_ = false; // SDL's events, brought up by open()
    std::string error_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    int effectChannels_ = 0;
    std::unique_ptr<Mixer> mixer_;
    std::shared_ptr<Shared> shared_; // while open
    std::thread keeper_;
    // Kept for the next open while closed.
    std::chrono::milliseconds hold_ = kIdleHold;
    OutputTap* tap_ = nullptr;
};

} // namespace brikko
