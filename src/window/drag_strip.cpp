/*
 * Keeps what the application last said apart from what the game last heard, with inDrag_ marking a
 * focus loss held back from the game, and returns an event only when the game's view must change.
 */
#include "window/drag_strip.h"

namespace brikko {

bool FocusEvents::buttonReleased() {
    dragStartedMs_.reset();
    return inDrag_ && !applicationActive_;
}

std::optional<FocusEvents::Event> FocusEvents::pressSettled() {
    // If the focus came back in time, stateChanged() has already cleared inDrag_ and there is
    // nothing to report.
    if (!inDrag_ || applicationActive_) return std::nullopt;
    inDrag_ = false;
    if (!active_) return std::nullopt;
    active_ = false;
    return Event::Deactivate;
}

std::optional<FocusEvents::Event> FocusEvents::stateChanged(bool active, std::int64_t nowMs) {
    applicationActive_ = active;
    if (!active) {
        // For a press at 5000 ms, a loss at 5800 is held back and one at 6200 is reported.
        if (dragStartedMs_ && nowMs - *dragStartedMs_ <= kDragGraceMs) {
            inDrag_ = true;
            dragStartedMs_.reset();
            return std::nullopt;
        }
        dragStartedMs_.reset();
        if (!active_) return std::nullopt;
        active_ = false;
        return Event::Deactivate;
    }
    if (inDrag_) { // the drag is over: the game never heard of it
        inDrag_ = false;
        return std::nullopt;
    }
    if (active_) return std::nullopt;
    active_ = true;
    return Event::Activate;
}

} // namespace brikko
