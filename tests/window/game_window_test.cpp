// The game window: its layout, the painting of the well, the next figure and the panels, the
// picture table, the players, the close sequence, a played game and the drag strip.

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/qt/paint_box.h"
#include "platform_qt/file_dialog_typist.h"
#include "shell/boss_dialog.h"
#include "shell/new_game_dialog.h"
#include "window/density_rule.h"
#include "window/drag_strip.h"
#include "window/speed_button.h"
#include "window/surface_box.h"
#include "window/window_fixture.h"
#include "window/window_placement.h"
#include "window/window_shell.h"

namespace brikko {
namespace {

using testing::cellColor;
using testing::kCellCorner;
using testing::musicBar;
using testing::paintBox;
using testing::speedButton;
using testing::state;
using testing::surfaceBox;
using testing::titleColor;

// Couples gtest with the window fixture. A test that needs stored settings, other archive entries
// or failing players sets them before it calls make(), because the window takes them in while it
// is being made.
class GameWindowTest : public ::testing::Test, public testing::WindowFixture {};

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST_F(GameWindowTest, ControlsHaveTheirBoundsInStackingOrder) {
    // The rows stand in stacking order, bottom first, and row i is compared with the i-th child
    // found, so a control added to the window needs its row at the matching place and not just at
    // the end.
    struct Expected {
        const char* name;
        QRect bounds;
        const char* hint;
    };
    const Expected table[] = {
        {"pbTitul", {0, 0, 251, 340}, "Press F1 for help"},
        {"pbField", {4, 47, 144, 289}, ""},
        {"sbSave", {159, 302, 25, 25}, "Save game (F2)"},
        {"sbPause", {186, 275, 25, 25}, "Pause game (F5)"},
        {"sbNewGame", {159, 275, 25, 25}, "New game (F4)"},
        {"sbTable", {213, 275, 25, 25}, "Brikko TOP 10!!! (F6)"},
        {"sbLoad", {186, 302, 25, 25}, "Load/Erase game (F3)"},
        {"sbQuit", {213, 302, 25, 25}, "Quit (F10)"},
        {"sbMPlay", {22, 35, 13, 9}, "Pause/Play (F9)"},
        {"sbMSelect", {8, 35, 13, 9}, "Select music for play (F7)"},
        {"sbClose", {230, 12, 11, 11}, "Close (F10)"},
        {"sbMinimize", {218, 12, 11, 11}, "Minimize (Backspace)"},
        {"pbScore", {155, 76, 87, 13}, ""},
        {"pbLines", {155, 122, 87, 13}, ""},
        {"pbLevel", {155, 170, 87, 13}, ""},
        {"pbDeact", {5, 5, 213, 25}, ""},
        {"pbNext", {153, 217, 91, 49}, ""},
        {"pbMidi", {36, 35, 208, 8}, "Music in progress"},
    };
    TfmGame& window = make();
    EXPECT_EQ(window.size(), QSize(251, 340));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.windowTitle(), "Brikko Classic 1.05");
    EXPECT_EQ(TfmGame::Caption, " BRIKKO Classic");

    std::vector<QString> stacking; // bottom first
    // Qt keeps child widgets in children() in stacking order, the topmost last. Dialogs owned by
    // the window are in that list too, but they are windows of their own, so isWindow() leaves
    // them out of the comparison.
    for (QObject* child : window.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            stacking.push_back(widget->objectName());
    // Must stop the test on a mismatch, because the loop below indexes stacking with the table's
    // length.
    ASSERT_EQ(stacking.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(stacking[i], table[i].name);
        auto* control = window.findChild<QWidget*>(table[i].name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), table[i].bounds);
        EXPECT_EQ(control->toolTip(), table[i].hint);
        // A button that could take the focus would get the keys after a click on it, and the
        // window's own key commands would miss them.
        if (auto* button = qobject_cast<SpeedButton*>(control)) {
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        }
    }
    // No game: the field, the next figure and the overlay are hidden.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{surfaceBox(window, "pbField"),
                                         surfaceBox(window, "pbNext"), paintBox(window, "pbDeact")})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(speedButton(window, "sbPause")->isEnabled());
    EXPECT_FALSE(speedButton(window, "sbSave")->isEnabled());
    EXPECT_TRUE(speedButton(window, "sbNewGame")->isEnabled());
}

// A shell that answers every dialog at once and writes down what it was asked.
class AnsweringShell final : public WindowShell {
public:
    // 0 stands for "Play" and 1 for leaving the dialog without a game. The test needs both: first
    // a game has to start, then a click on sbNewGame must only ask.
    std::int32_t ShowNewGame() override { return ask("ShowNewGame", playNewGame ? 0 : 1); }
    void ShowTable() override { ask("ShowTable"); }
    void ShowAbout() override { ask("ShowAbout"); }
    void ShowLoadSave(std::int32_t tag) override { ask("ShowLoadSave " + std::to_string(tag)); }
    void ShowBoss() override { ask("ShowBoss"); }
    void TestTable() override { ask("TestTable"); }
    // The answer is no, so a click on sbQuit or sbClose leaves the question as its only trace.
    bool AskYesNo(std::string_view, std::string_view) override { return ask("AskYesNo", false); }
    void Warning(std::string_view, std::string_view) override { ask("Warning"); }
    // An empty optional is the answer of a player who picked no file, so the click on sbMSelect
    // ends after the question and changes no music.
    std::optional<std::string> ChooseMusicFile() override {
        ask("ChooseMusicFile");
        return std::nullopt;
    }
    std::int32_t LevelIndex() const override { return 0; }
    // Options read as their starting values whatever SetChecked was told, so a case cannot
    // influence the next one through them.
    bool Checked(Option option) const override { return StartsChecked(option); }
    void SetChecked(Option, bool) override {}
    bool RndColorEnabled() const override { return true; }
    void SetRndColorEnabled(bool) override {}
    void AppMinimize(QWidget&) override { ask("AppMinimize"); }
    void AppRestore(QWidget&) override { ask("AppRestore"); }
    void fillBossSettings(WindowSettings&) const override {}
    void startAfterFirstPaint() override {}
    std::optional<Controls> showControls(const Controls&) override {
        ask("showControls");
        return controlsAnswer;
    }

