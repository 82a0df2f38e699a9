#pragma once
// The program's own cursor and icon from its resources, with stand-ins when a resource is
// missing.

#include <QCursor>
#include <QIcon>

namespace brikko {

inline constexpr char kHandCursorResource[] = ":/brikko/crhand.png";
inline constexpr char kProgramIconResource[] = ":/brikko/mainicon.ico";

// The pointing hand of the link labels, hot spot (5, 1); Qt's pointing hand if the resource is
// missing.
QCursor handCursor();

// The program's icon ("MAINICON"); an empty icon if the resource is missing.
QIcon programIcon();

} // namespace brikko
