/*
 * Picks the sound font by testing that a path is a regular file this process may read; a name set
 * in the environment settles the result alone, while an empty variable counts as unset.
 */
#include "sound/sound_font_path.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {

namespace {

bool readableFile(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && ::access(path, R_OK) == 0;
}

} // namespace

std::string findSoundFont(const char* chosen, std::span<const char* const> candidates) {
    if (chosen && *chosen) return readableFile(chosen) ? std::string(chosen) : std::string();
    for (const char* candidate : candidates)
        if (readableFile(candidate)) return candidate;
    return {};
}

std::string findSoundFont() {
    return findSoundFont(std::getenv(kSoundFontVariable), kSoundFontPaths);
}

} // namespace brikko