    std::vector<std::string> asked;
    bool playNewGame = true;
    std::optional<Controls> controlsAnswer; // what the Controls dialog ends with

private:
    // The default type int is needed because a default argument alone gives the compiler nothing
    // to deduce Answer from, and calls such as ask("ShowTable") pass no answer. They get 0 back
    // and drop it, while ask("AskYesNo", false) deduces bool.
    template <typename Answer = int> Answer ask(std::string what, Answer answer = {}) {
        asked.push_back(std::move(what));
        return answer;
    }
};

// Each button runs its own command: clicked in a running game, it asks the shell for its own
// dialog or changes its own part of the game.
TEST(GameWindowButtons, EachButtonRunsItsOwnCommand) {
    struct Case {
        const char* button;
        std::vector<std::string> asked;
        const char* effect; // "" none, else "paused", "music switched" or "minimized"
    };
    // The tags tell the two uses of one dialog apart: sbSave asks with 1 and sbLoad with 2. A
    // button that changes the game itself has an empty list of questions, and one that only asks
    // has an empty effect; sbMinimize is the case with both.
    const Case cases[] = {
        {"sbNewGame", {"ShowNewGame"}, ""},     {"sbPause", {}, "paused"},
        {"sbTable", {"ShowTable"}, ""},         {"sbSave", {"ShowLoadSave 1"}, ""},
        {"sbLoad", {"ShowLoadSave 2"}, ""},     {"sbQuit", {"AskYesNo"}, ""},
        {"sbClose", {"AskYesNo"}, ""},          {"sbMPlay", {}, "music switched"},
        {"sbMSelect", {"ChooseMusicFile"}, ""}, {"sbMinimize", {"AppMinimize"}, "minimized"},
    };
    // Made before any window, since Qt allows no widget without its application object, and
    // outside the loop, so that one application serves all the cases.
    testing::QtAppFirst app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing::TempDir dir;
        testing::writeTestArchive({});
        testing::NoArchiveHost host;
        // The two lambdas given to the window refer to archive and log. As locals declared before
        // the window, these are destroyed after it, so the references hold for as long as the
        // window lives.
        Archive archive(host);
        std::vector<std::string> log;
        AnsweringShell shell;
        TfmGame window([&](const std::string& name) { return archive.ExpandFile(name); }, nullptr,
                       [&] { return std::make_unique<testing::RecordingPlayers>(log); }, shell);
        window.FormCreate();
        window.engine().sbNewGameClick(); // the shell says "Play"
        ASSERT_EQ(window.engine().State().InGame, kTrue);
        shell.playNewGame = false;
        // Forgets the "ShowNewGame" that starting the game has just caused; otherwise it would
        // stand first in the list of all the cases.
        shell.asked.clear();
        // sbMPlay flips the music whichever way it stood, so the effect is judged against the
        // value before the click and not against a fixed one.
        const bool musicWas = window.engine().State().MusicOn != kFalse;

        speedButton(window, c.button)->click();

        EXPECT_EQ(shell.asked, c.asked);
        const GameState& game = window.engine().State();
        // The first condition that holds names the effect. For sbMPlay the game is not paused but
        // MusicOn differs from musicWas, so the result is "music switched"; for sbTable nothing
        // holds and the result is empty.
        const std::string effect = game.Paused != kFalse                  ? "paused"
                                   : (game.MusicOn != kFalse) != musicWas ? "music switched"
                                   : window.isMinimized()                 ? "minimized"
                                                                          : "";
        EXPECT_EQ(effect, c.effect);
        window.releaseFiles();
    }
}

TEST_F(GameWindowTest, PicturesAreExtractedInTheirOrder) {
    make();
    const std::vector<std::string> expected{"Music.mid",  "Boom.wav",   "Down.wav",   "Table.wav",
                                            "Cong.wav",   "Line.wav",   "BLOKO0.BMP", "BLOKO1.BMP",
                                            "BLOKO2.BMP", "BLOKO3.BMP", "BLOKO4.BMP", "BLOKO5.BMP",
                                            "BLOKO6.BMP", "BLOKO7.BMP", "Brikko.bmp", "TOP10.bmp",
                                            "Pause.bmp",  "Deact.bmp",  "rus.bmp"};
    EXPECT_EQ(extracted, expected);
    // Each picture was read before the next extraction overwrote the shared file.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(at(window->pictures().Pictures[i], 5, 5), cellColor(i));
    // The place in the table is not the order of extraction: Pause.bmp comes out before Deact.bmp,
    // yet it fills index 9 and Deact.bmp index 8.
    EXPECT_EQ(at(window->pictures().Pictures[9], 5, 5), testing::kPauseColor);
    EXPECT_EQ(at(window->pictures().Pictures[8], 5, 5), testing::kDeactColor);
}

