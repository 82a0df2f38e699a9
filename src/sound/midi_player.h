#pragma once
// The background music: a synthesizer with a file player, rendering as the mixer's music
// source, so that music and effects share the one audio device. Position and length are MIDI
// ticks. The file is checked and read into memory on Open; the synthesizer and its sound font,
// cut down to the programs the music uses, are made on a thread of their own, so Open returns
// at once. That thread begins half a second after Open, or on Play (at the earliest a tenth of
// a second after Open), and the music sounds as soon as it is done.

#include "engine/media_player.h"
#include "sound/audio_device.h"
#include "sound/midi_file.h"
#include "sound/music_synth.h"
#include "sound/sound_font_path.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brikko {

class MidiPlayer final : public MediaPlayer, public MusicSource {
public:
    // The synthesizer's gain: a busy arrangement (four parts, chords, drums) peaks about 3 dB
    // under full scale, so the music sits under the effects without clipping.
    static constexpr float kDefaultGain = 0.3f;
    // The loader leaves the first moments after Open to the rest of the program's start-up,
    // which its work would slow; a Play cuts the wait short, though not below the shorter
    // delay: at start-up the music is played right after it is opened, and loading the
    // synthesizer's libraries and sound font then would hold up the game window's first paint.
    static constexpr std::chrono::milliseconds kLoadDelay{500};
    static constexpr std::chrono::milliseconds kPlayedLoadDelay{100};

    // The synthesizers come from `synths`, which outlives the player.
    MidiPlayer(AudioDevice& device, SynthMaker& synths);
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;
    ~MidiPlayer() override;

    // Fails at once on a missing or damaged file, and with NoSoundFontError when there is no
    // sound font. Position and Length are valid on return; Play may be called straight away.
    void Open() override;
    // Waits for the synthesizer should it still be in the making.
    void Close() override;
    bool IsOpen() const override;

    // Before the synthesizer is ready the position stays where it is; the music starts from it
    // once the synthesizer is there. A synthesizer that cannot be made (an unreadable sound
    // font, no synthesizer module) makes every play end at once.
    void Play() override;
    void Stop() override;
    void Rewind() override;

    std::int32_t Position() override;
    std::int32_t Length() override;

    // Loudness of the music, on the synthesizer's gain scale (0 to 10); kept across Open and
    // Close.
    void setGain(float gain);
    // The sound font the next Open uses; unless one is set, each Open takes findSoundFont()'s.
    void setSoundFont(std::string path);
    // Changes how long the loader waits before it makes the synthesizer: `delay` without a
    // Play, `played` at the least (kLoadDelay and kPlayedLoadDelay unless changed).
    void setLoadDelays(std::chrono::milliseconds delay, std::chrono::milliseconds played);

    // Has the synthesizer of the open file made now and waits until it is made or has failed,
    // at most the timeout. True when it is ready to sound.
    bool waitUntilReady(std::chrono::milliseconds timeout);

    // The mixer calls it on its audio thread while the player is open; it is public so that
    // the render cost can be measured. True while the music plays or its notes still ring.
    bool renderMusic(std::int16_t* out, int frames, int channels) override;

private:
    struct Synth;
    void load(MidiFile music, std::string soundFont, double sampleRate);
    void rewindLocked();
    void endLocked(Synth& s);
    void wantEngineLocked();

    AudioDevice& device_;
    SynthMaker& synths_;
    // Guards synth_, gain_, the load delays and the play state against the audio thread and the
    // loader. Never held while calling into the mixer, which holds its own lock while the music
    // renders.
    mutable std::mutex mutex_;
    std::condition_variable settled_; // the loader has finished, one way or the other
    std::condition_variable wake_;    // the loader is to begin at once, or to give up
    bool closing_ = false;
    std::unique_ptr<Synth> synth_;
    float gain_ = kDefaultGain;
    std::string soundFont_; // empty: findSoundFont() at each Open
    std::chrono::milliseconds loadDelay_ = kLoadDelay;
    std::chrono::milliseconds playedLoadDelay_ = kPlayedLoadDelay;
    // Makes the synthesizer of the open file; joined by Close.
    std::thread loader_;
};

} // namespace brikko
