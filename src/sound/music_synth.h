#pragma once
// The synthesizer that plays the music: a software synthesizer with a sound font and a file
// player holding one piece. It lives in a module of its own, loaded the first time music is
// wanted, so that a program that plays none never loads it. Its calls come from one thread at a
// time; the music player guards them.

#include <cstdint>
#include <memory>
#include <string>

namespace brikko {

struct MidiFile;

class MusicSynth {
public:
    virtual ~MusicSynth() = default;

    // Loudness on the synthesizer's gain scale (0 to 10).
    virtual void setGain(float gain) = 0;
    // The file player starts, or goes on from where it stopped.
    virtual void play() = 0;
    // The file player stops where it is.
    virtual void stop() = 0;
    // The file player goes back to the start.
    virtual void seekToStart() = 0;
    // Every voice falls silent at once.
    virtual void silence() = 0;
    // Whether any voice still sounds.
    virtual bool sounding() = 0;
    // Whether the file player is playing; false once it has reached the end or refused the file.
    virtual bool playerPlaying() = 0;
    // The file player's length once known (0 before its first render) and its current tick.
    virtual std::int32_t totalTicks() = 0;
    virtual std::int32_t currentTick() = 0;
    // Renders `frames` frames of interleaved 16-bit stereo into `stereo`.
    virtual void render(std::int16_t* stereo, int frames) = 0;
};

// Makes the synthesizer for a piece: where the music player gets it from.
class SynthMaker {
public:
    virtual ~SynthMaker() = default;
    // The synthesizer with the sound font at `soundFont` (cut down to the programs the music
    // uses) and the music loaded, rendering at `sampleRate`; null when any of it fails.
    virtual std::unique_ptr<MusicSynth>
    makeSynth(const MidiFile& music, const std::string& soundFont, double sampleRate) = 0;
};

} // namespace brikko
