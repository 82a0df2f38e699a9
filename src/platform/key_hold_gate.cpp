#include "platform/key_hold_gate.h"

namespace brikko {

void KeyHoldGate::opened() {
    pressed_.clear();
    released_.clear();
}

bool KeyHoldGate::dropPress(int key, bool autoRepeat, std::uint64_t time) {
    // Only a key pressed here may repeat here.
    if (autoRepeat) return pressed_.count(key) == 0;
    const auto last = released_.find(key);
    if (last != released_.end()) {
        // A repeat taken for a new press: it carries its release's time, the key never went up.
        if (time != 0 && last->second == time) return true;
        released_.erase(last);
    }
    pressed_.insert(key);
    return false;
}

bool KeyHoldGate::dropRelease(int key, bool autoRepeat, std::uint64_t time) {
    if (pressed_.count(key)) {
        if (!autoRepeat) pressed_.erase(key);
        return false;
    }
    // The release of a key held from before: its press was never the window's.
    if (!autoRepeat) released_[key] = time;
    return true;
}

} // namespace brikko
