// The Controls dialog: a command takes the key pressed after Enter, Tab and Enter included; a key
// or button of another command is refused with a line naming it; Escape leaves the wait and then
// the dialog; "Defaults" brings the game's own table back.

#include "platform_qt/qt_app.h"

#include "shell/controls_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace brikko {
namespace {

// Opens the dialog with the focus on its command table and gives the tests two views of a binding:
// keysOf reads the stored keys and shownKeys the text in the table. Checking both catches a change
// that reaches one and not the other.
class ControlsDialogTest : public ::testing::Test {
protected:
    ControlsDialogTest() {
        dialog.show();
        // Makes the dialog active within Qt at once, so focusWidget() in the helpers and tests has
        // a widget to return.
        QApplication::setActiveWindow(&dialog);
        dialog.tvKeys->setFocus();
    }
    ~ControlsDialogTest() override { dialog.hide(); }

    // Selects `command`, presses Enter on the table and then `key` with `modifiers`.
    void give(KeyCommand command, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        dialog.select(command);
        QTest::keyClick(dialog.tvKeys, Qt::Key_Return);
        // Enter must only start the wait and not bind itself. If this fails, ASSERT_EQ leaves
        // give() but the calling test goes on.
        ASSERT_EQ(dialog.waiting(), TfmControls::Waiting::FirstKey);
        // Sent to whatever has the focus, as a real key press would be, since the wait may have
        // moved it away from the table.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    CommandKeys keysOf(KeyCommand command) const {
        // Keys are stored by command index, and the table's rows follow the same index.
        return dialog.controls().keys[CommandIndex(command)];
    }
    QString shownKeys(KeyCommand command) const {
        // Column 0 holds the command's text, column 1 its keys and column 2 its pad buttons.
        return dialog.tvKeys->topLevelItem(int(CommandIndex(command)))->text(1);
    }