TEST_F(GameWindowTest, PictureThatCannotBeLoadedBecomesAPlaceholderOfItsSize) {
    testing::ArchiveEntries entries;
    // Covers a file that is there but holds nine characters of text instead of a bitmap; the line
    // below covers one without any content.
    entries.replaced["BLOKO3.BMP"] = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'};
    entries.left_out = {"Pause.bmp"}; // extracted as an empty file
    TfmGame& window = make(entries);
    struct Case {
        const QImage& picture;
        QSize size;
    };
    for (const Case& c : {Case{window.pictures().Pictures[3], {18, 18}},
                          Case{window.pictures().Pictures[9], {144, 289}}}) {
        EXPECT_EQ(c.picture.size(), c.size);
        // The corner lies on the placeholder's border. The second point is halfway across and five
        // pixels down, (9, 5) in a cell and (72, 5) in the pause picture, which is inside the
        // border for both sizes.
        const QColor border = at(c.picture, 0, 0), inside = at(c.picture, c.size.width() / 2, 5);
        EXPECT_EQ(inside, QColor(128, 128, 128));
        EXPECT_LT(border.lightness(), inside.lightness());
    }
    EXPECT_EQ(at(window.pictures().Pictures[4], 5, 5), cellColor(4)); // the others are intact
}

// Starts a game through the engine without the new-game dialog's window.
void startGame(TfmGame& window) {
    // Writes the state directly, so no timer, key or dialog is involved and a test decides itself
    // when something is painted. pbField stays hidden until pbFieldPaint() shows it.
    state(window).Level = 1;
    state(window).InGame = kTrue;
    // Any figure colour would do for drawing, but CellsAreDrawnAtTheirOrigin checks that exactly
    // this value is still there after a full repaint.
    state(window).FigColor = 2;
    window.SetVisible(Box::pbNext, true);
}

TEST_F(GameWindowTest, CellsAreDrawnAtTheirOrigin) {
    TfmGame& window = make();
    startGame(window);
    const QImage& field = surfaceBox(window, "pbField")->surface();

    // A cell is 18 pixels square and the rows start one pixel down, so column 2, row 1 has its
    // origin at (36, 19) and its last pixel at (53, 36). The corner pixel has a colour of its own,
    // which shows that the picture was not drawn shifted.
    window.DrawRect(36, 19, 3);
    EXPECT_EQ(at(field, 36, 19), kCellCorner);
    EXPECT_EQ(at(field, 37, 20), cellColor(3));
    EXPECT_EQ(at(field, 53, 36), cellColor(3));
    EXPECT_NE(at(field, 54, 37), cellColor(3));
    window.EraseRect(36, 19);
    EXPECT_EQ(at(field, 37, 20), cellColor(0));

    // A full repaint: every cell from the well, row by row, the top row left to the background.
    state(window).Glass.fill(0);
    // The well is stored column by column with 16 rows to a column, so this is index 37. Its cell
    // begins at pixel (36, 91), because 5 * 18 + 1 = 91, and the point (45, 99) read below is
    // inside it.
    state(window).Glass[2 * 16 + 5] = 4; // column 2, row 5
    window.pbFieldPaint();
    EXPECT_FALSE(surfaceBox(window, "pbField")->isHidden());
    EXPECT_EQ(at(field, 2 * 18, 5 * 18 + 1), kCellCorner);
    EXPECT_EQ(at(field, 2 * 18 + 9, 5 * 18 + 9), cellColor(4));
    // The last column and row, 7 and 15: a repaint that stopped one short in either direction
    // would leave something else here.
    EXPECT_EQ(at(field, 7 * 18 + 9, 15 * 18 + 9), cellColor(0));
    // titleColor takes window coordinates. The field stands at (4, 47) in the window, so its pixel
    // (70, 0) has to show the background's pixel (74, 47).
    EXPECT_EQ(at(field, 70, 0), titleColor(4 + 70, 47));
    EXPECT_EQ(state(window).FigColor, 2);

    state(window).Paused = kTrue; // the pause picture instead of the cells
    window.pbFieldPaint();
    EXPECT_EQ(at(field, 2 * 18 + 9, 5 * 18 + 9), testing::kPauseColor);
    // The field's last pixel, as it is 144 by 289; the pause picture has to cover all of it and
    // not just the area of some cells.
    EXPECT_EQ(at(field, 143, 288), testing::kPauseColor);

    state(window).InGame = kFalse;
    state(window).Paused = kFalse;
    window.pbFieldPaint();
    EXPECT_TRUE(surfaceBox(window, "pbField")->isHidden());
}

