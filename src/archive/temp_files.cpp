#include "archive/temp_files.h"

#include "platform/binary_file.h"

namespace brikko {

std::string soundTempFile(int number) {
    return "BriSound" + std::to_string(number) + ".wav";
}

void DeleteTempFiles(const std::function<void()>& closePlayers) {
    removeFileQuietly(kImageTempFile);
    try {
        if (closePlayers) closePlayers();
    } catch (...) {
        // Clean-up at exit goes on whatever a player reports.
    }
    for (int number = 0; number < 5; ++number) removeFileQuietly(soundTempFile(number));
    removeFileQuietly(kMusicTempFile);
}

} // namespace brikko
