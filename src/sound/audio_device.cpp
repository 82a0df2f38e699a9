#include "sound/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

namespace brikko {

namespace {
// One device for the program; a second object must not open another beside it. Set from open()
// until the device's thread has let SDL's audio go.
std::atomic<bool> deviceInUse{false};
} // namespace

struct AudioDevice::Shared {
    std::mutex mutex;
    std::condition_variable keeperWake; // the keeper waits here
    std::condition_variable answered;   // open() and close() wait here for the keeper

    // SDL's audio start, made by the keeper before anything else.
    bool starting = true;
    bool startFailed = false;
    std::string startError;
    bool waitedOut = false; // open() went on without the start
    bool ready = false;     // the format and the mixer are in place

    // The device's format: the first stream's, or the one asked for when the start came late.
    int frequency = kSampleRate;
    int channels = 2;
    int bufferFrames = kBufferFrames;

    std::uint32_t stream = 0; // the SDL device, 0 once let go
    bool closing = false;     // stream is being closed
    bool wanted = false;      // a play wants the stream back
    bool lost = false;        // the output went away (or never came): SDL's audio restarts
    bool audioUp = false;     // SDL's audio subsystem is initialized; the keeper's alone
    bool quit = false;
    bool finished = false; // the keeper has let the stream and SDL's audio go
    std::chrono::milliseconds hold = kIdleHold;
    // Steady-clock nanoseconds of the last sound mixed or the last wake.
    std::atomic<std::int64_t> lastActivity{0};

    // What the audio thread mixes with and shows; both null once the device has closed.
    mutable std::mutex fillMutex;
    Mixer* mixer = nullptr;
    OutputTap* tap = nullptr;
};

AudioDevice::~AudioDevice() {
    close();
}

std::int64_t AudioDevice::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool AudioDevice::open(int effectChannels) {
    if (open_) return true;
    error_.clear();
    startedLate_ = false;
    if (deviceInUse.exchange(true)) {
        error_ = "The audio device is already in use";
        return false;
    }
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's audio start brings up its events first, which adds to SDL's list of hints; done
    // here, that is over before anyone else calls SDL (the wave players read the hints), even
    // while the rest of the start keeps the keeper waiting.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        deviceInUse = false;
        return false;
    }
    eventsUp_ = true;
    auto shared = std::make_shared<Shared>();
    shared->hold = hold_;
    shared->tap = tap_;
    shared->lastActivity = now();
    try {
        keeper_ = std::thread(&AudioDevice::keep, shared);
    } catch (const std::system_error& e) {
        error_ = e.what();
        quitEvents();
        deviceInUse = false;
        return false;
    }
    std::unique_lock lock(shared->mutex);
    if (!shared->answered.wait_for(lock, kStartWait, [&] { return !shared->starting; })) {
        // The device opens on the format it asks for; the stream follows when SDL answers.
        shared->waitedOut = true;
        startedLate_ = true;
    } else if (shared->startFailed) {
        error_ = shared->startError.empty() ? "SDL gave no reason" : shared->startError;
        lock.unlock();
        keeper_.join();
        quitEvents();
        return false;
    }
    frequency_ = shared->frequency;
    outputChannels_ = shared->channels;
    effectChannels_ = effectChannels;
    mixer_ = std::make_unique<Mixer>(effectChannels, outputChannels_);
    {
        std::lock_guard fill(shared->fillMutex);
        shared->mixer = mixer_.get();
    }
    shared->ready = true;
    lock.unlock();
    shared->keeperWake.notify_all();
    shared_ = std::move(shared);
    open_ = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    shared.quit = true;
    shared.keeperWake.notify_all();
    const bool ended = shared.answered.wait_for(lock, kCloseWait, [&] { return shared.finished; });
    lock.unlock();
    {
        std::lock_guard fill(shared.fillMutex);
        shared.mixer = nullptr;
        shared.tap = nullptr;
    }
    // A keeper still inside SDL (a sound server that does not answer) touches nothing of the
    // device's once it comes back, and ends on its own.
    if (ended) {
        keeper_.join();
        quitEvents();
    } else {
        keeper_.detach(); // SDL's events stay for it
        eventsUp_ = false;
    }
    for (int channel = 0; channel < mixer_->channels(); ++channel) mixer_->stop(channel);
    shared_.reset();
    open_ = false;
}

