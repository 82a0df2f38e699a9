/*
 * Plays a sound effect by holding its whole sound in samples_ and lending that buffer to the
 * device's mixer. Open() converts the file and hands the mixer a pointer and a frame count, after
 * which Play(), Stop() and Rewind() only steer the channel. Close() takes the pointer back before
 * the samples are freed. On a closed player the three steering calls do nothing, and position and
 * length are 0.
 */
#include "sound/wave_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace brikko {

namespace {

// The sound of a wave file in the device's format; throws MediaError when the file is none.
std::vector<std::int16_t> loadSound(const std::string& name, const AudioDevice& device) {
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(name.c_str(), &source, &data, &length) == nullptr)
        throw MediaError(std::string("Cannot open sound: ") + SDL_GetError());
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, source.format, source.channels, source.freq, AUDIO_S16SYS,
                          Uint8(device.outputChannels()), device.frequency()) < 0) {
        SDL_FreeWAV(data);
        throw MediaError(std::string("Cannot convert sound: ") + SDL_GetError());
    }
    // A frame of the source, so that a cut-off last frame is dropped rather than half-played.
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    // With 16-bit stereo a frame is 4 bytes, so 1003 bytes are cut to 1000. The test for zero
    // keeps the remainder from dividing by zero.
    convert.len = int(length - (frameBytes > 0 ? length % frameBytes : 0));
    // SDL converts in place, and the data may grow on the way to len * len_mult bytes, so the
    // buffer is made that large from the start.
    std::vector<Uint8> buffer(std::size_t(convert.len) *
                              std::size_t(std::max(1, convert.len_mult)));
    std::memcpy(buffer.data(), data, std::size_t(convert.len));
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
        throw MediaError(std::string("Cannot convert sound: ") + SDL_GetError());
    // len_cvt is filled in by the conversion; without one the trimmed source length is the size.
    const std::size_t bytes =
        convert.needed ? std::size_t(convert.len_cvt) : std::size_t(convert.len);
    const std::size_t frame = std::size_t(device.bytesPerFrame());
    // Rounds down to whole device frames: with 4-byte frames, 1002 bytes give 250 frames, or 500
    // samples.
    std::vector<std::int16_t> samples((bytes / frame) * frame / sizeof(std::int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

} // namespace

WavePlayer::WavePlayer(AudioDevice& device, int channel) : device_(&device), channel_(channel) {}

WavePlayer::~WavePlayer() {
    Close();
}

void WavePlayer::Open() {
    // The mixer must drop the old samples before samples_ is replaced. It also means that a
    // failure below leaves the player closed, with open_ false.
    Close();
    if (!device_->isOpen()) throw MediaError("Sound driver not found");
    if (channel_ < 0 || channel_ >= device_->effectChannels())
        throw MediaError("No mixer channel for this sound");
    samples_ = loadSound(FileName(), *device_);
    // Samples are interleaved, so 500 of them on 2 channels are 250 frames.
    frames_ = std::int64_t(samples_.size()) / device_->outputChannels();
    // The mixer now points into samples_, which must not be changed or resized until Close().
    mixer()->setSound(channel_, samples_.data(), frames_);
    open_ = true;
}

void WavePlayer::Close() {
    if (!open_) return;
    // The mixer lets go of the samples before they go.
    if (Mixer* m = mixer()) m->setSound(channel_, nullptr, 0);
    samples_ = {};
    frames_ = 0;
    open_ = false;
}

void WavePlayer::Play() {
    if (!open_) return;
    mixer()->play(channel_);
    device_->wake();
}

void WavePlayer::Stop() {
    if (open_) mixer()->stop(channel_);
}

void WavePlayer::Rewind() {
    if (open_) mixer()->rewind(channel_);
}

std::int32_t WavePlayer::Position() {
    if (!open_) return 0;
    // Capped at frames_, so the position cannot pass Length().
    const std::int64_t frames = std::min(mixer()->position(channel_), frames_);
    return std::int32_t(std::min<std::int64_t>(frames, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t WavePlayer::Length() {
    return std::int32_t(std::min<std::int64_t>(frames_, std::numeric_limits<std::int32_t>::max()));
}

} // namespace brikko
