/*
 * Builds the new-game dialog and works it as a player would, checking its layout, its starting
 * options, the way a closing is reported, and its keyboard handling. The fixture makes a new
 * dialog for each test, so options changed in one test never reach the next. Tests that click or
 * type show the dialog first, act on its widgets, then read the outcome back through Tag,
 * levelIndex(), isChecked() and rndColorEnabled().
 */
#include "platform_qt/qt_app.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/panels.h"
#include "shell/new_game_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brikko {
namespace {

class NewGameDialogTest : public ::testing::Test {
protected:
    // Must stay declared before the dialog: members are built in this order and destroyed in
    // reverse, and a QWidget cannot be built before the QApplication exists.
    testing::QtAppFirst app;
    TfmNew dialog;
};

TEST_F(NewGameDialogTest, ControlsSitAtTheirPlacesWithTheirCaptions) {
    struct Place {
        QWidget* control;
        QRect rect;
        QString caption;
    };
    // Rectangles are relative to each control's parent: cbNext at 7, 15 is measured from the
    // corner of GroupBox1, which itself begins at 116, 8.
    const Place places[] = {
        {dialog.rgLevel, {9, 8, 102, 170}, " Starting level "},
        {dialog.GroupBox1, {116, 8, 177, 136}, " Options "},
        {dialog.cbNext, {7, 15, 159, 13}, "Show next figure"},
        {dialog.cbColors, {7, 30, 157, 14}, "Colors"},
        {dialog.cbRndColor, {21, 46, 146, 14}, "Random color"},
        {dialog.cbDownKey, {7, 60, 164, 18}, "Drop while keypressed"},
        {dialog.cbSuper, {7, 78, 163, 13}, "SUPER LEVEL"},
        {dialog.cbRules, {7, 94, 164, 13}, "Classic rules"},
        {dialog.Bevel2, {12, 42, 1, 11}, ""},
        {dialog.Bevel3, {12, 52, 8, 1}, ""},
        {dialog.Panel1, {117, 150, 85, 28}, ""},
        {dialog.Panel2, {208, 150, 85, 28}, ""},
        {dialog.Bevel1, {0, 0, 301, 185}, ""},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->geometry(), p.rect) << p.caption.toStdString();
        // Captions are compared only for check boxes and GroupFrame controls; for other kinds the
        // text merely labels a failure.
        if (auto* box = qobject_cast<QCheckBox*>(p.control)) {
            EXPECT_EQ(box->text(), p.caption);
        } else if (auto* group = dynamic_cast<GroupFrame*>(p.control)) {
            EXPECT_EQ(group->title(), p.caption);
        }
    }
    // The check boxes lie in the options group, the buttons fill their panels' client areas.
    EXPECT_EQ(dialog.cbDownKey->parentWidget(), dialog.GroupBox1);
    EXPECT_EQ(dialog.Bevel2->parentWidget(), dialog.GroupBox1);
    EXPECT_EQ(dialog.bbPlay->parentWidget(), dialog.Panel1);
    // A panel is 85 by 28. An edge of 2 pixels on each side leaves 85 - 4 = 81 by 28 - 4 = 24 for
    // its button, starting at 2, 2.
    EXPECT_EQ(dialog.bbPlay->geometry(), QRect(2, 2, 81, 24));
    EXPECT_EQ(dialog.bbCancel->geometry(), QRect(2, 2, 81, 24));
    EXPECT_EQ(dialog.bbPlay->text(), QStringLiteral("Play"));
    EXPECT_EQ(dialog.bbCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.bbPlay->font().bold());
    EXPECT_TRUE(dialog.bbCancel->font().bold());
    EXPECT_FALSE(dialog.cbNext->font().bold());
    EXPECT_EQ(dialog.client()->size(), QSize(301, 185));
    EXPECT_EQ(dialog.captionBar()->text(), QStringLiteral("New game"));
    EXPECT_TRUE(dialog.captionBar()->hasCloseBox());
    // Asserted, not just expected, because item(9) below needs ten entries. A caption is one ahead
    // of its index: index 0 reads "Level 1".
    ASSERT_EQ(dialog.rgLevel->count(), 10);
    EXPECT_EQ(dialog.rgLevel->item(0)->text(), QStringLiteral("Level 1"));
    EXPECT_EQ(dialog.rgLevel->item(9)->text(), QStringLiteral("Level 10"));
}

