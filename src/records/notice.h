#pragma once
// A message box of the record table or the slots, described without any toolkit: the Qt side
// turns it into a real box with the owner window it names.

#include <string>

namespace brikko {

enum class NoticeIcon { Error, Warning, Question };

// The window a message box belongs to.
enum class NoticeOwner { GameWindow, TableDialog, NameDialog, SlotDialog };

struct Notice {
    std::string text; // Windows-1252 bytes
    std::string caption;
    NoticeIcon icon = NoticeIcon::Error;
    NoticeOwner owner = NoticeOwner::TableDialog;
    bool yesNo = false; // Yes and No buttons instead of OK

    bool operator==(const Notice&) const = default;
};

} // namespace brikko