TEST_F(GameWindowTest, NextFigureBoxShowsTheBarOnItsBackground) {
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    startGame(window);
    state(window).NextFigNo = 1; // the bar, four cells wide
    state(window).NextColor = 5;
    const QImage& next = surfaceBox(window, "pbNext")->surface();

    window.pbNextPaint();
    // Cells are 16 pixels wide here, not 18 as in the well. Four of them take 64 of the box's 91
    // pixels, which leaves 13 on the left and 14 on the right; in height (49 - 16) / 2 gives 16.
    // So the bar covers x 13 to 76 and y 16 to 31.
    for (const int x : {13, 29, 45, 61}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(next, x + 8, 16 + 8), cellColor(5));
        EXPECT_NE(at(next, x + 15, 16 + 15), titleColor(153 + x + 15, 217 + 31));
    }
    // These four points lie one pixel outside the bar: left at 12, right at 77, above at 15 and
    // below at 32. The offsets 153 and 217 are the box's place in the window, whose background
    // must show through.
    EXPECT_EQ(at(next, 12, 24), titleColor(153 + 12, 217 + 24));
    EXPECT_EQ(at(next, 77, 24), titleColor(153 + 77, 217 + 24));
    EXPECT_EQ(at(next, 20, 15), titleColor(153 + 20, 217 + 15));
    EXPECT_EQ(at(next, 20, 32), titleColor(153 + 20, 217 + 32));

    fmNew.setChecked(Option::cbNext, false); // only the background
    window.pbNextPaint();
    // The middle of what was the bar's first cell, 13 + 8 = 21, so a figure left over from the
    // paint before would be seen here.
    EXPECT_EQ(at(next, 21, 24), titleColor(153 + 21, 217 + 24));
}

// The smallest rectangles around the pixels of the two text colours. A colour that does not occur
// leaves its rectangle empty, which the test checks before it uses any edge.
struct TextPixels {
    QRect black, cyan;
};

// Grows each rectangle by one matching pixel at a time; uniting with an empty rectangle gives the
// other one, so the first hit needs no special case. Colours must match exactly, so pixels blended
// with the background count for neither.
TextPixels textPixels(const QImage& panel) {
    TextPixels found;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QColor c = at(panel, x, y);
            if (c == QColor(0, 0, 0)) found.black |= QRect(x, y, 1, 1);
            if (c == QColor(19, 248, 255)) found.cyan |= QRect(x, y, 1, 1);
        }
    return found;
}

TEST_F(GameWindowTest, PanelsShowBlackTextUnderCyanOnePixelUpLeft) {
    TfmGame& window = make();
    EXPECT_EQ(window.panelPointSize(), 8);
    state(window).Score = 1234;
    window.pbScorePaint();
    const QImage& score = surfaceBox(window, "pbScore")->surface();
    const TextPixels text = textPixels(score);
    ASSERT_FALSE(text.black.isEmpty());
    ASSERT_FALSE(text.cyan.isEmpty());
    // The cyan text lies over the black one, so the black sticks out on the right and at the
    // bottom only. Its left and top edges may be covered, and for that reason they are not
    // compared.
    EXPECT_EQ(text.black.right(), text.cyan.right() + 1);
    EXPECT_EQ(text.black.bottom(), text.cyan.bottom() + 1);
    EXPECT_LE(text.cyan.top(), 3);                                 // top-aligned
    // The black text starts one pixel right of the cyan one. When it is centred in a width of 87,
    // its first and last columns add up to 86: a text 27 wide reaches from 30 to 56. The tolerance
    // of 2 allows for rounding and for empty space beside the glyphs.
    EXPECT_NEAR(text.cyan.left() + 1 + text.black.right(), 86, 2); // centred in 87
    EXPECT_EQ(at(score, 0, 12), titleColor(155, 76 + 12));

    state(window).Level = 10;
    window.pbLevelPaint();
    const int levelWidth = textPixels(surfaceBox(window, "pbLevel")->surface()).cyan.width();
    state(window).SuperMode = kTrue;
    window.pbLevelPaint();
    const int superWidth = textPixels(surfaceBox(window, "pbLevel")->surface()).cyan.width();
    // The limits are wide apart because glyph widths depend on the font that is found. They only
    // have to tell two digits from the long text that takes their place in super mode.
    EXPECT_LT(levelWidth, 20);
    EXPECT_GT(superWidth, 50); // "*** SUPER ***"
}

TEST(DensityRule, PanelFontFollowsTheTextHeightOfZero) {
    struct Case {
        int textHeight, windowHeight, points;
    };
    // The heights fit 340 * textHeight / 13 with the fraction dropped, for example 340 * 14 / 13 =
    // 366.15 and so 366. At 13 the window keeps its design size. The points go down from 8 to 7
    // between the text heights 14 and 15.
    for (const Case c : {Case{13, 340, 8}, Case{14, 366, 8}, Case{15, 392, 7}, Case{20, 523, 7}}) {
        EXPECT_EQ(scaleByTextHeight(340, c.textHeight), c.windowHeight) << c.textHeight;
        EXPECT_EQ(panelPointSize(c.textHeight), c.points) << c.textHeight;
    }
}

TEST(DragStrip, CoversTheTopLeftUpToTheMinimiseButton) {
    struct Case {
        int x, y;
        bool drags;
    };
    // The strip takes x 0 to 217 and y 0 to 29, so (217, 29) is its last pixel. The points (218,
    // 29) and (0, 30) are the first ones beyond it in either direction, the former at the left
    // edge of sbMinimize.
    for (const Case c : {Case{217, 29, true}, Case{218, 29, false}, Case{0, 30, false},
                         Case{0, 0, true}, Case{100, 5, true}, Case{230, 12, false}})
        EXPECT_EQ(inDragStrip(c.x, c.y), c.drags) << c.x << "," << c.y;
}

