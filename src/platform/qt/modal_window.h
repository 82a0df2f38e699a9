#pragma once
// What the frameless dialogs and message boxes let the window manager do with them. Drawing
// their own title bars, they state their functions themselves: moving, and closing where they
// have a close box; never minimising, maximising or full screen. A window manager may offer
// those anyway (openbox keeps Iconify for every window, and full screen for every dialog): a
// modal dialog, whose loop waits for the player, then goes back to its place at once, unless it
// was minimised with the window it belongs to, the whole program, which brings it back.

class QWidget;

namespace brikko {

enum class DialogFunctions { Move, MoveAndClose };

// Keeps `dialog` to these rules from now on, each time it is shown.
void keepAsModalDialog(QWidget* dialog, DialogFunctions functions);

} // namespace brikko
