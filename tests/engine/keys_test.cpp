// The keyboard: Alt+Enter, the letter codes, moving, turning, dropping and the function keys.

#include <set>

#include "engine/engine_fixture.h"
#include "platform/virtual_keys.h"

namespace brikko::testing {
namespace {

class KeysTest : public EngineTest {
protected:
    // The handler takes the key by reference and may zero it; here it changes a local copy. A test
    // that checks the zeroing calls FormKeyDown itself.
    void Press(std::uint16_t key, TShiftState shift = 0) { engine.FormKeyDown(key, shift); }
    void Release(std::uint16_t key) { engine.FormKeyUp(key, 0); }
    // A capital letter's character code is also its virtual key code, so the text can be sent as
    // key presses.
    void Type(const std::string& letters) {
        for (char ch : letters) Press(static_cast<std::uint16_t>(ch));
    }
    // The table holds the codes encoded. Encode is its own inverse for them, so the same call
    // gives the letters to type.
    static std::string Code(int i) { return GameEngine::Encode(GameEngine::LetterCodes()[i]); }
};

TEST_F(KeysTest, AltEnterCentresTheWindowAndDoesNothingElse) {
    std::uint16_t key = vk::Return;
    engine.FormKeyDown(key, ssAlt);
    // The zeroed key marks the press as handled.
    EXPECT_EQ(key, 0);
    // The window is centred with whole numbers: (1024 - 251) / 2 = 386 and (768 - 340) / 2 = 214.
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"MoveWindow 386 214"});
    EXPECT_FALSE(state().InGame);

    StartGame(0, 0);
    fake.log.clear();
    // The first call zeroed the key, so it has to be set again. Enter without Alt would pause the
    // running game, which is what the last check rules out.
    key = vk::Return;
    engine.FormKeyDown(key, ssAlt);
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"MoveWindow 386 214"});
    EXPECT_FALSE(state().Paused);
}

TEST_F(KeysTest, TheLetterCodesAreWellFormed) {
    const std::size_t lengths[] = {12, 1, 9, 4, 4};
    for (int i = 0; i < 5; ++i) {
        const std::string code = Code(i);
        EXPECT_EQ(code.size(), lengths[i]);
        // Z is left out because it empties the buffer, so a code containing it could not be
        // completed.
        for (char ch : code) EXPECT_TRUE(ch >= 'A' && ch <= 'Y') << i;
        EXPECT_NE(std::string(GameEngine::LetterCodes()[i]), code) << "stored in the clear";
        EXPECT_EQ(GameEngine::Encode(code), GameEngine::LetterCodes()[i]);
        for (int j = 0; j < 5; ++j)
            if (j != i) {
                // rfind from position 0 yields 0 exactly when code j starts with code i. The
                // shorter code would then act and empty the buffer before the longer one was
                // complete.
                EXPECT_NE(Code(j).rfind(code, 0), 0u) << i << " begins " << j;
            }
    }
}

TEST_F(KeysTest, EachLetterCodeDoesItsAction) {
    StartGame(0, 0);
    FillRow(15);
    fake.log.clear();
    Type(Code(0));
    // The field has to be painted before the figure, or the paint would cover the figure's cells.
    EXPECT_EQ(fake.log.only({"pbFieldPaint", "DrawRect"}).front(), "pbFieldPaint");
    EXPECT_EQ(fake.log.count("DrawRect"), 4); // the falling figure again
    EXPECT_EQ(Cell(0, 15), 0);
    // The square has colour 3 and its origin at column 3, row 0, so this cell shows that the
    // figure went back into the emptied well.
    EXPECT_EQ(Cell(3, 0), 3);

    Type(Code(1));
    EXPECT_TRUE(state().LandNow);

    fake.log.clear();
    Type(Code(2));
    EXPECT_EQ(state().Score, 10000);
    EXPECT_TRUE(fake.log.has("pbScorePaint"));

    Type(Code(3));
    // This code stops the timer but neither ends nor pauses the game, which is why the arrow key
    // below still works.
    EXPECT_FALSE(fake.tBrikko.enabled_);
    EXPECT_TRUE(state().InGame);
    Press(vk::Left); // the frozen figure still moves
    EXPECT_EQ(state().FigX, 2);
    Type(Code(4));
    EXPECT_TRUE(fake.tBrikko.enabled_);
    EXPECT_TRUE(state().KeyBuffer.empty());
}