TEST(DragStrip, IsWithinReachWhileAnyPartOfItIsOnAScreen) {
    // Two screens side by side, the second one smaller and lower.
    const std::vector<QRect> screens = {{0, 0, 1024, 768}, {1024, 100, 800, 600}};
    // One visible pixel of the 218 by 30 strip is enough. At (-217, -29) its last pixel falls on
    // (0, 0), while at left -218 it ends at -1. The two INT32 rows guard the arithmetic: INT32_MAX
    // + 217 does not fit an int, and a wrapped sum could land on a screen.
    struct Case {
        std::int32_t left, top;
        bool reachable;
    } cases[] = {
        {100, 100, true},
        {-217, -29, true},   // the strip's last pixel at the top left of the screen
        {-218, 0, false},    // just left of the first screen
        {0, -30, false},     // just above it
        {1023, 767, true},   // the strip's first pixel at the bottom right
        {1024, 50, false},   // right of the first screen, above the second
        {1500, 650, true},   // on the second screen
        {1500, 700, false},  // below the second screen
        {1800, 1400, false}, // written on a larger screen: only a corner would show
        {INT32_MIN, INT32_MIN, false},
        {INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragStripReachable(QPoint(c.left, c.top), screens), c.reachable)
            << c.left << "," << c.top;
    // Without any screen nothing can be reached, not even the origin.
    EXPECT_FALSE(dragStripReachable(QPoint(0, 0), {}));
}

TEST(FocusEvents, DragOwnsTheFocusLossRightAfterItStarts) {
    using Event = FocusEvents::Event;
    // The times are plain arguments in milliseconds, so these tests run without waiting and can
    // stand exactly on either side of the grace time.
    FocusEvents focus;
    EXPECT_EQ(focus.stateChanged(false, 0), Event::Deactivate);
    EXPECT_EQ(focus.stateChanged(true, 10), Event::Activate);

    focus.dragStarted(100);
    EXPECT_EQ(focus.stateChanged(false, 150), std::nullopt);
    // The return of the focus is swallowed however late it comes, since it belongs to the loss
    // that was swallowed before it. Reporting it would send an Activate that no Deactivate
    // preceded.
    EXPECT_EQ(focus.stateChanged(true, 4000), std::nullopt); // the drag ended

    focus.dragStarted(5000); // a drag the window manager did not deactivate for
    // One millisecond past the grace time the loss no longer counts as the drag's, even though no
    // release of the button was reported.
    EXPECT_EQ(focus.stateChanged(false, 5000 + FocusEvents::kDragGraceMs + 1), Event::Deactivate);
}

TEST(FocusEvents, AFocusLossAfterTheButtonCameBackUpIsThePlayersOwn) {
    using Event = FocusEvents::Event;
    FocusEvents focus;
    focus.dragStarted(100); // a click in the strip that moved nothing
    focus.buttonReleased();
    // Only 200 ms after the press, and the test below still swallows a loss at 300 ms. So it is
    // the release that ends the drag's claim here and not the time.
    EXPECT_EQ(focus.stateChanged(false, 300), Event::Deactivate); // then Alt+Tab
    EXPECT_EQ(focus.stateChanged(true, 2000), Event::Activate);

    focus.dragStarted(3000); // a drag: the focus goes while the button is held
    EXPECT_EQ(focus.stateChanged(false, 3100), std::nullopt);
    focus.buttonReleased();
    EXPECT_EQ(focus.stateChanged(true, 3500), std::nullopt);
    // The drag used up its one pair of loss and return, so the next loss is reported although it
    // follows only 100 ms later.
    EXPECT_EQ(focus.stateChanged(false, 3600), Event::Deactivate);
}

TEST(FocusEvents, AFocusLostDuringThePressThatStaysAwayDeactivatesAfterIt) {
    using Event = FocusEvents::Event;
    FocusEvents focus;
    focus.dragStarted(100); // held on the strip while another program takes the focus
    EXPECT_EQ(focus.stateChanged(false, 400), std::nullopt);
    // True means that a swallowed loss is still without its return. The caller then has to wait a
    // little and ask pressSettled(), because at this moment a finished drag and a focus taken by
    // another program look the same.
    EXPECT_TRUE(focus.buttonReleased());
    EXPECT_EQ(focus.pressSettled(), Event::Deactivate);
    EXPECT_EQ(focus.pressSettled(), std::nullopt); // heard once
    // Once the late Deactivate has been reported, the return of the focus has to be reported too;
    // otherwise the game would stay paused.
    EXPECT_EQ(focus.stateChanged(true, 5000), Event::Activate);

    focus.dragStarted(6000); // a real drag: the focus comes back just after the release
    EXPECT_EQ(focus.stateChanged(false, 6100), std::nullopt);
    EXPECT_TRUE(focus.buttonReleased());
    // The return arrives between the release and pressSettled(), which settles the question: it is
    // swallowed and nothing is left to report afterwards.
    EXPECT_EQ(focus.stateChanged(true, 7000), std::nullopt);
    EXPECT_EQ(focus.pressSettled(), std::nullopt);

    focus.dragStarted(8000); // back before the release: nothing to wait for
    EXPECT_EQ(focus.stateChanged(false, 8100), std::nullopt);
    EXPECT_EQ(focus.stateChanged(true, 8200), std::nullopt);
    EXPECT_FALSE(focus.buttonReleased());
    EXPECT_EQ(focus.stateChanged(false, 9000), Event::Deactivate);
}

TEST_F(GameWindowTest, PlayersAreExtractedThenOpenedInTheirOrders) {
    TfmGame& window = make();
    EXPECT_EQ(state(window).SoundOK, kTrue);
    // The players open in another order than their files are extracted: Boom.wav comes out before
    // Down.wav, but mpDown opens before mpBoom. The music is opened first and played last, when
    // all the sounds are ready.
    EXPECT_EQ(playerLog,
              (std::vector<std::string>{"mpMidi.Open BriMusic.mid", "mpDown.Open BriSound1.wav",
                                        "mpBoom.Open BriSound0.wav", "mpTable.Open BriSound2.wav",
                                        "mpCong.Open BriSound3.wav", "mpLine.Open BriSound4.wav",
                                        "mpMidi.Play"}));
    // isHidden() and not isVisible(), because this window is never shown and a child of a window
    // that is not shown never counts as visible.
    EXPECT_FALSE(musicBar(window)->isHidden()); // the music started with its bar
    EXPECT_EQ(musicBar(window)->value(), 0);
}

constexpr auto kAfterFirstPaint = TfmGame::PlayersOpen::AfterFirstPaint;

TEST_F(GameWindowTest, PlayersLeftForTheFirstPaintOpenRightAfterIt) {
    TfmGame& window = make({}, kAfterFirstPaint);
    EXPECT_FALSE(window.playersOpen());
    EXPECT_TRUE(playerLog.empty());
    // Connected before show(), since a paint that comes earlier would be missed.
    QSignalSpy painted(&window, &TfmGame::firstPainted);
    window.show();
    // The paint may already have happened while the window was being shown. wait() only sees
    // signals emitted after it starts, so the count is looked at first.
    ASSERT_TRUE(painted.count() > 0 || painted.wait(5000));
    QCoreApplication::processEvents(); // the call queued by the paint
    ASSERT_TRUE(window.playersOpen());
    EXPECT_EQ(state(window).SoundOK, kTrue);
    ASSERT_FALSE(playerLog.empty());
    EXPECT_EQ(playerLog.front(), "mpMidi.Open BriMusic.mid");
    EXPECT_EQ(playerLog.back(), "mpMidi.Play"); // the music is on in a new folder
}

TEST_F(GameWindowTest, AKeyBeforeTheFirstPaintFindsThePlayersOpen) {
    TfmGame& window = make({}, kAfterFirstPaint);
    ASSERT_FALSE(window.playersOpen());
    // F9 does nothing while SoundOK is unknown; with the players open it stops the music.
    QTest::keyClick(&window, Qt::Key_F9);
    ASSERT_TRUE(window.playersOpen());
    EXPECT_EQ(state(window).MusicOn, kFalse);
    ASSERT_GE(playerLog.size(), 2u);
    // The last two entries give the order: the key first let the players open, which started the
    // music, and only then ran its own command, which stopped it. The other way round there would
    // be no Stop.
    EXPECT_EQ(playerLog[playerLog.size() - 2], "mpMidi.Play");
    EXPECT_EQ(playerLog.back(), "mpMidi.Stop");
    // Once open, nothing opens them again.
    const std::size_t calls = playerLog.size();
    // Tries two ways that could open the players again, the direct call and a mouse press; the log
    // must not grow by either.
    window.openPendingPlayers();
    QTest::mouseClick(&window, Qt::LeftButton);
    EXPECT_EQ(playerLog.size(), calls);
}

TEST_F(GameWindowTest, AWindowClosedBeforeItsFirstPaintNeverOpensItsPlayers) {
    TfmGame& window = make({}, kAfterFirstPaint);
    window.FormClose();
    // After the close neither the direct call nor a key may bring the players to life, as the
    // files they would open are already deleted.
    window.openPendingPlayers();
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_FALSE(window.playersOpen());
    EXPECT_EQ(players, nullptr); // never made
    EXPECT_TRUE(playerLog.empty());
    EXPECT_FALSE(std::filesystem::exists("BriMusic.mid")); // the close deleted the files
}

TEST_F(GameWindowTest, FailingPlayerStopsTheOpeningWithOneWarning) {
    struct Case {
        PlayerId failing;
        bool warns;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {PlayerId::mpMidi, true, {"mpMidi"}},
        {PlayerId::mpBoom, true, {"mpMidi", "mpDown", "mpBoom"}},
        {PlayerId::mpDown, false, {"mpMidi", "mpDown"}}, // silent players say nothing
    };
    for (const Case& c : cases) {
        // Every case needs a window of its own, and the failure has to be arranged before make(),
        // because the players are opened while the window is made.
        testing::WindowFixture fixture;
        fixture.preparePlayers = [&](testing::RecordingPlayers& players) {
            players.player(c.failing).failOpen = true;
            players.warns = c.warns;
        };
        TfmGame& window = fixture.make();
        std::vector<std::string> opened;
        // Keeps the part before the dot of the opening events, so "mpDown.Open BriSound1.wav"
        // gives "mpDown". The failing player is in the list as well, since its attempt is logged;
        // the ones after it are missing because the opening stopped there.
        for (const std::string& event : fixture.playerLog)
            if (event.find(".Open") != std::string::npos)
                opened.push_back(event.substr(0, event.find('.')));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(state(window).SoundOK, kFalse);
        EXPECT_TRUE(musicBar(window)->isHidden()); // no music without sound
        // An assertion, because requests[0] is read next and must exist.
        ASSERT_EQ(fixture.messages.requests.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            const MessageRequest& box = fixture.messages.requests[0];
            EXPECT_EQ(box.text, "Sound driver not found. Sound effects and music disabled.");
            EXPECT_EQ(box.caption, "BRIKKO");
            EXPECT_EQ(box.icon, MessageIcon::Warning);
            EXPECT_EQ(box.owner, &window);
        }
    }
}

TEST_F(GameWindowTest, StoredSettingsPlaceTheWindowAndSetTheSwitches) {
    WindowSettings stored;
    stored.WindowLeft = 123;
    stored.WindowTop = 45;
    stored.MusicOn = false;
    stored.EffectsOn = false;
    settings.stored = stored;
    TfmGame& window = make();
    EXPECT_EQ(window.pos(), QPoint(123, 45));
    EXPECT_EQ(state(window).MusicOn, kFalse);
    EXPECT_EQ(state(window).EffectsOn, kFalse);
    EXPECT_TRUE(musicBar(window)->isHidden()); // the music did not start
    EXPECT_EQ(std::count(playerLog.begin(), playerLog.end(), "mpMidi.Play"), 0);
}

TEST_F(GameWindowTest, AStoredPlaceOutOfReachCentresTheWindowAsOnTheFirstStart) {
    // Where the centre lies depends on the screen the test runs on, so a first window without
    // stored settings supplies the expected place.
    const QPoint firstStart = make().pos();
    window->releaseFiles();
    shell.reset();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint stored, expected;
    } cases[] = {
        {{screen.right() + 1, 40}, firstStart},                   // right of the screen
        {{40, screen.bottom() - 10}, {40, screen.bottom() - 10}}, // only the strip shows: kept
        {{-200, -20}, {-200, -20}},                               // the strip's corner shows: kept
        {{-300, 100}, firstStart}, // only the window's right part shows
    };
    // The fixture serves several windows in turn here, so the old one gives up its files and goes
    // away together with its shell before the next is made.
    for (const Case& c : cases) {
        WindowSettings stored;
        stored.WindowLeft = c.stored.x();
        stored.WindowTop = c.stored.y();
        settings.stored = stored;
        EXPECT_EQ(make().pos(), c.expected) << c.stored.x() << "," << c.stored.y();
        window->releaseFiles();
        shell.reset();
    }
}

