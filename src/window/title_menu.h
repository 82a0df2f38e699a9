#pragma once
// The small menu a right click on the title strip opens (also the Menu key and Shift+F10): the
// player's own choices, one row each.

#include <array>
#include <optional>
#include <string_view>

#include "platform/qt/preferences.h"

class QAction;
class QMenu;

namespace brikko {

// A switch row turns one of the player's choices on and off; the zoom row opens a submenu of
// the zoom levels, the one in use checked, and of one level larger and smaller; the Controls row
// opens the Controls dialog.
enum class TitleMenuKind { Switch, Zoom, Controls };

struct TitleMenuRow {
    std::string_view text;
    std::optional<Preference> preference; // the choice a switch or the zoom keeps
    TitleMenuKind kind = TitleMenuKind::Switch;
};

inline constexpr std::array<TitleMenuRow, 4> kTitleMenuRows{{
    {"Colour-blind palette", Preference::SafePalette},
    {"Marks on cells", Preference::CellMarks},
    {"&Zoom", Preference::Zoom, TitleMenuKind::Zoom},
    {"&Controls...", std::nullopt, TitleMenuKind::Controls},
}};

// Adds an action for each row to `menu`: a checkable one, checked as `preferences` has it, for
// a switch; a submenu for the zoom; a plain one for a dialog. Each action's data names its row
// (and for the zoom its level).
void fillTitleMenu(QMenu& menu, const Preferences& preferences);

// What a chosen action of such a menu asks for: its row, and for the zoom the level in percent.
struct TitleMenuChoice {
    const TitleMenuRow* row;
    int value;
};
std::optional<TitleMenuChoice> titleMenuChoiceOf(const QAction* action);

} // namespace brikko