TEST_F(KeysTest, ACodeMatchesOnlyTheWholeBufferAndZStartsAfresh) {
    Type("A");
    Type(Code(2));
    // The extra letter in front makes the buffer longer than the code, and a match at its end does
    // not count.
    EXPECT_EQ(state().Score, 0);
    Type("Q");
    Press('Z');
    EXPECT_TRUE(state().KeyBuffer.empty());
    Type(Code(2));
    EXPECT_EQ(state().Score, 10000);
    Type("AB");
    Press(vk::Left); // an arrow empties the buffer too
    EXPECT_TRUE(state().KeyBuffer.empty());
    Type(Code(2));
    // The score doubles because the code adds 10000 each time and does not set a fixed value.
    EXPECT_EQ(state().Score, 20000);
}

TEST_F(KeysTest, CodesThatRunTheTickWaitForAGame) {
    // No game: the timer would play a game on an empty, figureless well.
    Type(Code(4));
    Type(Code(1));
    // With no game running, neither the timer nor the landing flag may change, since both would
    // carry over into the next game.
    EXPECT_FALSE(fake.tBrikko.enabled_);
    EXPECT_FALSE(state().LandNow);
    Type(Code(2)); // a code that only changes a value still acts
    EXPECT_EQ(state().Score, 10000);

    StartGame(0, 0); // and the next game starts as usual
    EXPECT_TRUE(state().InGame);
    EXPECT_EQ(state().FigY, 0);
    // The log has not been cleared since the test began, so this covers the codes typed without a
    // game as well as the start.
    EXPECT_FALSE(fake.log.has("TestTable"));

    // A paused game stays paused, and its figure lands at the first tick after the resume.
    ClearFigure();
    // The square fills rows 5 and 6 of columns 3 and 4. Row 7 is free, so an ordinary tick would
    // take it one row down.
    Place(0, 0, 3, 5); // the square, free to fall
    engine.sbPauseClick();
    Type(Code(4));
    Type(Code(1));
    EXPECT_FALSE(fake.tBrikko.enabled_);
    // The landing flag may be set during a pause because it takes effect at a tick, and the
    // stopped timer gives none.
    EXPECT_TRUE(state().LandNow);
    engine.sbPauseClick();
    engine.tBrikkoTimer();
    EXPECT_FALSE(state().LandNow);
    // Both cells are needed to tell the cases apart: landed in place, the square covers rows 5 and
    // 6; one step lower, it would cover rows 6 and 7.
    EXPECT_EQ(Cell(3, 5), 3) << "landed where it stood";
    EXPECT_EQ(Cell(3, 7), 0) << "not one row lower";
    EXPECT_EQ(state().FigY, 0) << "the next figure is in";

    // A running game, frozen by its code, is set going again.
    Type(Code(3));
    Type(Code(4));
    EXPECT_TRUE(fake.tBrikko.enabled_);
}

TEST_F(KeysTest, AMoveAgainstAWallOrACellLeavesTheFigureButRedrawsIt) {
    StartGame(0, 0); // square at column 3
    // Three presses reach column 0; the other two already push against the wall.
    for (int i = 0; i < 5; ++i) Press(vk::Left);
    EXPECT_EQ(state().FigX, 0);
    fake.log.clear();
    Press(vk::Left);
    EXPECT_EQ(state().FigX, 0);
    // A blocked move still takes the figure's four cells out and draws them again at the old
    // place.
    EXPECT_EQ(fake.log.count("EraseRect"), 4);
    EXPECT_EQ(fake.log.count("DrawRect"), 4);

    // From column 0 the first move right covers columns 1 and 2. The second would need columns 2
    // and 3, and row 1 of column 3 is now taken.
    Cell(3, 1) = 2;
    Press(vk::Right);
    EXPECT_EQ(state().FigX, 1);
    Press(vk::Right);
    EXPECT_EQ(state().FigX, 1);
}