TEST_F(GameWindowTest, CloseSequencePlaysReleasesAndWritesTheSettings) {
    settings.stored = WindowSettings{};
    settings.stored->WindowLeft = 40;
    settings.stored->WindowTop = 60;
    TfmGame& window = make();
    state(window).EffectsOn = kFalse; // the exit sound does not ask
    // The title is longer than the settings can hold: 300 characters go in and 255 are expected to
    // be written.
    shell->fmBoss()->FormCreate(true, QString(300, 'T'), QStringLiteral("boss.ico"));
    playerLog.clear();
    ASSERT_TRUE(std::filesystem::exists("BriSound4.wav"));

    window.close();

    // mpBoom plays the exit sound, so it is closed after the four other sounds, and the music
    // comes last.
    EXPECT_EQ(playerLog, (std::vector<std::string>{"mpBoom.Play", "mpDown.Close", "mpTable.Close",
                                                   "mpCong.Close", "mpLine.Close", "mpBoom.Close",
                                                   "mpMidi.Close"}));
    for (const char* temp : {"BriImage.bmp", "BriSound0.wav", "BriSound4.wav", "BriMusic.mid"})
        EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
    ASSERT_EQ(settings.written.size(), 1u);
    const WindowSettings& out = settings.written[0];
    EXPECT_EQ(out.WindowLeft, 40);
    EXPECT_EQ(out.WindowTop, 60);
    EXPECT_TRUE(out.MusicOn);
    EXPECT_FALSE(out.EffectsOn);
    EXPECT_EQ(out.BossTitle, std::string(255, 'T'));
    EXPECT_EQ(out.BossIcon, "boss.ico");
    EXPECT_TRUE(out.BossEnabled);

    window.close(); // a second close runs nothing again
    // Written once in total. A repeated sequence would also play on players that are closed by
    // then.
    EXPECT_EQ(settings.written.size(), 1u);
}

