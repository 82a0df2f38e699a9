#pragma once
// What the frameless dialogs and message boxes let the window manager do with them. Drawing
// their own title bars, they state their functions themselves: moving, and closing where they
// have a close box; never minimising, maximising or full screen. A window manager that offers
// those anyway (openbox keeps Iconify for every window, and full screen for every dialog) finds
// a modal dialog back in its place at once: its loop waits for the player, so it stays on view.

class QWidget;

namespace brikko {

enum class DialogFunctions { Move, MoveAndClose };

// Keeps `dialog` to these rules from now on, each time it is shown.
void keepAsModalDialog(QWidget* dialog, DialogFunctions functions);

} // namespace brikko
