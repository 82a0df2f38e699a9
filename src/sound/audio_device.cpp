#include "sound/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace brikko {

namespace {
// One device for the program; a second object must not open another beside it.
std::atomic<bool> deviceInUse{false};
} // namespace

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
    if (deviceInUse.exchange(true)) {
        error_ = "The audio device is already in use";
        return false;
    }
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        deviceInUse = false;
        return false;
    }
    audioUp_ = true;
    // The sample format stays fixed (the music renders 16-bit samples); rate and channel count
    // may follow the hardware, which spares SDL a conversion.
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID stream =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (stream == 0) {
        error_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceInUse = false;
        return false;
    }
    frequency_ = got.freq;
    outputChannels_ = std::max<int>(1, got.channels);
    bufferFrames_ = std::max<int>(1, got.samples);
    effectChannels_ = effectChannels;
    // The stream starts paused, so the mixer is in place before the first buffer.
    mixer_ = std::make_unique<Mixer>(effectChannels, outputChannels_);
    {
        std::lock_guard lock(streamMutex_);
        stream_ = stream;
        wanted_ = false;
        lost_ = false;
        quit_ = false;
    }
    lastActivity_ = now();
    try {
        keeper_ = std::thread(&AudioDevice::keep, this);
    } catch (const std::system_error& e) {
        error_ = e.what();
        SDL_CloseAudioDevice(stream);
        stream_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceInUse = false;
        return false;
    }
    SDL_PauseAudioDevice(stream, 0);
    open_ = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    {
        std::lock_guard lock(streamMutex_);
        quit_ = true;
    }
    keeperWake_.notify_all();
    keeper_.join();
    if (stream_ != 0) SDL_CloseAudioDevice(stream_);
    stream_ = 0;
    for (int channel = 0; channel < mixer_->channels(); ++channel) mixer_->stop(channel);
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    open_ = false;
    deviceInUse = false;
}

void AudioDevice::wake() {
    if (!open_) return;
    lastActivity_ = now();
    std::lock_guard lock(streamMutex_);
    if (stream_ != 0 && !closing_) return;
    wanted_ = true;
    keeperWake_.notify_all();
}

AudioDevice::Stream AudioDevice::stream() const {
    std::lock_guard lock(streamMutex_);
    if (stream_ == 0) return Stream::Closed;
    return closing_ ? Stream::Closing : Stream::Running;
}

void AudioDevice::setIdleHold(std::chrono::milliseconds hold) {
    {
        std::lock_guard lock(streamMutex_);
        hold_ = std::max(hold, std::chrono::milliseconds(1));
    }
    keeperWake_.notify_all();
}

void AudioDevice::setOutputTap(OutputTap* tap) {
    std::lock_guard lock(tapMutex_);
    tap_ = tap;
}

bool AudioDevice::wantsSound() const {
    return mixer_->active() || std::chrono::nanoseconds(now() - lastActivity_) < hold_;
}

std::uint32_t AudioDevice::reopenStream(bool afterLoss) {
    if (afterLoss && audioUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp_ = false;
    }
    if (!audioUp_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        audioUp_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency_;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = std::uint8_t(outputChannels_);
    wanted.samples = std::uint16_t(bufferFrames_);
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = this;
    // The sounds were made for the first format: SDL converts should the hardware differ now.
    const SDL_AudioDeviceID stream = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (stream != 0) SDL_PauseAudioDevice(stream, 0);
    return stream;
}

void AudioDevice::keep() {
    std::unique_lock lock(streamMutex_);
    while (!quit_) {
        if (stream_ == 0) {
            const auto asked = [this] { return quit_ || wanted_; };
            if (lost_ && wantsSound())
                keeperWake_.wait_for(lock, kLostRetry, asked);
            else
                keeperWake_.wait(lock, asked);
            if (quit_) break;
            if (!wanted_ && !wantsSound()) {
                continue; // nothing to play: the next play opens it
            }
            wanted_ = false;
            const bool afterLoss = lost_;
            lock.unlock();
            // A stream that will not open now is tried again at the next play (or soon, while
            // the output is lost and something sounds); the sounds meanwhile are not heard, as
            // an effect is never worth an error.
            const std::uint32_t stream = reopenStream(afterLoss);
            lock.lock();
            stream_ = stream;
            if (stream != 0) lost_ = false;
            lastActivity_ = now();
            continue;
        }
        const auto idle = std::chrono::nanoseconds(now() - lastActivity_);
        // SDL stops the stream for good when its output goes away; it is closed and opened
        // anew rather than left silent.
        const bool lost = SDL_GetAudioDeviceStatus(stream_) == SDL_AUDIO_STOPPED;
        if (lost || (idle >= hold_ && !mixer_->active())) {
            closing_ = true;
            const std::uint32_t stream = stream_;
            lock.unlock();
            SDL_CloseAudioDevice(stream);
            lock.lock();
            stream_ = 0;
            closing_ = false;
            if (lost) lost_ = true;
            continue; // a play that came meanwhile opens it again at once
        }
        const auto left = idle < hold_ ? hold_ - idle : std::chrono::nanoseconds(hold_);
        keeperWake_.wait_for(lock, std::min<std::chrono::nanoseconds>(left, kLostCheck));
    }
}

void AudioDevice::fill(void* self, std::uint8_t* stream, int len) {
    auto* device = static_cast<AudioDevice*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = len / device->bytesPerFrame();
    if (device->mixer_->mix(out, frames)) device->lastActivity_ = now();
    std::lock_guard lock(device->tapMutex_);
    if (device->tap_ != nullptr) device->tap_->mixed(out, frames, device->outputChannels_);
}

} // namespace brikko
