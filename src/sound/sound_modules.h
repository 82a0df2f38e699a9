#pragma once
// The sound system's two modules, loaded at run time rather than linked, so that the program
// starts without the audio and synthesizer libraries: the sound module (the device and the
// players, on SDL) is loaded on a thread while the program starts; the synthesizer module
// (FluidSynth and its own dependencies) the first time music is wanted. Both lie beside the
// program. A module, once loaded, stays for the life of the process. What fails inside them is
// said through the program's ModuleLog.

#include "platform/modules.h" // found and loaded by the platform's module loader

namespace brikko {

struct MidiFile;
class MusicSynth;
class SoundOutput;

inline constexpr char kSoundModuleName[] = "brikko-sound.so";
inline constexpr char kSynthModuleName[] = "brikko-synth.so";

// The entry of the sound module: makes the sound system, opening the device, with the
// synthesizer module at `synthModule` for the music. A device that will not open, and later
// the synthesizer's failures, are said through `log`, which outlives the sound system. Null,
// said through `log`, only when the system cannot be made at all.
inline constexpr char kSoundModuleEntry[] = "brikko_open_sound";
using OpenSoundEntry = SoundOutput* (*)(const char* synthModule, ModuleLog* log);

// The entry of the synthesizer module: makeFluidSynth, its failures said through `log`.
inline constexpr char kSynthModuleEntry[] = "brikko_make_synth";
using MakeSynthEntry = MusicSynth* (*)(const MidiFile* music, const char* soundFont,
                                       double sampleRate, ModuleLog* log);

} // namespace brikko
