#pragma once
// The small menu a right click on the title strip opens (also the Menu key and Shift+F10): the
// player's own choices, one row each.

#include <array>
#include <string_view>

#include "platform/qt/preferences.h"

class QAction;
class QMenu;

namespace brikko {

// A row switches one of the player's choices on and off.
struct TitleMenuRow {
    std::string_view text;
    Preference preference;
};

inline constexpr std::array<TitleMenuRow, 2> kTitleMenuRows{{
    {"Colour-blind palette", Preference::SafePalette},
    {"Marks on cells", Preference::CellMarks},
}};

// Adds a checkable action for each row to `menu`, checked as `preferences` has it; each action's
// data is its row's index in kTitleMenuRows.
void fillTitleMenu(QMenu& menu, const Preferences& preferences);

// The row of a chosen action of such a menu, or null for none.
const TitleMenuRow* titleMenuRowOf(const QAction* action);

} // namespace brikko