    // Declared before the dialog because a widget needs a living application object; the dialog is
    // destroyed first.
    testing::QtAppFirst app;
    TfmControls dialog;
};

TEST_F(ControlsDialogTest, EveryCommandOfTheKeyTableIsListedWithItsKeysAndButtons) {
    ASSERT_EQ(dialog.tvKeys->topLevelItemCount(), int(kKeyTable.size()));
    // The text is handed over with its length, so it need not end in a zero byte.
    for (const KeyTableRow& row : kKeyTable)
        EXPECT_EQ(dialog.tvKeys->topLevelItem(int(CommandIndex(row.command)))->text(0),
                  QString::fromUtf8(row.text.data(), qsizetype(row.text.size())));
    EXPECT_EQ(shownKeys(KeyCommand::Drop), "Space, Down");
    EXPECT_EQ(shownKeys(KeyCommand::Boss), "Backspace");
    EXPECT_EQ(dialog.tvKeys->topLevelItem(int(CommandIndex(KeyCommand::Turn)))->text(2),
              "A, D-pad up");
}

TEST_F(ControlsDialogTest, ACommandTakesTheKeyPressedAfterEnterWhateverTheKey) {
    // CommandKeys is a first and a second key, with 0 for none. Enter and then a key sets the
    // first one: Turn goes from Up to {'W', 0}.
    struct Case {
        KeyCommand command;
        Qt::Key key;
        CommandKeys keys;
    } cases[] = {
        {KeyCommand::Turn, Qt::Key_W, {'W', 0}},
        {KeyCommand::Pause, Qt::Key_Tab, {vk::Tab, 0}}, // not a move of the focus
        {KeyCommand::NewGame, Qt::Key_Home, {vk::Home, 0}},
        {KeyCommand::Drop, Qt::Key_Down, {vk::Down, vk::Space}}, // its own second key moves up
        {KeyCommand::MoveLeft, Qt::Key_Left, {vk::Left, 0}},     // its own key: no change
    };
    // The cases share one dialog and are not reset, so each works on the table the earlier ones
    // left.
    for (const Case& c : cases) {
        // Adds the command's name to failures in this pass, those inside give() included.
        SCOPED_TRACE(kKeyTable[CommandIndex(c.command)].name);
        give(c.command, c.key);
        EXPECT_EQ(dialog.waiting(), TfmControls::Waiting::Nothing);
        EXPECT_EQ(keysOf(c.command), c.keys);
        EXPECT_EQ(shownKeys(c.command), keysText(c.keys));
    }
    EXPECT_TRUE(dialog.isVisible()) << "no key pressed in a wait closes the dialog";

    dialog.select(KeyCommand::Turn);
    // Adds a second key and keeps the first. Up is free again because W replaced it in the first
    // case above, so Turn ends with W and Up.
    dialog.bbAddKey->click();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(keysOf(KeyCommand::Turn), (CommandKeys{'W', vk::Up}));
}

TEST_F(ControlsDialogTest, AKeyOfAnotherCommandIsRefusedNamingThatCommand) {
    struct Case {
        KeyCommand command;
        Qt::Key key;
        const char* owner;
    } cases[] = {
        {KeyCommand::Turn, Qt::Key_Space, "\"Drop\""},
        {KeyCommand::MoveLeft, Qt::Key_F10, "\"Quit\""},
        {KeyCommand::Help, Qt::Key_Backspace, "\"Boss\""},
        {KeyCommand::Quit, Qt::Key_Return, "\"New game or pause\""}, // Enter is taken too
    };
    // A refused key must change nothing, so this one snapshot serves for the whole test.
    const Controls before = dialog.controls();
    for (const Case& c : cases) {
        give(c.command, c.key);
        EXPECT_TRUE(dialog.message().contains(c.owner)) << dialog.message().toStdString();
        EXPECT_EQ(dialog.controls(), before);
    }
    // Ctrl, Alt and Shift make the window's own keys (the zoom's Ctrl+0 among them).
    for (const Qt::KeyboardModifier modifier :
         {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier}) {
        // The key is refused because of the modifier, and the message must say that a key is taken
        // alone instead of naming an owner.
        give(KeyCommand::Turn, Qt::Key_0, modifier);
        EXPECT_EQ(dialog.controls(), before) << modifier;
        EXPECT_TRUE(dialog.message().contains("alone")) << dialog.message().toStdString();
    }
    // Escape leaves the wait without a change, and then the dialog.
    give(KeyCommand::Turn, Qt::Key_Escape);
    // The wait uses up the first Escape. Only the next one, sent when nothing is awaited, closes
    // the dialog, and it does so as Rejected.
    EXPECT_EQ(dialog.controls(), before);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.tvKeys, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ControlsDialogTest, APadButtonIsTakenOnlyWhileOneIsAwaitedAndNeverTwice) {
    // The result tells whether the dialog used up the press, not whether a binding changed: it is
    // false when nothing is awaited, and true for a button that is accepted, refused or ignored
    // during a wait for a key.
    EXPECT_FALSE(dialog.padButtonPressed(PadButton::A)) << "not waiting: the pad is the keyboard";
    dialog.select(KeyCommand::Pause);
    dialog.bbPad->click();
    EXPECT_TRUE(dialog.padButtonPressed(PadButton::B));
    EXPECT_TRUE(dialog.message().contains("\"Drop\"")) << dialog.message().toStdString();
    // B belongs to Drop, so Pause does not get it and the pad table is still the original one.
    EXPECT_EQ(dialog.controls().pads, originalPadBindings());

    dialog.select(KeyCommand::Drop);
    // Clearing takes away Drop's second key, leaving {Space, 0}, and also frees its button B,
    // which Pause can then take.
    dialog.bbClear->click();
    EXPECT_EQ(keysOf(KeyCommand::Drop), (CommandKeys{vk::Space, 0}));
    dialog.select(KeyCommand::Pause);
    dialog.bbPad->click();
    EXPECT_TRUE(dialog.padButtonPressed(PadButton::B));
    // Pads are stored the other way round from keys, from button to command. A button can thus
    // have one command at most, while a command can have several buttons, as "B, Start" shows.
    EXPECT_EQ(dialog.controls().pads[padButtonIndex(PadButton::B)], KeyCommand::Pause);
    EXPECT_EQ(dialog.tvKeys->topLevelItem(int(CommandIndex(KeyCommand::Pause)))->text(2),
              "B, Start");

    dialog.bbSetKey->click(); // while a key is awaited the pad gives nothing
    EXPECT_TRUE(dialog.padButtonPressed(PadButton::A));
    // A was used up by the wait for a key but stays with Turn.
    EXPECT_EQ(dialog.controls().pads[padButtonIndex(PadButton::A)], KeyCommand::Turn);
}

TEST_F(ControlsDialogTest, DefaultsBringTheGamesOwnTableBackAndOkKeepsWhatIsShown) {
    Controls changed;
    // One change to the keys and one to the pad, so "Defaults" has to reset both halves to match
    // Controls{}. An empty optional is a button without a command.
    changed.keys[CommandIndex(KeyCommand::Turn)] = {'W', 0};
    changed.pads[padButtonIndex(PadButton::Guide)] = std::nullopt;
    dialog.setControls(changed);
    // setControls must refresh the table's text as well as the stored keys.
    EXPECT_EQ(shownKeys(KeyCommand::Turn), "W");
    dialog.bbDefaults->click();
    EXPECT_EQ(dialog.controls(), Controls{});
    EXPECT_EQ(shownKeys(KeyCommand::Turn), "Up");
    // Made after "Defaults", so the last check shows that "Ok" keeps a later change and does not
    // fall back to the default table.
    give(KeyCommand::Quit, Qt::Key_Q);
    dialog.bbOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(keysOf(KeyCommand::Quit), (CommandKeys{'Q', 0}));
}

} // namespace
} // namespace brikko