TEST_F(GameWindowTest, CloseErrorEndsThePlayersGroupButNotTheSequence) {
    preparePlayers = [](testing::RecordingPlayers& players) {
        players.player(PlayerId::mpCong).failClose = true;
    };
    TfmGame& window = make();
    state(window).SoundOK = kFalse; // and without sound no exit sound
    playerLog.clear();
    window.close();
    // The failing close is the third, so mpLine, mpBoom and mpMidi are not reached. The error must
    // stay inside this step: the files are still deleted, the settings written and no message
    // shown.
    EXPECT_EQ(playerLog,
              (std::vector<std::string>{"mpDown.Close", "mpTable.Close", "mpCong.Close"}));
    EXPECT_FALSE(std::filesystem::exists("BriMusic.mid"));
    EXPECT_EQ(settings.written.size(), 1u);
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(GameWindowTest, F4StartsAGameAndTicksMoveTheFigure) {
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    fmNew.setLevelIndex(9); // level 10: a tick every 55 ms
    window.show();
    // F4 opens a dialog that blocks until it is answered, so the answer is queued before the key
    // is sent and runs in the dialog's own event loop. When keyClick() returns, the game has
    // started.
    QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });

    QTest::keyClick(&window, Qt::Key_F4);

    const GameState& game = state(window);
    ASSERT_EQ(game.InGame, kTrue);
    EXPECT_EQ(game.Level, 10);
    EXPECT_FALSE(surfaceBox(window, "pbField")->isHidden());
    EXPECT_FALSE(surfaceBox(window, "pbNext")->isHidden());
    EXPECT_TRUE(speedButton(window, "sbPause")->isEnabled());
    const std::int32_t startY = game.FigY;
    // A separate copy, because surface() gives a reference to the picture that the game goes on
    // painting.
    const QImage before = surfaceBox(window, "pbField")->surface().copy();
    // At 55 ms a tick this leaves time for about seven.
    QTest::qWait(400);
    EXPECT_TRUE(game.FigY > startY || game.Score > 0);
    EXPECT_NE(surfaceBox(window, "pbField")->surface(), before);

    QTest::keyClick(&window, Qt::Key_F5); // pause: the pause picture
    EXPECT_EQ(game.Paused, kTrue);
    EXPECT_EQ(at(surfaceBox(window, "pbField")->surface(), 70, 140), testing::kPauseColor);
}

