// A test-only preload: file locks on files in one folder fail with ENOLCK, as on NFS without its
// lock service. The folder is read from BRIKKO_NO_LOCKS_IN at every call, so a test may name it
// after it has started.

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool inNoLocksFolder(int fd) {
    const char* folder = std::getenv("BRIKKO_NO_LOCKS_IN");
    if (!folder || !*folder) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    const size_t prefix = std::strlen(folder);
    return std::strncmp(target, folder, prefix) == 0 && target[prefix] == '/';
}

bool isLockCommand(int command) {
    return command == F_SETLK || command == F_SETLKW || command == F_GETLK ||
           command == F_OFD_SETLK || command == F_OFD_SETLKW || command == F_OFD_GETLK;
}

using Fcntl = int (*)(int, int, ...);

int forward(const char* name, int fd, int command, void* argument) {
    const auto real = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, name));
    if (isLockCommand(command) && inNoLocksFolder(fd)) {
        errno = ENOLCK;
        return -1;
    }
    return real(fd, command, argument);
}

} // namespace

extern "C" int flock(int fd, int operation) {
    if (inNoLocksFolder(fd)) {
        errno = ENOLCK;
        return -1;
    }
    const auto real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

extern "C" int fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return forward("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return forward("fcntl64", fd, command, argument);
}
