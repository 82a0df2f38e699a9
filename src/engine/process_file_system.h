#pragma once
// The process's own files.

#include "engine/ports.h"

namespace brikko {

class ProcessFileSystem final : public FileSystem {
public:
    bool FileExists(const std::string& path) override;
};

} // namespace brikko
