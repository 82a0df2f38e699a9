#include "platform/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace brikko {

void reportFailure(ModuleLog* log, ModuleLog::Topic topic, const char* prefix,
                   const char* reason) noexcept {
    if (log == nullptr) return;
    try {
        log->failed(topic, std::string(prefix) + reason);
    } catch (...) {
        // No memory left even for the reason: the null answer says enough.
    }
}

std::optional<std::string> programFolder(std::string& error, const char* link) {
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path);
    if (length < 0) {
        error = std::string("Cannot read ") + link + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // A result that fills the buffer may have been cut.
    if (std::size_t(length) >= sizeof path) {
        error = std::string("The program's path in ") + link + " is longer than PATH_MAX";
        return std::nullopt;
    }
    const std::string file(path, std::size_t(length));
    if (file.empty() || file.front() != '/') {
        error = std::string("No full path to the program in ") + link + ": " + file;
        return std::nullopt;
    }
    return file.substr(0, file.rfind('/') + 1);
}

std::optional<std::string> moduleBesideProgram(const char* fileName, std::string& error) {
    const std::optional<std::string> folder = programFolder(error);
    if (!folder) return std::nullopt;
    return *folder + fileName;
}

void* loadModuleEntry(const std::string& path, const char* name, std::string& error) {
    if (path.empty() || path.front() != '/') {
        error = "Not loaded without a full path: " + path;
        return nullptr;
    }
    // Bound at once: a lazy binding would take the loader's lock later, perhaps on the audio
    // thread.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "Cannot load " + path;
        return nullptr;
    }
    void* entry = dlsym(module, name);
    if (entry == nullptr) {
        error = "No entry " + std::string(name) + " in " + path;
        dlclose(module);
        return nullptr;
    }
    return entry;
}

} // namespace brikko
