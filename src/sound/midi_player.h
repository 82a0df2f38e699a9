#pragma once
// The background music: a FluidSynth file player whose synthesizer renders into the mixer's
// music hook, so that music and effects share the one audio device. Position and length are
// MIDI ticks. The file is checked and read into memory on Open; the synthesizer's own audio
// driver is never started.

#include "sound/audio_device.h"
#include "sound/media_player.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace brikko {

class MidiPlayer final : public MediaPlayer {
public:
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // The synthesizer's gain: a busy arrangement (four parts, chords, drums) peaks about 3 dB
    // under full scale, so the music sits under the effects without clipping.
    static constexpr float kDefaultGain = 0.3f;

    explicit MidiPlayer(AudioDevice& device);
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;
    ~MidiPlayer() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;

    void Play() override;
    void Stop() override;
    void Rewind() override;

    std::int32_t Position() override;
    std::int32_t Length() override;

    // Loudness of the music, on FluidSynth's gain scale (0 to 10); kept across Open and Close.
    void setGain(float gain);

    // Fills one buffer of the mixer's music stream. The mixer calls it on its audio thread
    // while the player is open; it is public so that the render cost can be measured.
    void render(std::uint8_t* stream, int len);

private:
    struct Synth;
    static void hook(void* self, std::uint8_t* stream, int len);
    void rewindLocked();

    AudioDevice& device_;
    // Guards synth_ and the play state against the audio thread. Never held while calling
    // into SDL_mixer, whose audio lock the hook runs under.
    mutable std::mutex mutex_;
    std::unique_ptr<Synth> synth_;
    float gain_ = kDefaultGain;
};

} // namespace brikko
