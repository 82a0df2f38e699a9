#pragma once
// The desktop's launch feedback (the busy cursor or the spinning entry that StartupNotify asks
// for) ends when the started program maps a window. A second start that hands over to the game
// already running maps none, so it ends the feedback itself.

namespace brikko {

// On X11, sends the startup notification "remove" for DESKTOP_STARTUP_ID; on Wayland the
// running game's activation with the start's token ends it instead. Does nothing without an
// id.
void endStartupFeedback();

} // namespace brikko