void AudioDevice::quitEvents() {
    if (eventsUp_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    eventsUp_ = false;
}

void AudioDevice::wake() {
    if (!open_) return;
    Shared& shared = *shared_;
    shared.lastActivity = now();
    std::lock_guard lock(shared.mutex);
    if (shared.stream != 0 && !shared.closing) return;
    shared.wanted = true;
    shared.keeperWake.notify_all();
}

AudioDevice::Stream AudioDevice::stream() const {
    if (!shared_) return Stream::Closed;
    std::lock_guard lock(shared_->mutex);
    if (shared_->stream == 0) return Stream::Closed;
    return shared_->closing ? Stream::Closing : Stream::Running;
}

void AudioDevice::setIdleHold(std::chrono::milliseconds hold) {
    hold_ = std::max(hold, std::chrono::milliseconds(1));
    if (!shared_) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->hold = hold_;
    }
    shared_->keeperWake.notify_all();
}

void AudioDevice::setOutputTap(OutputTap* tap) {
    tap_ = tap;
    if (!shared_) return;
    std::lock_guard lock(shared_->fillMutex);
    shared_->tap = tap;
}

bool AudioDevice::wantsSound(const Shared& shared) {
    if (std::chrono::nanoseconds(now() - shared.lastActivity) < shared.hold) return true;
    std::lock_guard lock(shared.fillMutex);
    return shared.mixer != nullptr && shared.mixer->active();
}

