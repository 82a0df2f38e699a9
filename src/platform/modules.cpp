#include "platform/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace brikko {

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || std::size_t(length) >= sizeof path) return {};
    std::string folder(path, std::size_t(length));
    return folder.substr(0, folder.rfind('/') + 1);
}

void* loadModuleEntry(const std::string& path, const char* name, std::string& error) {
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
