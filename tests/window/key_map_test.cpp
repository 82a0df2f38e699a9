// The player's own keys: kept in the preferences file and read back, a key of another command
// refused, the game's own table back, and a damaged row that leaves only its command as it was.

#include "window/key_map.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "category_warnings.h"
#include "platform/qt/virtual_key.h"
#include "platform_qt/qt_app.h"
#include "temp_dir.h"

namespace brikko {
namespace {

using testing::TempDir;

// Reads the whole file into one string, so rows can be looked for by plain text search. A file
// that can't be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns a reference into `controls`, so the tests both compare a command's keys and overwrite
// them through it.
CommandKeys& keysOf(Controls& controls, KeyCommand command) {
    return controls.keys[CommandIndex(command)];
}

// The map runs from button to command, so a button has at most one command while a command can
// have several buttons. `std::nullopt` stands for a button without a command, written as `none` in
// the file.
std::optional<KeyCommand>& commandOf(Controls& controls, PadButton button) {
    return controls.pads[padButtonIndex(button)];
}

// Counts the warnings of the preferences' category while it lives.
class Warnings : public testing::CategoryWarnings {
public:
    Warnings() : CategoryWarnings("brikko.preferences") {}
};

class KeyMapTest : public ::testing::Test {
protected:
    KeyMapTest() { testing::qtApp(); }

    // Builds a new object from the file on each call, so what a test checks has been through the
    // disk and not just memory. The load result is dropped: the file need not exist yet, as before
    // a first save.
    Preferences loaded() const {
        Preferences preferences(file);
        preferences.load();
        return preferences;
    }
    void writeFile(const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the next `loaded()`.
        std::ofstream(dir.path() / "preferences.ini", std::ios::trunc) << text;
    }

