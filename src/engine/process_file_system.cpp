/*
 * Answers the engine's file checks by forwarding them to the platform layer.
 */
#include "engine/process_file_system.h"

#include "platform/binary_file.h"

namespace brikko {

bool ProcessFileSystem::FileExists(const std::string& path) {
    return fileExists(path);
}

} // namespace brikko
