#pragma once
// Loading a window icon from a file the user chose.

#include <QIcon>
#include <QString>
#include <optional>

namespace brikko {

// The largest icon file read; anything bigger is not taken for an icon.
inline constexpr qint64 kMaxIconFileBytes = 1 << 20;

// The icon in a Windows icon file (every image it holds), or nothing when the file is missing,
// unreadable, too big, or not an icon file.
std::optional<QIcon> loadIconFile(const QString& fileName);

} // namespace brikko
