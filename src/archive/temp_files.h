#pragma once
// The temporary files that ExpandFile writes, and their removal when the game window closes.
// The program remembers each file it makes, so that it never writes through a name it did not
// make (a link, say, to one of the player's files) and never deletes a file it did not make
// (the player's own, or another running copy's).

#include <functional>
#include <string>

#include "platform/unique_fd.h"

namespace brikko {

inline constexpr const char* kImageTempFile = "BriImage.bmp";
inline constexpr const char* kMusicTempFile = "BriMusic.mid";

// "BriSound" + number + ".wav"; the number may be negative once the counter has wrapped.
std::string soundTempFile(int number);

// Creates the temporary file `name` in the current directory for writing and remembers it as
// this run's. A regular file already there is taken for a stale one and replaced; anything else
// under the name (a link, a folder, a FIFO) is refused with "File access denied", and nothing
// is ever written through it.
UniqueFd createTempFile(const std::string& name);

// Deletes the picture file, runs closePlayers (the players hold the sound files open), then
// deletes the five sound files of a normal start and the music file: each only when it is still
// the file this run made. Every failure, including an exception from closePlayers, is ignored.
void deleteTempFiles(const std::function<void()>& closePlayers);

} // namespace brikko
