#pragma once
// The audio device and the game window's six players on it. The device is opened on
// construction; when that fails, every player's Open fails and only Close may be called.
// The players are closed before the device.

#include "engine/ports.h"
#include "sound/audio_device.h"
#include "sound/midi_player.h"
#include "sound/sound_output.h"
#include "sound/wave_player.h"

#include <array>
#include <string>

namespace brikko {

class SoundSystem final : public SoundOutput {
public:
    // One mixer channel for each effect player.
    static constexpr int kEffectChannels = 5;

    // The music's synthesizers come from `synths`, which outlives the system.
    explicit SoundSystem(SynthMaker& synths);
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    ~SoundSystem() override;

    bool deviceOpen() const override { return device_.isOpen(); }
    const std::string& deviceError() const override { return device_.error(); }
    AudioDevice& device() { return device_; }

    MediaPlayer& player(PlayerId id) override { return *players_[PlayerIndex(id)]; }
    // mpMidi with the controls only the music has.
    MidiPlayer& midi() { return midi_; }

private:
    AudioDevice device_;
    MidiPlayer midi_;
    // The effects, each on its own mixer channel, in the order of their channels.
    std::array<WavePlayer, kEffectChannels> effects_{WavePlayer{device_, 0}, WavePlayer{device_, 1},
                                                     WavePlayer{device_, 2}, WavePlayer{device_, 3},
                                                     WavePlayer{device_, 4}};
    // Indexed by PlayerId.
    std::array<MediaPlayer*, kPlayerCount> players_;
};

} // namespace brikko
