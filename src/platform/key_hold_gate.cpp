#include "platform/key_hold_gate.h"

namespace brikko {

void KeyHoldGate::Opened(const std::set<int>& held) {
    held_ = held;
    released_.clear();
}

bool KeyHoldGate::DropPress(int key, bool autoRepeat, std::uint64_t time) {
    if (autoRepeat || held_.count(key)) return true;
    const auto last = released_.find(key);
    if (time != 0 && last != released_.end() && last->second == time) {
        // A repeat taken for a new press: the key never went up.
        held_.insert(key);
        return true;
    }
    return false;
}

bool KeyHoldGate::DropRelease(int key, bool autoRepeat, std::uint64_t time) {
    if (autoRepeat) return true;
    released_[key] = time;
    // The release of a key held from before: its press was never the window's.
    return held_.erase(key) > 0;
}

} // namespace brikko
