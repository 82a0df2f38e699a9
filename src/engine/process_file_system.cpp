#include "engine/process_file_system.h"

#include <filesystem>

#include "platform/binary_file.h"
#include "platform/io_error.h"

namespace brikko {

std::string ProcessFileSystem::CurrentDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

void ProcessFileSystem::SetCurrentDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::current_path(path, error);
    if (error) throw IoError::fromErrno(error.value(), false);
}

bool ProcessFileSystem::FileExists(const std::string& path) {
    return fileExists(path);
}

} // namespace brikko
