#pragma once
// The strip at the top left of the borderless window that drags it like a title bar, and the
// focus changes that a drag brings about, which must not count as the player leaving the game.

#include <cstdint>
#include <optional>

namespace brikko {

// A point measured from the window's top-left corner drags the window when it lies left of the
// minimise button and above the music row.
inline constexpr int kDragStripWidth = 218;
inline constexpr int kDragStripHeight = 30;
constexpr bool inDragStrip(int x, int y) {
    return y < kDragStripHeight && x < kDragStripWidth;
}

// Turns the application's focus changes into the game's activate and deactivate events,
// leaving out the deactivation and reactivation that the window manager makes around a drag.
// The window manager's move lasts while the button that started it is held, so a focus loss
// after the button came back up is the player's own. A focus lost during the press that has
// not come back a moment after its release went to another program: the game hears of it then.
class FocusEvents {
public:
    enum class Event { Activate, Deactivate };

    // A press in the drag strip has just started a move at `nowMs`.
    void dragStarted(std::int64_t nowMs) { dragStartedMs_ = nowMs; }
    // The button of that press was released: no move is in progress (any more). True when a
    // focus loss was taken as the drag's own and the focus is still away: call pressSettled()
    // kSettleMs later, when the window manager has given back the focus it took for the move.
    bool buttonReleased();
    // The deactivation for the game when the focus lost during the press stayed away.
    std::optional<Event> pressSettled();

    // The application became active (true) or inactive (false) at `nowMs`; the event for the
    // game, or nothing when the change belongs to a drag or changes nothing.
    std::optional<Event> stateChanged(bool active, std::int64_t nowMs);

    // How long after the start of a drag a loss of focus is still taken as the drag's own.
    static constexpr std::int64_t kDragGraceMs = 1000;
    // How long after the end of a drag its focus is waited for (it comes back within a few
    // milliseconds of the release).
    static constexpr int kSettleMs = 300;

private:
    std::optional<std::int64_t> dragStartedMs_; // pressed in the strip and not released
    bool inDrag_ = false;                       // a deactivation was taken as the drag's own
    bool active_ = true;                        // as the game last heard it
    bool applicationActive_ = true;             // as the application last said
};

} // namespace brikko
