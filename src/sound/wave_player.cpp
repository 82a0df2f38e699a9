#include "sound/wave_player.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <limits>

namespace brikko {

WavePlayer::WavePlayer(AudioDevice& device, int channel)
    : device_(device), channel_(channel), rest_(std::make_unique<Mix_Chunk>()) {}

WavePlayer::~WavePlayer() {
    Close();
}

void WavePlayer::Open() {
    Close();
    if (!device_.isOpen()) throw MediaError("Sound driver not found");
    if (channel_ < 0 || channel_ >= device_.effectChannels())
        throw MediaError("No mixer channel for this sound");
    Mix_Chunk* chunk = Mix_LoadWAV(FileName().c_str());
    if (chunk == nullptr) throw MediaError(std::string("Cannot open sound: ") + Mix_GetError());
    frameBytes_ = std::max(1, device_.bytesPerFrame());
    frames_ = chunk->alen / Uint32(frameBytes_);
    mixedBytes_ = 0;
    chunk_ = chunk;
}

void WavePlayer::Close() {
    if (chunk_ == nullptr) return;
    // Halting first: Mix_FreeChunk only halts channels that play chunk_ itself, not rest_.
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    frames_ = 0;
    mixedBytes_ = 0;
}

bool WavePlayer::playing() const {
    return Mix_Playing(channel_) != 0;
}

void WavePlayer::Play() {
    if (chunk_ == nullptr || playing()) return;
    // The channel is idle from here on, so the audio thread does not touch mixedBytes_.
    const std::int64_t total = frames_ * frameBytes_;
    if (mixedBytes_ >= total) mixedBytes_ = 0;
    const std::int64_t from = mixedBytes_;
    if (from >= total) return; // an empty sound

    rest_->allocated = 0;
    rest_->abuf = chunk_->abuf + from;
    rest_->alen = Uint32(total - from);
    rest_->volume = chunk_->volume;

    // The mixer drops a channel's effects when it finishes; a leftover from a failed start
    // would count twice. A sound the mixer will not start is skipped: an effect is never worth
    // an error in the middle of a game.
    Mix_UnregisterAllEffects(channel_);
    if (Mix_RegisterEffect(channel_, &WavePlayer::countMixed, nullptr, this) == 0) return;
    if (Mix_PlayChannel(channel_, rest_.get(), 0) < 0) Mix_UnregisterAllEffects(channel_);
}

void WavePlayer::countMixed(int, void*, int len, void* self) {
    static_cast<WavePlayer*>(self)->mixedBytes_ += len;
}

void WavePlayer::Stop() {
    if (chunk_ == nullptr) return;
    // Returns once the audio thread is out of the mixer, so the position is final.
    Mix_HaltChannel(channel_);
}

void WavePlayer::Rewind() {
    if (chunk_ == nullptr) return;
    Mix_HaltChannel(channel_);
    mixedBytes_ = 0;
}

std::int32_t WavePlayer::Position() {
    const std::int64_t frames = std::min<std::int64_t>(mixedBytes_ / frameBytes_, frames_);
    return std::int32_t(std::min<std::int64_t>(frames, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t WavePlayer::Length() {
    return std::int32_t(std::min<std::int64_t>(frames_, std::numeric_limits<std::int32_t>::max()));
}

} // namespace brikko
