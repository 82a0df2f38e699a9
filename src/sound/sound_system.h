#pragma once
// The audio device and the game window's six players on it. The device is opened on
// construction; when that fails, every player's Open fails and only Close may be called.
// The players are closed before the device.

#include "sound/audio_device.h"
#include "sound/midi_player.h"
#include "sound/wave_player.h"

#include <string>

namespace brikko {

class SoundSystem {
public:
    // One mixer channel for each effect player.
    static constexpr int kEffectChannels = 5;

    SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    ~SoundSystem();

    bool deviceOpen() const { return device_.isOpen(); }
    // Why the device did not open; empty when it did.
    const std::string& deviceError() const { return device_.error(); }
    const AudioDevice& device() const { return device_; }

    MidiPlayer& mpMidi() { return mpMidi_; }
    WavePlayer& mpBoom() { return mpBoom_; }
    WavePlayer& mpDown() { return mpDown_; }
    WavePlayer& mpLine() { return mpLine_; }
    WavePlayer& mpTable() { return mpTable_; }
    WavePlayer& mpCong() { return mpCong_; }

private:
    AudioDevice device_;
    MidiPlayer mpMidi_{device_};
    WavePlayer mpBoom_{device_, 0};
    WavePlayer mpDown_{device_, 1};
    WavePlayer mpLine_{device_, 2};
    WavePlayer mpTable_{device_, 3};
    WavePlayer mpCong_{device_, 4};
};

} // namespace brikko
