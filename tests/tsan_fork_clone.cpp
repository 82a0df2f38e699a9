// Linked into the test programs of the ThreadSanitizer build only.
//
// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's
// memory until it calls exec. Clang 14's ThreadSanitizer intercepts clone and sets up its own
// state in the child, which in shared memory overwrites the parent's, and then stops the parent
// with "CHECK failed". Its interceptor hands the call on to the next clone it finds, this one,
// which starts such a child with a copy of the memory instead, as fork does; the child only
// calls exec, so nothing else changes.

#include <dlfcn.h>
#include <linux/sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list more;
    va_start(more, arg);
    pid_t* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    pid_t* childTid = va_arg(more, pid_t*);
    va_end(more);

    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    constexpr int kVfork = CLONE_VM | CLONE_VFORK;
    if ((flags & kVfork) == kVfork && (flags & CLONE_THREAD) == 0) flags &= ~kVfork;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
