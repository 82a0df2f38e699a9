// The dialogs are made the first time they are wanted; until then what they would say comes
// from where their making would take it, and once made they keep their state.

#include <QDialog>
#include <gtest/gtest.h>

#include "shell/boss_dialog.h"
#include "shell/new_game_dialog.h"
#include "window/window_fixture.h"

namespace brikko {
namespace {

class DialogsOnDemandTest : public ::testing::Test, public testing::WindowFixture {
protected:
    int dialogs() { return int(window->findChildren<QDialog*>().size()); }
};

TEST_F(DialogsOnDemandTest, NoneIsMadeWithTheWindowAndEachOnlyOnce) {
    make();
    EXPECT_EQ(dialogs(), 0);
    TfmNew* fmNew = shell->fmNew();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(shell->fmNew(), fmNew);
    shell->records(); // the record table's and the slots' five
    EXPECT_EQ(dialogs(), 6);
    shell->fmAbout();
    shell->fmBoss();
    EXPECT_EQ(dialogs(), 8);
}

// Loading a saved game sets the options before the new-game dialog has ever been shown.
TEST_F(DialogsOnDemandTest, OptionsSetBeforeTheNewGameDialogIsMadeAreTheOnesItShows) {
    make();
    for (const Option option : {Option::cbNext, Option::cbColors, Option::cbSuper})
        EXPECT_EQ(shell->Checked(option), StartsChecked(option));
    shell->SetChecked(Option::cbNext, !StartsChecked(Option::cbNext));
    shell->SetChecked(Option::cbSuper, !StartsChecked(Option::cbSuper));
    shell->SetRndColorEnabled(false);

    TfmNew& fmNew = *shell->fmNew();
    EXPECT_EQ(fmNew.isChecked(Option::cbNext), !StartsChecked(Option::cbNext));
    EXPECT_EQ(fmNew.isChecked(Option::cbSuper), !StartsChecked(Option::cbSuper));
    EXPECT_EQ(fmNew.isChecked(Option::cbColors), StartsChecked(Option::cbColors));
    EXPECT_FALSE(fmNew.rndColorEnabled());
    EXPECT_EQ(shell->Checked(Option::cbNext), !StartsChecked(Option::cbNext));
}

WindowSettings bossSettings() {
    WindowSettings stored;
    stored.BossEnabled = true;
    stored.BossTitle = "Quarterly report \x81\x8D"; // two bytes Windows-1252 leaves undefined
    stored.BossIcon = std::string(255, 'i');
    return stored;
}

TEST_F(DialogsOnDemandTest, BossValuesGoBackByteForByteWhenItsDialogWasNeverMade) {
    settings.stored = bossSettings();
    make();
    window->close();
    ASSERT_EQ(settings.written.size(), 1u);
    EXPECT_EQ(settings.written[0].BossTitle, bossSettings().BossTitle);
    EXPECT_EQ(settings.written[0].BossIcon, bossSettings().BossIcon);
    EXPECT_TRUE(settings.written[0].BossEnabled);
}

TEST_F(DialogsOnDemandTest, MinimisingWithTheBossOptionOnDisguisesBeforeItsDialogWasShown) {
    settings.stored = bossSettings();
    settings.stored->BossTitle = "Quarterly report";
    make();
    shell->AppMinimize(*window);
    EXPECT_EQ(window->windowTitle(), "Quarterly report");
    shell->AppRestore(*window);
    EXPECT_EQ(window->windowTitle(), "Brikko Classic 1.05");
    EXPECT_EQ(shell->fmBoss()->bossTitle(), "Quarterly report");
}

} // namespace
} // namespace brikko