TEST_F(KeysTest, TheUprightBarInColumnSevenCannotTurnBack) {
    StartGame(1, 0);
    ClearFigure();
    // The upright form has its cells at dx 1 and dy -2 to 1, so this origin puts it in column 7,
    // rows 3 to 6. Lying down it would need columns 6 to 9, and the well ends at column 7.
    Place(1, 1, 6, 5);
    Press(vk::Up);
    EXPECT_EQ(state().FigTurn, 1);
    EXPECT_EQ(state().FigCells, FigureTable[1][1]);
    for (int r = 3; r <= 6; ++r) EXPECT_NE(Cell(7, r), 0);
}

TEST_F(KeysTest, TurningComesBackToTheStartingForm) {
    // The square is left out because its turn number is not wrapped back to 0.
    for (int figure = 1; figure < 7; ++figure) {
        StartGame(figure, 0);
        ClearFigure();
        Place(figure, 0, 3, 6);
        // The set drops repeated forms, so its size equals the number of turns only if each press
        // gave a new form. A blocked turn would make it smaller.
        std::set<std::vector<int>> forms;
        for (int i = 0; i < FigureTurns[figure]; ++i) {
            std::vector<int> cells;
            for (FigCell cell : state().FigCells) cells.insert(cells.end(), {cell.dx, cell.dy});
            forms.insert(cells);
            Press(vk::Up);
        }
        EXPECT_EQ(state().FigTurn, 0) << figure;
        EXPECT_EQ(state().FigCells, FigureTable[figure][0]);
        EXPECT_EQ(forms.size(), FigureTurns[figure]) << figure;
    }
}

TEST_F(KeysTest, ArrowsDoNothingWithoutAGameOrDuringAPause) {
    Press(vk::Left);
    Press(vk::Up);
    Press(vk::Down);
    EXPECT_TRUE(fake.log.events().empty());
    StartGame(0, 0);
    engine.sbPauseClick();
    fake.log.clear();
    // The list holds both drop keys, so a pause must also keep a drop from being started.
    for (std::uint16_t key : {vk::Left, vk::Up, vk::Right, vk::Down, vk::Space}) Press(key);
    EXPECT_TRUE(fake.log.events().empty());
    EXPECT_FALSE(state().Dropping);
}

TEST_F(KeysTest, TheDropKeyStartsOneDropAndItsRepeatsDoNothing) {
    StartGame(0, 0);
    fake.log.clear();
    Press(vk::Space);
    EXPECT_EQ(fake.log.events(),
              (std::vector<std::string>{"mpBoom.Rewind", "mpDown.Play", "tBrikko.Interval 30"}));
    fake.log.clear();
    // A held key sends repeated key-down events. Neither drop key may restart the sound or set the
    // interval again while a drop is under way.
    Press(vk::Down);
    Press(vk::Space);
    EXPECT_TRUE(fake.log.events().empty());
    EXPECT_TRUE(state().Dropping);

    engine.tBrikkoTimer();
    Release(vk::Space); // with "Drop while keypressed" off the release changes nothing
    EXPECT_TRUE(state().Dropping);
    EXPECT_EQ(fake.tBrikko.interval_, 30);
}

TEST_F(KeysTest, TheDropSoundFollowsTheEffectsSwitch) {
    StartGame(0, 0);
    Press(vk::F8);
    EXPECT_FALSE(state().EffectsOn);
    fake.log.clear();
    Press(vk::Down);
    // Rewinding mpBoom does not depend on the switch; what goes missing is the start of mpDown.
    EXPECT_EQ(fake.log.only({"mp"}), std::vector<std::string>{"mpBoom.Rewind"});
    Press(vk::F8);
    EXPECT_EQ(state().EffectsOn, kTrue);
}

