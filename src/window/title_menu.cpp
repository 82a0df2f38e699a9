/*
 * Builds the title menu from the table of rows and turns a chosen action back into its row. The
 * two halves meet in the action's data: an ordinary row carries its index, a zoom level the pair
 * of index and percent. fillTitleMenu and titleMenuChoiceOf must therefore agree on these two
 * forms. Check marks show the preferences as they were when the menu was filled.
 */
#include "window/title_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "platform/qt/text.h"
#include "platform/qt/zoom.h"

namespace brikko {

namespace {

// A level of the zoom as the menu names it, its last digit its key: "1.&5×".
QString levelText(int percent) {
    // The name's last character makes way for the multiplication sign. With "1.5" left, the length
    // is 3 and the '&' goes in at 2, before the 5.
    QString name = QString::fromLatin1(zoomName(percent));
    name.chop(1);
    name.insert(name.size() - 1, QLatin1Char('&'));
    return name + QChar(0x00D7);
}

void addZoomMenu(QMenu& menu, std::size_t index, const TitleMenuRow& row, int current) {
    QMenu* levels = menu.addMenu(qs(row.text));
    levels->setObjectName(QStringLiteral("zoomMenu"));
    // The submenu's own action carries the bare index without a percent, by which
    // titleMenuChoiceOf tells it from a level.
    levels->menuAction()->setData(static_cast<int>(index));
    auto add = [&](const QString& text, int percent) {
        QAction* action = levels->addAction(text);
        action->setData(QVariantList{static_cast<int>(index), percent});
        return action;
    };
    // Larger and Smaller carry the percent they lead to, so choosing one is the same as choosing
    // that level. At the end of the range the next level equals the current one and the entry is
    // disabled. The text after the tab is only shown; it sets no shortcut.
    add(QStringLiteral("&Larger\tCtrl++"), largerZoom(current))
        ->setEnabled(largerZoom(current) != current);
    add(QStringLiteral("&Smaller\tCtrl+-"), smallerZoom(current))
        ->setEnabled(smallerZoom(current) != current);
    levels->addSeparator();
    // The group is exclusive by default, so one level is checked at a time; the submenu owns it.
    auto* group = new QActionGroup(levels);
    for (const int percent : kZoomPercents) {
        QString text = levelText(percent);
        if (percent == kNoZoomPercent) text += QStringLiteral("\tCtrl+0");
        QAction* action = add(text, percent);
        action->setCheckable(true);
        action->setChecked(percent == current);
        group->addAction(action);
    }
}

} // namespace

void fillTitleMenu(QMenu& menu, const Preferences& preferences) {
    for (std::size_t i = 0; i < kTitleMenuRows.size(); ++i) {
        const TitleMenuRow& row = kTitleMenuRows[i];
        if (row.kind == TitleMenuKind::Zoom) {
            // Zoom and Switch rows must have a preference, as it is dereferenced for both.
            addZoomMenu(menu, i, row, preferences.value(*row.preference));
            continue;
        }
        QAction* action = menu.addAction(qs(row.text));
        if (row.kind == TitleMenuKind::Switch) {
            action->setCheckable(true);
            action->setChecked(preferences.flag(*row.preference));
        }
        action->setData(static_cast<int>(i));
    }
}

std::optional<TitleMenuChoice> titleMenuChoiceOf(const QAction* action) {
    if (!action) return std::nullopt;
    const QVariant data = action->data();
    // A plain index converts to an empty list, so a size of 2 marks a zoom level.
    const QVariantList pair = data.toList();
    bool ok = false;
    const int index = (pair.size() == 2 ? pair.at(0) : data).toInt(&ok);
    if (!ok || index < 0 || index >= int(kTitleMenuRows.size())) return std::nullopt;
    const TitleMenuRow& row = kTitleMenuRows[static_cast<std::size_t>(index)];
    if (row.kind != TitleMenuKind::Zoom) return TitleMenuChoice{&row, 0};
    // The zoom's own row opens its submenu and asks for nothing.
    if (pair.size() != 2) return std::nullopt;
    const int percent = pair.at(1).toInt(&ok);
    if (!ok || !isZoomPercent(percent)) return std::nullopt;
    return TitleMenuChoice{&row, percent};
}

} // namespace brikko
