#pragma once
// Which key presses a freshly shown window should not answer: those of a key that was already
// down when it appeared, until that key is let go. A player still holding Space or Enter from the
// game must not skip a dialog or fill its edit with spaces; a key pressed in the window works and
// repeats as in any other window.
//
// The window need not see the release of a key held from before: the toolkit drops a release
// sent to the window that had the focus while the dialog was coming up. A held key repeats only
// as presses marked as repeats, or, under X11, as release/press pairs with one timestamp, so any
// other press of it is a new one.

#include <cstdint>
#include <map>
#include <set>

namespace brikko {

class KeyHoldGate {
public:
    // The window has appeared.
    void opened();

    // Whether the window must not see a press or release of `key`; `time` is the event's
    // timestamp in milliseconds, 0 when unknown.
    bool dropPress(int key, bool autoRepeat, std::uint64_t time);
    bool dropRelease(int key, bool autoRepeat, std::uint64_t time);

private:
    std::set<int> pressed_;                 // pressed since the window appeared, not let go
    std::map<int, std::uint64_t> released_; // when a key held from before was last let go
};

} // namespace brikko