TEST_F(KeysTest, ReleasingTheDropKeyEndsTheDropWhenTheOptionIsOn) {
    fake.options.checked_[Option::cbDownKey] = true;
    // The intervals fit 165 ms for each level below 10: level 4 gives 6 x 165 = 990. Level 10
    // would give 0 and has 55 instead, and super mode has 55 even at level 2.
    struct Case {
        int level;
        bool super;
        int interval;
    } cases[] = {{4, false, 990}, {10, false, 55}, {2, true, 55}};
    for (const Case& c : cases) {
        // The list index counts from 0, so level 4 is index 3.
        StartGame(0, 0, c.level - 1);
        state().SuperMode = ToFlag(c.super);
        Press(vk::Down);
        // If the drop had not begun, the checks after the release would prove nothing, so the test
        // stops here.
        ASSERT_EQ(fake.tBrikko.interval_, 30);
        Release(vk::Down);
        EXPECT_FALSE(state().Dropping);
        EXPECT_EQ(fake.tBrikko.interval_, c.interval) << c.level;
    }
    engine.sbInitClick();
    fake.log.clear();
    Release(vk::Space); // with no game too
    // The release sets the interval even though no drop was running; 1650 is 10 x 165.
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"tBrikko.Interval 1650"});
    Release(vk::Left);
    // The size is still 1 from the release before, so letting go of another key adds no event.
    EXPECT_EQ(fake.log.events().size(), 1u);
}

TEST_F(KeysTest, EnterStartsAGameOrPausesIt) {
    Press(vk::Return);
    EXPECT_TRUE(fake.log.has("ShowNewGame"));
    // The fake dialog answers with the tag for "Play" unless told otherwise, so Enter leads
    // straight into a game.
    EXPECT_TRUE(state().InGame);
    Press(vk::Return);
    EXPECT_TRUE(state().Paused);
    Press(vk::F4); // while paused it does nothing
    EXPECT_EQ(fake.log.count("ShowNewGame"), 1);
    Press(vk::Return);
    EXPECT_FALSE(state().Paused);
}

TEST_F(KeysTest, FunctionKeysCallTheirCommands) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {vk::Back, "MinimizeApplication"},
        {vk::F1, "ShowAbout"},
        {vk::F3, "ShowLoadSave 2"},
        {vk::F4, "ShowNewGame"},
        {vk::F6, "ShowTable"},
        {vk::F10, "CloseGameWindow"},
        {vk::F11, "ShowBoss"},
    };
    // Any tag other than "Play" would do to keep F4 from starting a game, whose events would spoil
    // the exact comparison below.
    fake.dialogs.newGameTag_ = 1;
    for (auto [key, event] : cases) {
        fake.log.clear();
        Press(key);
        EXPECT_EQ(fake.log.events(), std::vector<std::string>{event}) << key;
    }
}

TEST_F(KeysTest, TheBossKeyLeavesTheGameRunningAndF12ResetsIt) {
    StartGame(0, 0);
    Press(vk::F11);
    EXPECT_FALSE(state().Paused);
    EXPECT_TRUE(fake.tBrikko.enabled_);
    Press(vk::F12);
    EXPECT_FALSE(state().InGame);
    // The reset has ended the game, so the pause key must leave the flag alone.
    Press(vk::F5); // without a game
    EXPECT_FALSE(state().Paused);
}

// The player's own keys: each chosen key gives its command, and the game's key for it no longer
// does.
TEST_F(KeysTest, ChosenKeysPlayAGameAndTheGamesOwnKeysNoLonger) {
    KeyBindings keys = OriginalKeys();
    // Each command has two key slots, and 0 marks a slot as empty.
    keys[CommandIndex(KeyCommand::MoveLeft)] = {vk::Home, 0};
    keys[CommandIndex(KeyCommand::MoveRight)] = {'D', 0};
    keys[CommandIndex(KeyCommand::Turn)] = {'W', 0};
    keys[CommandIndex(KeyCommand::Drop)] = {vk::Insert, 0};
    // F12 and F4 trade places here, so a key that keeps its old command as well would show up at
    // once.
    keys[CommandIndex(KeyCommand::NewGame)] = {vk::F12, 0};
    keys[CommandIndex(KeyCommand::Reset)] = {vk::F4, 0};
    engine.SetKeys(keys);
    fake.options.checked_[Option::cbDownKey] = true;
    fake.random.script_ = {1, 0}; // the bar, lying, at column 2

    Press(vk::F12);
    ASSERT_TRUE(state().InGame) << "the new-game key";
    ASSERT_EQ(state().FigX, 2);
    // Each of the game's own keys is followed by the chosen one: the first must change nothing,
    // the second must act. The bar goes from column 2 to 1 and back, then turns.
    struct Step {
        std::uint16_t key;
        int figX;
        int figTurn;
    } steps[] = {
        {vk::Left, 2, 0}, {vk::Home, 1, 0}, {vk::Right, 1, 0},
        {'D', 2, 0},      {vk::Up, 2, 0},   {'W', 2, 1},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(state().FigX, step.figX) << step.key;
        EXPECT_EQ(state().FigTurn, step.figTurn) << step.key;
    }

    for (const std::uint16_t old : {vk::Space, vk::Down}) Press(old);
    EXPECT_FALSE(state().Dropping);
    Press(vk::Insert);
    EXPECT_TRUE(state().Dropping);
    Release(vk::Down);
    EXPECT_TRUE(state().Dropping) << "only the release of the drop's own key ends the drop";
    Release(vk::Insert);
    EXPECT_FALSE(state().Dropping);

    Press(vk::F4);
    EXPECT_FALSE(state().InGame) << "F4 resets the game now";
}

