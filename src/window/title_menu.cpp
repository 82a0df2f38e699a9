#include "window/title_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/qt/text.h"

namespace brikko {

void fillTitleMenu(QMenu& menu, const Preferences& preferences) {
    for (std::size_t i = 0; i < kTitleMenuRows.size(); ++i) {
        const TitleMenuRow& row = kTitleMenuRows[i];
        QAction* action = menu.addAction(qs(row.text));
        action->setCheckable(true);
        action->setChecked(preferences.flag(row.preference));
        action->setData(static_cast<int>(i));
    }
}

const TitleMenuRow* titleMenuRowOf(const QAction* action) {
    if (!action) return nullptr;
    bool ok = false;
    const int index = action->data().toInt(&ok);
    if (!ok || index < 0 || index >= int(kTitleMenuRows.size())) return nullptr;
    return &kTitleMenuRows[static_cast<std::size_t>(index)];
}

} // namespace brikko