    // Must stay declared before `file`, whose initializer calls `dir.path()`; members are
    // initialized in declaration order.
    TempDir dir;
    QString file = QString::fromStdString((dir.path() / "preferences.ini").string());
};

TEST_F(KeyMapTest, EveryChosenKeyAndButtonComesBackFromTheFile) {
    Controls chosen;
    // A command has two places for keys, and 0 leaves the second one empty. `vk::Numpad0 + 4` is
    // the keypad's 4, which the file spells `Num+4`.
    keysOf(chosen, KeyCommand::MoveLeft) = {'A', vk::Numpad0 + 4};
    keysOf(chosen, KeyCommand::MoveRight) = {'D', 0};
    keysOf(chosen, KeyCommand::Drop) = {vk::Down, vk::Tab};
    keysOf(chosen, KeyCommand::Pause) = {'P', vk::Pause};
    keysOf(chosen, KeyCommand::Boss) = {vk::Delete, 0};
    commandOf(chosen, PadButton::A) = KeyCommand::Drop;
    commandOf(chosen, PadButton::Guide) = std::nullopt;
    {
        // The block ends this object's life before the file is read again, so the comparison below
        // rests on saved text only.
        Preferences preferences = loaded();
        EXPECT_EQ(saveControls(preferences, chosen), Preferences::SaveResult::Saved);
    }
    // Created before the load, since it counts only the warnings given during its lifetime.
    Warnings warnings;
    EXPECT_EQ(loadControls(loaded()), chosen);
    EXPECT_EQ(warnings.count(), 0);

    // Keys by name, and only the rows that differ from the game's own.
    const std::string text = readText(dir.path() / "preferences.ini");
    for (const char* row : {"moveLeft=A, Num+4", "drop=Down, Tab", "boss=Del", "a=drop",
                            "guide=none", "pause=P, Pause"})
        EXPECT_NE(text.find(row), std::string::npos) << row << " in\n" << text;
    for (const char* row : {"turn=", "quit=", "dpadUp="})
        EXPECT_EQ(text.find(row), std::string::npos) << row << " in\n" << text;

    // Saving the same choice over a freshly read file must find no row to change.
    Preferences preferences = loaded();
    EXPECT_EQ(saveControls(preferences, chosen), Preferences::SaveResult::Unchanged);
}

TEST_F(KeyMapTest, TheDefaultsTakeEveryRowOutOfTheFileAndLeaveTheOthers) {
    // One row in each of three groups: saving the defaults has to remove the key and pad rows but
    // keep the colour row.
    writeFile("[colours]\ncellMarks=true\n[keys]\nturn=W\n[pads]\nstart=quit\n");
    Preferences preferences = loaded();
    Controls controls = loadControls(preferences);
    EXPECT_EQ(keysOf(controls, KeyCommand::Turn), (CommandKeys{'W', 0}));
    EXPECT_EQ(commandOf(controls, PadButton::Start), KeyCommand::Quit);

    EXPECT_EQ(saveControls(preferences, Controls{}), Preferences::SaveResult::Saved);
    EXPECT_EQ(loadControls(loaded()), Controls{});
    const std::string text = readText(dir.path() / "preferences.ini");
    EXPECT_EQ(text.find("turn"), std::string::npos) << text;
    EXPECT_EQ(text.find("start"), std::string::npos) << text;
    EXPECT_TRUE(loaded().flag(Preference::CellMarks)) << text;
}

TEST_F(KeyMapTest, WithoutAFileEveryKeyIsTheGamesOwnAndNothingIsWritten) {
    // The folder `none` doesn't exist either, so the last check shows that an unchanged save
    // doesn't even create the directory.
    Preferences preferences(QString::fromStdString((dir.path() / "none/p.ini").string()));
    EXPECT_EQ(preferences.load(), Preferences::LoadResult::Missing);
    EXPECT_EQ(loadControls(preferences), Controls{});
    EXPECT_EQ(loadControls(preferences).keys, OriginalKeys());
    EXPECT_EQ(saveControls(preferences, Controls{}), Preferences::SaveResult::Unchanged);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

TEST_F(KeyMapTest, ADamagedRowGivesItsCommandTheGamesOwnWithALineWhy) {
    // The first six `turn` rows fail on their own: an unknown name, three keys for two places, a
    // key that can't be assigned, a modifier combination, the same key twice, and an empty value.
    // The last two are well formed but clash with another command.
    struct Case {
        const char* rows;                  // the [keys] and [pads] rows of the file
        KeyCommand damaged;                // left at the game's own keys
        std::optional<CommandKeys> chosen; // the keys of moveRight, read from its good row
    } cases[] = {
        {"[keys]\nturn=Wobble\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        {"[keys]\nturn=W, X, Y\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        {"[keys]\nturn=Esc\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        {"[keys]\nturn=Ctrl+W\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        {"[keys]\nturn=W, W\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        {"[keys]\nturn=\nmoveRight=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        // a key of another command: the later row goes back
        {"[keys]\nmoveRight=D\nturn=D\n", KeyCommand::Turn, CommandKeys{'D', 0}},
        // a key the other command has as its own: the changed one goes back
        {"[keys]\nmoveRight=Up\n", KeyCommand::MoveRight, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        writeFile(c.rows);
        // Constructed anew for each case, so the expected count of 1 belongs to that file alone.
        Warnings warnings;
        Controls controls = loadControls(loaded());
        EXPECT_EQ(warnings.count(), 1);
        EXPECT_EQ(keysOf(controls, c.damaged), kKeyTable[CommandIndex(c.damaged)].keys);
        // With `moveRight=Up` the damaged row is `moveRight` itself, so `chosen` is empty and the
        // table's own keys are expected.
        EXPECT_EQ(keysOf(controls, KeyCommand::MoveRight),
                  c.chosen.value_or(kKeyTable[CommandIndex(KeyCommand::MoveRight)].keys));
        EXPECT_EQ(keysOf(controls, KeyCommand::Drop), (CommandKeys{vk::Space, vk::Down}));
    }

    // An unknown command name puts only its own button back: Start returns to Pause, while the
    // good row after it is still read.
    writeFile("[pads]\nstart=dance\nback=quit\n");
    Warnings warnings;
    Controls controls = loadControls(loaded());
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(commandOf(controls, PadButton::Start), KeyCommand::Pause);
    EXPECT_EQ(commandOf(controls, PadButton::Back), KeyCommand::Quit);
}

TEST_F(KeyMapTest, AKeyOrButtonOfAnotherCommandIsRefusedAndNamesIt) {
    Controls controls;
    const Controls before = controls;
    // Space is Drop's key by default, so Turn can't have it, and the result names Drop as the
    // owner.
    Assignment taken = assignKey(controls, KeyCommand::Turn, 0, vk::Space);
    EXPECT_EQ(taken.result, Assignment::Result::Taken);
    EXPECT_EQ(taken.owner, KeyCommand::Drop);
    taken = assignPadButton(controls, KeyCommand::Quit, PadButton::Start);
    EXPECT_EQ(taken.result, Assignment::Result::Taken);
    EXPECT_EQ(taken.owner, KeyCommand::Pause);
    // The cast on 0 keeps the braced list to one element type, which the range-for needs to deduce
    // it.
    for (const std::uint16_t key : {vk::Shift, vk::Control, vk::Menu, vk::Escape, std::uint16_t(0)})
        EXPECT_EQ(assignKey(controls, KeyCommand::Turn, 0, key).result, Assignment::Result::NotAKey)
            << key;
    EXPECT_EQ(controls, before) << "nothing changed by a refusal";

    // Place 1 is the second key, so Up stays first. Giving W to place 0 afterwards swaps the two,
    // from {Up, W} to {W, Up}.
    EXPECT_EQ(assignKey(controls, KeyCommand::Turn, 1, 'W').result, Assignment::Result::Given);
    EXPECT_EQ(keysOf(controls, KeyCommand::Turn), (CommandKeys{vk::Up, 'W'}));
    // A command's own key moves to the place it is given, never twice.
    EXPECT_EQ(assignKey(controls, KeyCommand::Turn, 0, 'W').result, Assignment::Result::Given);
    EXPECT_EQ(keysOf(controls, KeyCommand::Turn), (CommandKeys{'W', vk::Up}));
    clearSecondKey(controls, KeyCommand::Turn);
    EXPECT_EQ(keysOf(controls, KeyCommand::Turn), (CommandKeys{'W', 0}));
    EXPECT_EQ(CommandOf(controls.keys, vk::Up), std::nullopt);

    // Start belongs to Pause until this call frees it; the same assignment to Quit that was
    // refused above now succeeds.
    clearPadButtons(controls, KeyCommand::Pause);
    EXPECT_EQ(assignPadButton(controls, KeyCommand::Quit, PadButton::Start).result,
              Assignment::Result::Given);
    EXPECT_EQ(padButtonsText(controls, KeyCommand::Quit), "Start");
    EXPECT_EQ(padButtonsText(controls, KeyCommand::Turn), "A, D-pad up");
    EXPECT_EQ(padButtonsText(controls, KeyCommand::Pause), "");
}

TEST(KeyNames, EveryKeyTheGameHasACodeForHasANameThatGivesItBack) {
    testing::qtApp();
    int named = 0;
    // Starts at 1 because 0 means no key. Codes without a name are skipped, so the total after the
    // loop is what catches a name that has gone missing.
    for (int code = 1; code < 256; ++code) {
        const auto key = std::uint16_t(code);
        const QString name = virtualKeyName(key);
        if (name.isEmpty()) continue;
        ++named;
        EXPECT_EQ(virtualKeyOfName(name), key) << name.toStdString();
        // A second round trip, through Qt's key and modifiers. The keypad flag has to be passed
        // along, as Qt uses the same key value for a digit on the keypad and in the top row.
        EXPECT_EQ(
            virtualKey(qtKeyOf(key).key(), qtKeyOf(key).keyboardModifiers() == Qt::KeypadModifier),
            key)
            << code;
    }
    EXPECT_EQ(named, 26 + 10 + 10 + 12 + 19); // letters, digits, keypad digits, F1-F12, others
    EXPECT_EQ(virtualKeyName(vk::Return), "Return");
    EXPECT_EQ(virtualKeyName(vk::Back), "Backspace");
    // A name must stand for exactly one key: a made-up keypad key, a modifier combination and a
    // list of two all give nothing.
    EXPECT_EQ(virtualKeyOfName("Num+A"), std::nullopt);
    EXPECT_EQ(virtualKeyOfName("Ctrl+Left"), std::nullopt);
    EXPECT_EQ(virtualKeyOfName("Left, Right"), std::nullopt);
}

} // namespace
} // namespace brikko
