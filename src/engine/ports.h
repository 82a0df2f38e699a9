#pragma once
// Everything the engine asks of the program around it. The game window implements these; tests
// use the recording fakes of tests/engine/fake_ports.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/media_player.h"

namespace brikko {

// The buttons of the game window whose enabled state the engine sets.
enum class Button {
    sbNewGame,
    sbPause,
    sbTable,
    sbSave,
    sbLoad,
    sbQuit,
    sbMPlay,
    sbMSelect,
    sbClose,
    sbMinimize,
};
inline constexpr std::size_t kButtonCount = 10;
// The names of the buttons, in the order of the enumeration: the game window's object names and
// the recording fakes' log use these.
inline constexpr std::array<std::string_view, kButtonCount> kButtonNames{
    "sbNewGame", "sbPause", "sbTable",   "sbSave",  "sbLoad",
    "sbQuit",    "sbMPlay", "sbMSelect", "sbClose", "sbMinimize"};

// The boxes of the game window the engine shows and hides.
enum class Box {
    pbField, // the well
    pbNext,  // the next-figure box
    pbDeact, // the overlay of an inactive game
    pbMidi,  // the music progress bar
};
// The names of the boxes, in the order of the enumeration.
inline constexpr std::array<std::string_view, 4> kBoxNames{"pbField", "pbNext", "pbDeact",
                                                           "pbMidi"};

// Drawing and the controls of the game window.
class GameView {
public:
    virtual ~GameView() = default;

    // Draws cell picture Color (FigColor, 0 to 7) at pixel (X, Y) of the field.
    virtual void DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) = 0;
    // Draws the empty-cell picture at pixel (X, Y) of the field.
    virtual void EraseRect(std::int32_t X, std::int32_t Y) = 0;

    // Repaints the whole well from the engine's state (hides the field without a game, shows the
    // pause picture while paused).
    virtual void pbFieldPaint() = 0;
    virtual void pbNextPaint() = 0;
    virtual void pbScorePaint() = 0;
    virtual void pbLinesPaint() = 0;
    virtual void pbLevelPaint() = 0;

    virtual void SetVisible(Box box, bool visible) = 0;
    virtual void SetEnabled(Button button, bool enabled) = 0;
    // Sets the music progress bar, 0 to 100.
    virtual void SetMusicBar(std::int32_t position) = 0;
};

struct ScreenSize {
    std::int32_t width;
    std::int32_t height;
};

// The game window as a whole and the application.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual ScreenSize Screen() const = 0;
    virtual ScreenSize Window() const = 0;
    // Moves the game window's top-left corner to (left, top) of the screen.
    virtual void MoveWindow(std::int32_t left, std::int32_t top) = 0;
    // Minimises the application (and whatever the boss option does with it).
    virtual void MinimizeApplication() = 0;
    // Closes the game window, which ends the program.
    virtual void CloseGameWindow() = 0;
};

// A timer of the game window: tBrikko (the game tick) or tMidi (the music bar, 440 ms).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetInterval(std::int32_t milliseconds) = 0;
    virtual std::int32_t Interval() const = 0;
};

// The six media players of the game window, in the order their files are extracted.
enum class PlayerId { mpMidi, mpBoom, mpDown, mpTable, mpCong, mpLine };
inline constexpr std::size_t kPlayerCount = 6;
inline constexpr std::array<PlayerId, kPlayerCount> kPlayerIds{PlayerId::mpMidi, PlayerId::mpBoom,
                                                               PlayerId::mpDown, PlayerId::mpTable,
                                                               PlayerId::mpCong, PlayerId::mpLine};

// The players, indexed by PlayerId. With SoundOK off they may be null; the engine then calls
// none of them.
using Players = std::array<MediaPlayer*, kPlayerCount>;

constexpr std::size_t PlayerIndex(PlayerId id) {
    return static_cast<std::size_t>(id);
}

// The modal dialogs and message boxes the engine opens, and the game-over routine.
class GameDialogs {
public:
    virtual ~GameDialogs() = default;

    // Shows TfmNew modally and returns its Tag: 1 when cancelled, any other value for "Play".
    virtual std::int32_t ShowNewGame() = 0;
    // Shows the record table TfmTable modally.
    virtual void ShowTable() = 0;
    // Shows the About box TfmAbout modally.
    virtual void ShowAbout() = 0;
    // Sets the Tag of TfmLoadSave (1 save, 2 load) and shows it modally.
    virtual void ShowLoadSave(std::int32_t Tag) = 0;
    // Shows the boss options TfmBoss modally.
    virtual void ShowBoss() = 0;
    // The finished game's result, name and record table; reads Score, Lines and Level.
    virtual void TestTable() = 0;

    // Message box owned by the game window: error icon, Yes and No, No the default button.
    // True unless the answer was No.
    virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
    // Message box owned by the game window: warning icon, OK.
    virtual void Warning(std::string_view text, std::string_view caption) = 0;

    // The music file dialog odMidi; the chosen name, or nothing when cancelled.
    virtual std::optional<std::string> ChooseMusicFile() = 0;
};

// File existence, for the music file dialog.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool FileExists(const std::string& path) = 0;
};

// The check boxes of the new-game dialog TfmNew, in the order the dialog shows them.
enum class Option { cbNext, cbColors, cbRndColor, cbDownKey, cbSuper, cbRules };
inline constexpr std::size_t kOptionCount = 6;

constexpr std::size_t OptionIndex(Option option) {
    return static_cast<std::size_t>(option);
}
static_assert(OptionIndex(Option::cbRules) + 1 == kOptionCount, "cbRules is the last option");

// Every option, in the order of the enumeration.
inline constexpr std::array<Option, kOptionCount> kOptions = [] {
    std::array<Option, kOptionCount> options{};
    for (std::size_t i = 0; i < kOptionCount; ++i) options[i] = static_cast<Option>(i);
    return options;
}();

// How TfmNew's check boxes stand when the program starts.
constexpr bool StartsChecked(Option option) {
    return option == Option::cbNext || option == Option::cbColors || option == Option::cbRules;
}

// The new-game options: the controls of TfmNew, read when they are needed.
class NewGameOptions {
public:
    virtual ~NewGameOptions() = default;
    // Selected item of rgLevel, 0 ("Level 1") to 9 ("Level 10").
    virtual std::int32_t LevelIndex() const = 0;
    virtual bool Checked(Option option) const = 0;
    virtual void SetChecked(Option option, bool checked) = 0;
    // Whether cbRndColor can be clicked (it can while "Colors" is on).
    virtual bool RndColorEnabled() const = 0;
    virtual void SetRndColorEnabled(bool enabled) = 0;
};

// The random generator behind the figure and colour draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Seeds the generator from the clock.
    virtual void Randomize() = 0;
    // A uniformly drawn integer from 0 to bound - 1 (bound > 0).
    virtual std::int32_t Below(std::int32_t bound) = 0;
};

// All the ports together, given to the engine. Every pointer but the players must be set before
// the engine runs an operation; the players come with GameEngine::AttachPlayers.
struct GamePorts {
    GameView* view = nullptr;
    WindowControl* window = nullptr;
    Timer* tBrikko = nullptr;
    Timer* tMidi = nullptr;
    Players players{};
    GameDialogs* dialogs = nullptr;
    NewGameOptions* options = nullptr;
    RandomSource* random = nullptr;
    FileSystem* files = nullptr;
};

} // namespace brikko