TEST_F(GameWindowTest, DragDoesNotPauseButLeavingTheApplicationDoes) {
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    window.show();
    QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });
    QTest::keyClick(&window, Qt::Key_F4);
    const GameState& game = state(window);
    ASSERT_EQ(game.InGame, kTrue);

    // Pressed and never released. The changes of the application state are emitted by hand, so the
    // test does not depend on a window manager.
    QTest::mousePress(paintBox(window, "pbTitul"), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(game.Paused, kFalse);
    EXPECT_TRUE(paintBox(window, "pbDeact")->isHidden());

    // One press excuses one loss. This second one comes without a new press, so it pauses the game
    // although the button was not reported as released.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(game.Paused, kTrue);
    EXPECT_FALSE(paintBox(window, "pbDeact")->isHidden());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(game.Paused, kFalse);
    EXPECT_TRUE(paintBox(window, "pbDeact")->isHidden());
}

TEST_F(GameWindowTest, AFocusLostWhileTheStripIsHeldPausesOnceThePressEnds) {
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    window.show();
    QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });
    QTest::keyClick(&window, Qt::Key_F4);
    const GameState& game = state(window);
    ASSERT_EQ(game.InGame, kTrue);
    PaintBox* strip = paintBox(window, "pbTitul");

    // A real drag: the window manager gives the focus back right after the release.
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    // Waits past the settle time, so that a pause that came late would be noticed and not just
    // missed.
    QTest::qWait(FocusEvents::kSettleMs + 200);
    EXPECT_EQ(game.Paused, kFalse);
    EXPECT_TRUE(paintBox(window, "pbDeact")->isHidden());

    // Another program took the focus while the button was held, and keeps it.
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // The pause comes only when the settle time has run out after the release, so the check is
    // repeated while events are processed.
    QTRY_COMPARE(game.Paused, kTrue);
    EXPECT_FALSE(paintBox(window, "pbDeact")->isHidden());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(game.Paused, kFalse);
    EXPECT_TRUE(paintBox(window, "pbDeact")->isHidden());
}

TEST_F(GameWindowTest, AClickOnTheDragStripDoesNotKeepTheGameRunningInTheBackground) {
    TfmGame& window = make();
    TfmNew& fmNew = *shell->fmNew();
    window.show();
    QTimer::singleShot(0, &fmNew, [&] { fmNew.bbPlayClick(); });
    QTest::keyClick(&window, Qt::Key_F4);
    const GameState& game = state(window);
    ASSERT_EQ(game.InGame, kTrue);

    // The strip lies on pbTitul and, where no control covers it, on the window itself.
    for (QWidget* strip :
         {static_cast<QWidget*>(paintBox(window, "pbTitul")), static_cast<QWidget*>(&window)}) {
        // pbTitul begins at the window's origin, so the same point is right for both widgets.
        // Sending the click to each directly covers both paths by which a press can start a drag.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive); // the player leaves
        EXPECT_EQ(game.Paused, kTrue) << strip->objectName().toStdString();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(game.Paused, kFalse) << strip->objectName().toStdString();
    }
}

TEST_F(GameWindowTest, AMusicFileNameTypedThatDoesNotExistGetsTheGamesOwnMessage) {
    TfmGame& window = make();
    window.show();
    playerLog.clear();
    // Has to exist before the key is sent, because F7 blocks in the file dialog and the name is
    // typed while that is open.
    testing::FileDialogTypist typist(QStringLiteral("no such tune"));

    QTest::keyClick(&window, Qt::Key_F7);

    EXPECT_TRUE(typist.typed());
    EXPECT_EQ(typist.strayWindows(), std::vector<std::string>{});
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("File not found. Try again..."));
    EXPECT_EQ(messages.requests[0].caption, QStringLiteral("BRIKKO"));
    EXPECT_EQ(messages.requests[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.requests[0].owner, &window);
    EXPECT_EQ(std::count(playerLog.begin(), playerLog.end(), "mpMidi.Close"), 0); // music kept
}

} // namespace
} // namespace brikko
