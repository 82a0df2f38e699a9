#pragma once
// Which key presses a freshly shown window should not answer: a key already held when it
// appeared (until that key is let go) and every auto-repeated press. A player still holding
// Space or Enter from the game must not skip a dialog or fill its edit with spaces.
//
// Under X11 a held key arrives as release/press pairs with one timestamp; when the toolkit
// misses such a pair, the press still carries its release's time, which gives it away.

#include <cstdint>
#include <map>
#include <set>

namespace brikko {

class KeyHoldGate {
public:
    // The window has appeared while the keys `held` were down.
    void Opened(const std::set<int>& held);

    // Whether the window must not see a press or release of `key`; `time` is the event's
    // timestamp in milliseconds, 0 when unknown.
    bool DropPress(int key, bool autoRepeat, std::uint64_t time);
    bool DropRelease(int key, bool autoRepeat, std::uint64_t time);

private:
    std::set<int> held_;                    // down since before the window appeared
    std::map<int, std::uint64_t> released_; // when each key was last let go
};

} // namespace brikko
