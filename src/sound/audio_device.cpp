#include "sound/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace brikko {

namespace {
// SDL_mixer is one global mixer; a second device object must not take it over.
bool deviceInUse = false;
} // namespace

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(int effectChannels) {
    if (open_) return true;
    error_.clear();
    if (deviceInUse) {
        error_ = "The audio device is already in use";
        return false;
    }
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    // The sample format stays fixed (the music renders 16-bit samples); rate and channel
    // count may follow the hardware.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        error_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    format_ = format;
    outputChannels_ = channels;

    effectChannels_ = effectChannels;
    Mix_AllocateChannels(effectChannels);
    // Keeps "any free channel" plays, should anything ever make them, off the players' channels.
    Mix_ReserveChannels(effectChannels);
    open_ = true;
    deviceInUse = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    deviceInUse = false;
}

int AudioDevice::bytesPerFrame() const {
    return int(SDL_AUDIO_BITSIZE(format_) / 8) * outputChannels_;
}

} // namespace brikko