TEST_F(KeysTest, ALetterThatGivesACommandIsStillALetterOfTheCodes) {
    KeyBindings keys = OriginalKeys();
    keys[CommandIndex(KeyCommand::MoveLeft)] = {'A', 'L'};
    engine.SetKeys(keys);
    StartGame(0, 0); // the square at column 3
    Type(Code(3));   // HALT: its A and L move the figure, and the code stops the timer
    // The two letters take the square from column 3 to 2 and then 1. An arrow key empties the
    // buffer, but a letter bound to the same command must not, or the code could not be completed.
    EXPECT_EQ(state().FigX, 1);
    EXPECT_FALSE(fake.tBrikko.enabled_);
    EXPECT_TRUE(state().KeyBuffer.empty());
}

TEST_F(KeysTest, TheGamesOwnKeysUntilOthersAreSet) {
    EXPECT_EQ(engine.Keys(), OriginalKeys());
    const std::pair<std::uint16_t, KeyCommand> cases[] = {
        {vk::Left, KeyCommand::MoveLeft}, {vk::Space, KeyCommand::Drop},
        {vk::Down, KeyCommand::Drop},     {vk::Return, KeyCommand::NewGameOrPause},
        {vk::F5, KeyCommand::Pause},      {vk::Back, KeyCommand::Boss},
    };
    for (auto [key, command] : cases) EXPECT_EQ(CommandOf(engine.Keys(), key), command) << key;
    EXPECT_EQ(CommandOf(engine.Keys(), 'A'), std::nullopt);
    // Key 0 fills the empty slots, so a lookup that compared it like a real key would find a
    // command.
    EXPECT_EQ(CommandOf(engine.Keys(), 0), std::nullopt);
}

using SilentKeysTest = SilentEngineTest;

TEST_F(SilentKeysTest, F8AndF9DoNothingAndF7WarnsWithoutSound) {
    std::uint16_t f8 = vk::F8, f9 = vk::F9, f7 = vk::F7;
    engine.FormKeyDown(f8, 0);
    engine.FormKeyDown(f9, 0);
    // Both switches start on, and without a driver the keys must not turn them off.
    EXPECT_EQ(state().EffectsOn, kTrue);
    EXPECT_EQ(state().MusicOn, kTrue);
    EXPECT_TRUE(fake.log.events().empty());
    engine.FormKeyDown(f7, 0);
    EXPECT_EQ(fake.log.events(), std::vector<std::string>{"Warning " + std::string(kNoSoundText)});
    EXPECT_EQ(fake.dialogs.messages_.at(0).second, "BRIKKO");
}

TEST_F(SilentKeysTest, ADropWithoutSoundTouchesNoPlayer) {
    StartGame(0, 0);
    std::uint16_t down = vk::Down;
    engine.FormKeyDown(down, 0);
    EXPECT_TRUE(state().Dropping);
    // The log was not cleared after the start, so this covers starting the game as well as the
    // drop.
    EXPECT_EQ(fake.log.count("mp"), 0);
}

} // namespace
} // namespace brikko::testing
