#pragma once
// Makes file permissions apply to the calling thread for the life of the object, also when the
// tests run as root: the capabilities that let root read, write and search past permissions
// are dropped from its effective set, and given back afterwards.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brikko::testing {

class PermissionsApply {
public:
    PermissionsApply() {
        if (!get(saved_)) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = set(reduced);
    }
    ~PermissionsApply() {
        if (dropped_) set(saved_);
    }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    // False when the capabilities could not be looked at or changed; the thread then has the
    // permissions it had.
    bool ok() const { return dropped_ || ::geteuid() != 0; }

private:
    static bool get(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

} // namespace brikko::testing