namespace {

SDL_AudioSpec streamFormat(int frequency, int channels, int frames, SDL_AudioCallback fill,
                           void* userdata) {
    SDL_AudioSpec format{};
    format.freq = frequency;
    format.format = AUDIO_S16SYS;
    format.channels = std::uint8_t(channels);
    format.samples = std::uint16_t(frames);
    format.callback = fill;
    format.userdata = userdata;
    return format;
}

// Lets SDL's audio go. SDL 2.26 frees its list of devices without the list's lock and only then
// stops the thread that adds hot-plugged devices to it (PulseAudio's, when a server comes back);
// taking that lock first, as counting the devices does, puts every add made so far before the
// free, which shortens the window to the instant between the two calls.
void quitAudio() {
    SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

void AudioDevice::start(Shared& shared) {
    // The sample format stays fixed (the music renders 16-bit samples); rate and channel count
    // may follow the hardware, which spares SDL a conversion.
    std::string why;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID stream = 0;
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (up) {
        const SDL_AudioSpec wanted =
            streamFormat(kSampleRate, 2, kBufferFrames, &AudioDevice::fill, &shared);
        stream =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    }
    if (stream == 0) why = SDL_GetError();

    std::unique_lock lock(shared.mutex);
    shared.audioUp = up;
    shared.starting = false;
    const bool late = shared.waitedOut;
    if (!late) {
        shared.startFailed = stream == 0;
        shared.startError = why;
        if (stream != 0) {
            shared.frequency = got.freq;
            shared.channels = std::max<int>(1, got.channels);
            shared.bufferFrames = std::max<int>(1, got.samples);
            shared.stream = stream; // open() returns with the stream there
        }
    }
    shared.answered.notify_all();
    if (stream == 0) {
        // Late, it is tried again as a lost output is; in time, open() says why.
        if (late) shared.lost = true;
        return;
    }
    // The stream starts paused, so the mixer is in place before the first buffer.
    shared.keeperWake.wait(lock, [&] { return shared.ready || shared.quit; });
    if (shared.quit || got.freq != shared.frequency || got.channels != shared.channels) {
        shared.stream = 0;
        lock.unlock();
        SDL_CloseAudioDevice(stream);
        lock.lock();
        // The sounds were made for the format the device went on with: the stream opens again
        // in that one, which SDL converts.
        shared.wanted = true;
        return;
    }
    shared.stream = stream;
    SDL_PauseAudioDevice(stream, 0);
}

std::uint32_t AudioDevice::reopenStream(Shared& shared, bool afterLoss) {
    if (afterLoss && shared.audioUp) {
        quitAudio();
        shared.audioUp = false;
    }
    if (!shared.audioUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        shared.audioUp = true;
    }
    // The sounds were made for the first format: SDL converts should the hardware differ now.
    const SDL_AudioSpec wanted = streamFormat(shared.frequency, shared.channels,
                                              shared.bufferFrames, &AudioDevice::fill, &shared);
    const SDL_AudioDeviceID stream = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (stream != 0) SDL_PauseAudioDevice(stream, 0);
    return stream;
}

void AudioDevice::keep(std::shared_ptr<Shared> owned) {
    Shared& shared = *owned;
    start(shared);
    std::unique_lock lock(shared.mutex);
    // A start that failed while open() waited ends here; open() says why.
    while (!shared.quit && !shared.startFailed) {
        if (shared.stream == 0) {
            const auto asked = [&] { return shared.quit || shared.wanted; };
            if (shared.lost && wantsSound(shared))
                shared.keeperWake.wait_for(lock, kLostRetry, asked);
            else
                shared.keeperWake.wait(lock, asked);
            if (shared.quit) break;
            if (!shared.wanted && !wantsSound(shared)) {
                continue; // nothing to play: the next play opens it
            }
            shared.wanted = false;
            const bool afterLoss = shared.lost;
            lock.unlock();
            // A stream that will not open now is tried again at the next play (or soon, while
            // the output is lost and something sounds); the sounds meanwhile are not heard, as
            // an effect is never worth an error.
            const std::uint32_t stream = reopenStream(shared, afterLoss);
            lock.lock();
            shared.stream = stream;
            if (stream != 0) shared.lost = false;
            shared.lastActivity = now();
            continue;
        }
        const auto idle = std::chrono::nanoseconds(now() - shared.lastActivity);
        // SDL stops the stream for good when its output goes away; it is closed and opened
        // anew rather than left silent.
        const bool lost = SDL_GetAudioDeviceStatus(shared.stream) == SDL_AUDIO_STOPPED;
        if (lost || (idle >= shared.hold && !wantsSound(shared))) {
            shared.closing = true;
            const std::uint32_t stream = shared.stream;
            lock.unlock();
            SDL_CloseAudioDevice(stream);
            lock.lock();
            shared.stream = 0;
            shared.closing = false;
            if (lost) shared.lost = true;
            continue; // a play that came meanwhile opens it again at once
        }
        const auto left =
            idle < shared.hold ? shared.hold - idle : std::chrono::nanoseconds(shared.hold);
        shared.keeperWake.wait_for(lock, std::min<std::chrono::nanoseconds>(left, kLostCheck));
    }
    const std::uint32_t stream = shared.stream;
    shared.stream = 0;
    lock.unlock();
    if (stream != 0) SDL_CloseAudioDevice(stream);
    if (shared.audioUp) quitAudio();
    shared.audioUp = false;
    deviceInUse = false;
    lock.lock();
    shared.finished = true;
    shared.answered.notify_all();
}

void AudioDevice::fill(void* userdata, std::uint8_t* stream, int len) {
    auto& shared = *static_cast<Shared*>(userdata);
    std::lock_guard lock(shared.fillMutex);
    if (shared.mixer == nullptr) {
        std::memset(stream, 0, std::size_t(len)); // the device has closed
        return;
    }
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = len / (shared.channels * int(sizeof(std::int16_t)));
    if (shared.mixer->mix(out, frames)) shared.lastActivity = now();
    if (shared.tap != nullptr) shared.tap->mixed(out, frames, shared.channels);
}

} // namespace brikko
