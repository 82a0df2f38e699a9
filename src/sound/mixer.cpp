/*
 * Lays the playing channels over the music in one output buffer. The control calls and mix() share
 * their state under mutex_: the former set sounds, positions and playing flags, while mix() moves
 * the positions on and clears a channel's flag once its sound has run out. valid() is asked before
 * the lock is taken, which works because channels_ keeps its size after construction.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cstring>

namespace brikko {

Mixer::Mixer(int channels, int outputChannels)
    : outputChannels_(std::max(1, outputChannels)), channels_(std::size_t(std::max(0, channels))) {}

void Mixer::setSound(int channel, const std::int16_t* samples, std::int64_t frames) {
    if (!valid(channel)) return;
    std::lock_guard lock(mutex_);
    Channel& c = channels_[std::size_t(channel)];
    c = Channel{};
    if (samples != nullptr && frames > 0) {
        c.samples = samples;
        c.frames = frames;
    }
}

void Mixer::play(int channel) {
    if (!valid(channel)) return;
    std::lock_guard lock(mutex_);
    Channel& c = channels_[std::size_t(channel)];
    // Refusing a channel without frames here means mix() does not meet a playing channel whose
    // samples are null.
    if (c.playing || c.frames == 0) return;
    if (c.position >= c.frames) c.position = 0;
    c.playing = true;
}

void Mixer::stop(int channel) {
    if (!valid(channel)) return;
    std::lock_guard lock(mutex_);
    channels_[std::size_t(channel)].playing = false;
}

void Mixer::rewind(int channel) {
    if (!valid(channel)) return;
    std::lock_guard lock(mutex_);
    Channel& c = channels_[std::size_t(channel)];
    c.playing = false;
    c.position = 0;
}

bool Mixer::playing(int channel) const {
    if (!valid(channel)) return false;
    std::lock_guard lock(mutex_);
    return channels_[std::size_t(channel)].playing;
}

std::int64_t Mixer::position(int channel) const {
    if (!valid(channel)) return 0;
    std::lock_guard lock(mutex_);
    return channels_[std::size_t(channel)].position;
}

void Mixer::setMusic(MusicSource* music) {
    std::lock_guard lock(mutex_);
    music_ = music;
    musicSounded_ = false;
}

bool Mixer::active() const {
    std::lock_guard lock(mutex_);
    if (musicSounded_) return true;
    return std::any_of(channels_.begin(), channels_.end(),
                       [](const Channel& c) { return c.playing; });
}

bool Mixer::mix(std::int16_t* out, int frames) {
    const std::size_t samples = std::size_t(std::max(0, frames)) * std::size_t(outputChannels_);
    // The lock is held through the music's render, so setMusic(null) cannot return while the
    // audio thread is still inside the old source.
    std::lock_guard lock(mutex_);
    bool heard = false;
    if (music_ != nullptr) {
        musicSounded_ = music_->renderMusic(out, frames, outputChannels_);
        heard = musicSounded_;
    } else {
        // The channels below add to what is in the buffer, so without music it has to start as
        // zeros.
        std::memset(out, 0, samples * sizeof(std::int16_t));
    }
    for (Channel& c : channels_) {
        if (!c.playing) continue;
        // With 100 frames left and 256 asked for, only the first 100 get this sound added; the
        // rest keep what was there.
        const std::int64_t count = std::min<std::int64_t>(frames, c.frames - c.position);
        const std::int16_t* from = c.samples + c.position * outputChannels_;
        const std::size_t n = std::size_t(count) * std::size_t(outputChannels_);
        // Clipping follows each addition: 30000 + 10000 becomes 32767, and a later channel's
        // -10000 then gives 22767, not 30000.
        for (std::size_t i = 0; i < n; ++i)
            out[i] = std::int16_t(std::clamp(int(out[i]) + int(from[i]), -32768, 32767));
        c.position += count;
        if (c.position >= c.frames) c.playing = false;
        heard = heard || count > 0;
    }
    return heard;
}

} // namespace brikko
