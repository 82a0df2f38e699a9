#pragma once
// Which General MIDI sound font the music plays with. The player may name one in
// BRIKKO_SOUNDFONT; otherwise Debian's choice among the installed ones, the default-GM
// alternative, comes first, then the fonts Debian packages under their own names.

#include <array>
#include <span>
#include <string>

namespace brikko {

inline constexpr char kSoundFontVariable[] = "BRIKKO_SOUNDFONT";
inline constexpr std::array<const char*, 5> kSoundFontPaths{
    "/usr/share/sounds/sf2/default-GM.sf2", // update-alternatives --display default-GM.sf2
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   // timgm6mb-soundfont
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", // fluid-soundfont-gm
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/MuseScore_General.sf3", // musescore-general-soundfont
};

// `chosen` when it is a readable file, else the first readable file of `candidates`; empty when
// there is none. A `chosen` that is set but unreadable also gives empty: the player asked for
// that font, and another one would hide the mistake.
std::string findSoundFont(const char* chosen, std::span<const char* const> candidates);

// With BRIKKO_SOUNDFONT and kSoundFontPaths.
std::string findSoundFont();

} // namespace brikko