TEST_F(NewGameDialogTest, StartsWithTheOriginalOptions) {
    EXPECT_EQ(dialog.levelIndex(), 0);
    EXPECT_TRUE(dialog.isChecked(Option::cbNext));
    EXPECT_TRUE(dialog.isChecked(Option::cbColors));
    EXPECT_FALSE(dialog.isChecked(Option::cbRndColor));
    // Unchecked yet enabled: being enabled follows from "Colors" being on, not from the box's own
    // state.
    EXPECT_TRUE(dialog.rndColorEnabled());
    EXPECT_FALSE(dialog.isChecked(Option::cbDownKey));
    EXPECT_FALSE(dialog.isChecked(Option::cbSuper));
    EXPECT_TRUE(dialog.isChecked(Option::cbRules));
    // Checked but fixed, so the player cannot turn it off. The tab order test below relies on this
    // box being disabled.
    EXPECT_FALSE(dialog.cbRules->isEnabled());
}

TEST_F(NewGameDialogTest, TagTellsHowTheDialogWasClosed) {
    // Neither of the values a showing leaves behind, so the 1 read after show() proves that show()
    // itself sets Tag.
    dialog.Tag = 7;
    dialog.show();
    EXPECT_EQ(dialog.Tag, 1);
    EXPECT_EQ(dialog.focusWidget(), dialog.bbPlay);
    QTest::mouseClick(dialog.bbCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Tag, 1);

    dialog.show();
    // The close box is a region of the caption bar, so the click is aimed at its centre. It must
    // count as a cancel: the dialog hides and Tag stays 1.
    QTest::mouseClick(dialog.captionBar(), Qt::LeftButton, {},
                      dialog.captionBar()->closeBoxRect().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Tag, 1);

    dialog.show();
    QTest::mouseClick(dialog.bbPlay, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Tag, 2);

    // Each showing starts over at 1, and the options outlive the showing.
    dialog.show();
    EXPECT_EQ(dialog.Tag, 1);
    // Index 4 is the entry "Level 5". Both changes survive the Cancel that follows, so only Tag
    // tells a cancelled dialog from a played one.
    dialog.rgLevel->item(4)->click();
    dialog.cbSuper->click();
    QTest::mouseClick(dialog.bbCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.levelIndex(), 4);
    EXPECT_TRUE(dialog.isChecked(Option::cbSuper));
}

TEST_F(NewGameDialogTest, EnterOnAnOptionPlays) {
    // A player who ticks options and presses Enter means "Play", whatever has the focus.
    for (QWidget* focused :
         {static_cast<QWidget*>(dialog.cbSuper), static_cast<QWidget*>(dialog.rgLevel->item(3))}) {
        // Shown again on each pass, since the Enter of the pass before hid it. Showing also puts
        // Tag back to 1, so the 2 below belongs to this pass.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Tag, 2);
    }
}

TEST_F(NewGameDialogTest, ColorsEnablesRandomColorWithoutChangingIt) {
    dialog.show();
    dialog.cbRndColor->click();
    // "Random color" has to be on before "Colors" goes off; otherwise the check that its tick
    // survives would prove nothing.
    ASSERT_TRUE(dialog.isChecked(Option::cbRndColor));
    dialog.cbColors->click();
    EXPECT_FALSE(dialog.rndColorEnabled());
    EXPECT_TRUE(dialog.isChecked(Option::cbRndColor));
    dialog.cbColors->click();
    EXPECT_TRUE(dialog.rndColorEnabled());
    EXPECT_TRUE(dialog.isChecked(Option::cbRndColor));

    // A loaded game sets the boxes; "Random color" follows "Colors" there too.
    dialog.setChecked(Option::cbColors, false);
    // Cleared while the box is disabled: setChecked() must still reach it, and turning "Colors" on
    // again must enable the box without bringing the old tick back.
    dialog.setChecked(Option::cbRndColor, false);
    EXPECT_FALSE(dialog.rndColorEnabled());
    dialog.setChecked(Option::cbColors, true);
    EXPECT_TRUE(dialog.rndColorEnabled());
    EXPECT_FALSE(dialog.isChecked(Option::cbRndColor));
}

TEST_F(NewGameDialogTest, TabOrderRunsLevelButtonsThenOptions) {
    dialog.show();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // loop below sends each key to that widget.
    QApplication::setActiveWindow(&dialog);
    dialog.rgLevel->item(0)->setFocus();
    // One Tab leaves the whole level group, so its ten entries count as a single stop. The order
    // is not the one on the screen: cbSuper comes before cbDownKey although it lies lower, at 78
    // against 60.
    const QWidget* expected[] = {dialog.bbPlay,   dialog.bbCancel,   dialog.cbNext,
                                 dialog.cbColors, dialog.cbRndColor, dialog.cbSuper,
                                 dialog.cbDownKey};
    // "Classic rules" is disabled, so Tab passes it by.
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

} // namespace
} // namespace brikko
