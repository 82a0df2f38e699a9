#pragma once
// The temporary files that ExpandFile writes, and their removal when the game window closes.

#include <functional>
#include <string>

namespace brikko {

inline constexpr const char* kImageTempFile = "BriImage.bmp";
inline constexpr const char* kMusicTempFile = "BriMusic.mid";

// "BriSound" + number + ".wav"; the number may be negative once the counter has wrapped.
std::string soundTempFile(int number);

// Deletes the picture file, runs closePlayers (the players hold the sound files open), then
// deletes the five sound files of a normal start and the music file. Every failure, including
// an exception from closePlayers, is ignored.
void DeleteTempFiles(const std::function<void()>& closePlayers);

} // namespace brikko
