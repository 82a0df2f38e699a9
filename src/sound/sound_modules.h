#pragma once
// The sound system's two modules, loaded at run time rather than linked, so that the program
// starts without the audio and synthesizer libraries: the sound module (the device and the
// players, on SDL) is loaded on a thread while the program starts; the synthesizer module
// (FluidSynth and its own dependencies) the first time music is wanted. Both lie beside the
// program. A module, once loaded, stays for the life of the process.

#include <string>

namespace brikko {

struct MidiFile;
class MusicSynth;
class SoundOutput;

inline constexpr char kSoundModuleName[] = "brikko-sound.so";
inline constexpr char kSynthModuleName[] = "brikko-synth.so";

// The entry of the sound module: makes the sound system, opening the device, with the
// synthesizer module at `synthModule` for the music. Never null.
inline constexpr char kSoundModuleEntry[] = "brikko_open_sound";
using OpenSoundEntry = SoundOutput* (*)(const char* synthModule);

// The entry of the synthesizer module: makeFluidSynth.
inline constexpr char kSynthModuleEntry[] = "brikko_make_synth";
using MakeSynthEntry = MusicSynth* (*)(const MidiFile* music, const char* soundFont,
                                       double sampleRate);

// The folder the running program's file lies in, with a trailing slash; empty when unknown.
std::string programFolder();

// Loads the module at `path` with every symbol bound at once and finds its entry `name`; null
// with the reason in `error` when either fails.
void* loadModuleEntry(const std::string& path, const char* name, std::string& error);

} // namespace brikko
