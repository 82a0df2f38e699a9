#pragma once
// The process's own current directory and files.

#include "engine/ports.h"

namespace brikko {

class ProcessFileSystem final : public FileSystem {
public:
    std::string CurrentDirectory() override;
    void SetCurrentDirectory(const std::string& path) override;
    bool FileExists(const std::string& path) override;
};

} // namespace brikko
