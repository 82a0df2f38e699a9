// The player's own keys in the game window: the title strip's "Controls..." row opens the dialog
// inside the menu's pause, the keys it ends with play the game and are kept, and a cancelled
// dialog changes nothing.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "shell/controls_dialog.h"
#include "shell/new_game_dialog.h"
#include "window/title_menu.h"
#include "window/window_fixture.h"

namespace brikko {
namespace {

using testing::state;

std::size_t controlsRow() {
    for (std::size_t i = 0; i < kTitleMenuRows.size(); ++i)
        if (kTitleMenuRows[i].kind == TitleMenuKind::Controls) return i;
    return kTitleMenuRows.size();
}

class ControlsInTheWindow : public ::testing::Test, public testing::WindowFixture {
protected:
    QString preferencesFile() const {
        return QString::fromStdString((dir.path() / "config/brikko/preferences.ini").string());
    }

    // Starts a game through F4 and "Play".
    void startGame(TfmGame& window) {
        TfmNew& fmNew = *shell->fmNew();
        QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });
        QTest::keyClick(&window, Qt::Key_F4);
        ASSERT_EQ(state(window).InGame, kTrue);
    }

    // Opens the menu with the Menu key, chooses its Controls row, and in the dialog gives Turn the
    // key W and leaves through `leave`; whether the game stood paused while the dialog was open.
    bool giveTurnW(TfmGame& window, bool ok) {
        bool dialogSeen = false, paused = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            menu->setActiveAction(menu->actions().value(int(controlsRow())));
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TfmControls*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialogSeen = true;
                paused = state(window).Paused != kFalse;
                dialog->select(KeyCommand::Turn);
                QTest::keyClick(dialog->tvKeys, Qt::Key_Return);
                QTest::keyClick(dialog->tvKeys, Qt::Key_W);
                (ok ? dialog->bbOk : dialog->bbCancel)->click();
            });
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(&window, Qt::Key_Menu);
        if (QWidget* left = QApplication::activePopupWidget()) left->close();
        EXPECT_TRUE(dialogSeen);
        return paused;
    }

    Preferences stored{preferencesFile()};
};

TEST_F(ControlsInTheWindow, TheMenusRowOpensTheDialogInsideThePauseAndItsKeysPlayAndAreKept) {
    ASSERT_LT(controlsRow(), kTitleMenuRows.size());
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    startGame(window);

    EXPECT_TRUE(giveTurnW(window, true)) << "the game waits while the dialog is open";
    const GameState& game = state(window);
    EXPECT_EQ(game.Paused, kFalse) << "and goes on after it";
    const auto turn = game.FigTurn;
    QTest::keyClick(&window, Qt::Key_Up);
    EXPECT_EQ(game.FigTurn, turn) << "Up no longer turns";
    QTest::keyClick(&window, Qt::Key_W);
    EXPECT_NE(game.FigTurn, turn) << "W turns";

    // Kept for the next run, and only that row.
    Preferences next(preferencesFile());
    ASSERT_EQ(next.load(), Preferences::LoadResult::Read);
    Controls expected;
    expected.keys[CommandIndex(KeyCommand::Turn)] = {'W', 0};
    EXPECT_EQ(loadControls(next), expected);
    EXPECT_EQ(window.controls(), expected);
}

TEST_F(ControlsInTheWindow, ACancelledDialogChangesNoKeyAndWritesNothing) {
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    giveTurnW(window, false);
    EXPECT_EQ(window.controls(), Controls{});
    EXPECT_EQ(window.engine().Keys(), OriginalKeys());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config/brikko/preferences.ini"));
}

TEST_F(ControlsInTheWindow, KeysReadWithThePreferencesPlayFromTheStart) {
    {
        Controls chosen;
        chosen.keys[CommandIndex(KeyCommand::MoveLeft)] = {'A', 0};
        Preferences first(preferencesFile());
        first.load();
        ASSERT_EQ(saveControls(first, chosen), Preferences::SaveResult::Saved);
    }
    stored.load();
    preferences = &stored;
    TfmGame& window = make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    startGame(window);
    const GameState& game = state(window);
    const int x = game.FigX;
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(game.FigX, x);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(game.FigX, x - 1);
}

} // namespace
} // namespace brikko
