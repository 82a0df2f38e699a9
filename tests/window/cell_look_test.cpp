// The player's colour choices in the game window: the safe palette and the marks change the
// figures' cells and nothing else, the title strip's menu switches them and keeps them, and
// nothing changes while nothing is chosen.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/paint_box.h"
#include "shell/new_game_dialog.h"
#include "window/cell_look.h"
#include "window/surface_box.h"
#include "window/title_menu.h"
#include "window/window_fixture.h"

namespace brikko {
namespace {

using testing::cellColor;
using testing::paintBox;
using testing::state;
using testing::surfaceBox;

class CellLookTest : public ::testing::Test, public testing::WindowFixture {
protected:
    QString preferencesFile() const {
        return QString::fromStdString((dir.path() / "config/brikko/preferences.ini").string());
    }
    Preferences stored{preferencesFile()};
};

// The field's pixel in the middle of the cell drawn at the well's top left in `colour`.
QColor drawnCell(TfmGame& window, int colour) {
    state(window).InGame = kTrue;
    window.DrawRect(0, 1, colour);
    return surfaceBox(window, "pbField")->surface().pixelColor(9, 10);
}

// How many pixels of the cell drawn at the well's top left in `colour` differ from `picture`.
int differingPixels(TfmGame& window, int colour, const QImage& picture) {
    state(window).InGame = kTrue;
    window.DrawRect(0, 1, colour);
    const QImage& field = surfaceBox(window, "pbField")->surface();
    int differing = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            differing += field.pixelColor(x, y + 1) != picture.pixelColor(x, y);
    return differing;
}

// The context menu request of a right click at `windowPos`, to the control under it, passed on
// to its parents as Qt does while none takes it.
void rightClick(TfmGame& window, QPoint windowPos) {
    QWidget* under = window.childAt(windowPos) ? window.childAt(windowPos) : &window;
    QContextMenuEvent event(QContextMenuEvent::Mouse, under->mapFrom(&window, windowPos),
                            window.mapToGlobal(windowPos));
    QApplication::sendEvent(under, &event);
}

QColor middleOf(const QImage& picture) {
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

TEST_F(CellLookTest, WithNothingChosenTheArchivesCellsAreDrawn) {
    preferences = &stored;
    TfmGame& window = make();
    EXPECT_EQ(window.cellLook(), CellLook{});
    for (int colour = 0; colour <= 7; ++colour)
        EXPECT_EQ(drawnCell(window, colour), cellColor(colour)) << colour;
}

TEST_F(CellLookTest, TheSafePaletteReplacesTheFigureCellsButNotTheEmptyOne) {
    stored.setFlag(Preference::SafePalette, true);
    preferences = &stored;
    TfmGame& window = make();
    EXPECT_EQ(drawnCell(window, 0), cellColor(0));
    for (int colour = 1; colour <= 7; ++colour)
        EXPECT_EQ(drawnCell(window, colour), middleOf(safeCellPicture(colour, 1))) << colour;
}

TEST_F(CellLookTest, MarksGoOverTheColouredCellsAndNotOverTheGreyOne) {
    stored.setFlag(Preference::CellMarks, true);
    preferences = &stored;
    TfmGame& window = make();
    for (int colour = 1; colour <= 6; ++colour)
        EXPECT_GE(differingPixels(window, colour, testing::cellPicture(colour)), 16) << colour;
    // the grey of "Colors" off keeps its look, and so does the empty cell
    EXPECT_EQ(differingPixels(window, 7, testing::cellPicture(7)), 0);
    EXPECT_EQ(differingPixels(window, 0, testing::cellPicture(0)), 0);
    // the cell's own colour shows around the mark
    const QImage& field = surfaceBox(window, "pbField")->surface();
    window.DrawRect(0, 1, 2);
    EXPECT_EQ(field.pixelColor(2, 3), cellColor(2));
}

// Opens the title strip's menu by `open`, then picks its row `row` (or none when negative)
// and reports the menu's rows and checks.
struct MenuSeen {
    bool opened = false;
    std::vector<std::pair<QString, bool>> rows;
};
MenuSeen throughTheMenu(const std::function<void()>& open, int row) {
    MenuSeen seen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        seen.opened = true;
        for (QAction* action : menu->actions())
            seen.rows.emplace_back(action->text(), action->isChecked());
        if (row < 0) {
            menu->close();
            return;
        }
        menu->setActiveAction(menu->actions().value(row));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    open();
    if (QWidget* left = QApplication::activePopupWidget()) left->close();
    return seen;
}

TEST_F(CellLookTest, ARightClickOnTheTitleStripSwitchesAChoiceAndKeepsIt) {
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const MenuSeen seen = throughTheMenu([&] { rightClick(window, QPoint(100, 10)); }, 1);
    ASSERT_TRUE(seen.opened);
    ASSERT_EQ(seen.rows.size(), kTitleMenuRows.size());
    EXPECT_EQ(seen.rows[0], std::make_pair(QStringLiteral("Colour-blind palette"), false));
    EXPECT_EQ(seen.rows[1], std::make_pair(QStringLiteral("Marks on cells"), false));
    EXPECT_EQ(window.cellLook(), (CellLook{false, true}));
    EXPECT_GE(differingPixels(window, 1, testing::cellPicture(1)), 16);

    Preferences next(preferencesFile());
    EXPECT_EQ(next.load(), Preferences::LoadResult::Read);
    EXPECT_TRUE(next.flag(Preference::CellMarks));

    // The menu shows the choice as it now is; switching it again brings the old cells back.
    const MenuSeen again = throughTheMenu([&] { rightClick(window, QPoint(10, 20)); }, 1);
    ASSERT_TRUE(again.opened);
    EXPECT_TRUE(again.rows[1].second);
    EXPECT_EQ(drawnCell(window, 1), cellColor(1));
}

TEST_F(CellLookTest, OnlyTheTitleStripOpensTheMenu) {
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    // below the strip, and right of it over the minimise and close plates
    for (const QPoint at : {QPoint(100, 40), QPoint(225, 10), QPoint(60, 200)}) {
        const MenuSeen seen = throughTheMenu([&] { rightClick(window, at); }, 0);
        EXPECT_FALSE(seen.opened) << at.x() << "," << at.y();
    }
    EXPECT_EQ(window.cellLook(), CellLook{});
}

TEST_F(CellLookTest, TheMenuKeyAndShiftF10OpenTheMenuAndReachNoGameCommand) {
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key key : {Key{Qt::Key_Menu, Qt::NoModifier}, Key{Qt::Key_F10, Qt::ShiftModifier}}) {
        const MenuSeen seen =
            throughTheMenu([&] { QTest::keyClick(&window, key.key, key.modifiers); }, 0);
        EXPECT_TRUE(seen.opened) << key.key;
        EXPECT_TRUE(window.isVisible()) << key.key; // Shift+F10 did not quit
    }
    // switched on by the first and off again by the second
    EXPECT_EQ(window.cellLook(), CellLook{});
    EXPECT_FALSE(stored.flag(Preference::SafePalette));
}

TEST_F(CellLookTest, ARunningGameWaitsWhileTheMenuIsOpen) {
    preferences = &stored;
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });
    QTest::keyClick(&window, Qt::Key_F4);
    const GameState& game = state(window);
    ASSERT_EQ(game.InGame, kTrue);
    ASSERT_EQ(game.Paused, kFalse);

    bool pausedInTheMenu = false;
    QTimer::singleShot(0, [&] { pausedInTheMenu = game.Paused != kFalse; });
    const MenuSeen seen = throughTheMenu([&] { QTest::keyClick(&window, Qt::Key_Menu); }, -1);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(pausedInTheMenu);
    EXPECT_EQ(game.InGame, kTrue);
    EXPECT_EQ(game.Paused, kFalse); // going on once the menu is closed
}

} // namespace
} // namespace brikko
