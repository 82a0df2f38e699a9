#pragma once
// The game state of the game window and the operations on it: the well and the figures, the
// game tick, the life of a game, the keys and the music controls. Plain C++; everything it asks
// of the window, the players, the dialogs and the options goes through the ports of ports.h.
// The state is the engine's own: others read it through State() and change it only through the
// operations below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/figures.h"
#include "engine/game_state.h"
#include "engine/key_table.h"
#include "engine/ports.h"
#include "engine/saved_game.h"

namespace brikko {

// The modifier keys of a key event; only Alt is looked at.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

inline constexpr std::int32_t kMinInterval = 55;  // the fastest speed of the interval rule
inline constexpr std::int32_t kDropInterval = 30; // the speed of a dropped figure
inline constexpr std::int32_t kMidiInterval = 440;

inline constexpr std::string_view kBrikkoCaption = "BRIKKO";
inline constexpr std::string_view kQuitText = "Game not finished. Are You sure?";
inline constexpr std::string_view kQuitCaption = "BRIKKO Classic Quit";
inline constexpr std::string_view kNoSoundText =
    "Sound driver not found. Sound effects and music disabled.";
inline constexpr std::string_view kNoSoundFontText =
    "Sound font not found, so the music is off; the sound effects still play. Install the "
    "package timgm6mb-soundfont or fluid-soundfont-gm to hear the music.";
inline constexpr std::string_view kMusicNotFoundText = "File not found. Try again...";
inline constexpr std::string_view kMusicNotPlayableText = "This file cannot be played.";

// The engine's fields keep the original names (GameState is a private base, so the code below
// reads `Score`, `Glass`, ... as the original does); outside it they are read-only.
class GameEngine : private GameState {
public:
    explicit GameEngine(const GamePorts& ports);
    // One engine per set of ports: a copy would drive the same window and players.
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    const GameState& State() const { return *this; }

    // ---- Set-up by the game window ----

    // The players are opened: SoundOK is decided here, once.
    void AttachPlayers(const Players& players, bool soundOK);
    // The sound switches as the settings file stored them.
    void SetSoundSwitches(bool effectsOn, bool musicOn);
    // Level 0 and the counters cleared and shown, as when the window is created.
    void ClearNumbers();

    // ---- Saved games ----

    // The running game as a slot keeps it; FigY is the figure's own row.
    SavedGame Capture() const;
    // Whether a slot's game can be played: values in range, and the figure fits the well where
    // it stood when saved (one row below the stored row).
    static bool CanRestore(const SavedGame& game);
    // Takes a loaded game in (FigY as stored, the interval for the resumption, the options into
    // TfmNew) when CanRestore holds; false and nothing changed otherwise.
    bool Restore(const SavedGame& game);
    void SetGameLoaded(bool loaded);

    // ---- Effects under the game's sound rules ----

    // Plays an effect when the sound works and the effects are on.
    void PlayEffect(PlayerId id);
    // Rewinds an effect when the sound works.
    void RewindEffect(PlayerId id);
    // The sound of the close sequence: played whenever the sound works.
    void PlayExitSound();

    // Well and figures.
    void GlassInit();
    void FCopy();
    bool TestPlace(std::int32_t x, std::int32_t y) const;
    void FDraw();
    void FErase();

    // One tick of tBrikko.
    void tBrikkoTimer();
    // Sets the interval of tBrikko from SuperMode and Level.
    void IntervalRule();
    // The interval the rule gives for the current SuperMode and Level.
    std::int32_t RuleInterval() const;

    // Game control: the handlers of the window's buttons and of the application's focus.
    void sbNewGameClick();
    void sbPauseClick();
    void sbInitClick();
    void sbQuitClick();
    void sbCloseClick();
    void sbMinimizeClick();
    void sbTableClick();
    void pbTitulClick();
    void sbSaveClick();
    void sbLoadClick();
    void AppDeactivate();
    void AppActivate();
    void VarInit();
    void ShowNumbers();
    void EnableButtons();

    // Keys, Key a Windows virtual-key code. FormKeyDown sets Key to 0 after Alt+Enter (the
    // Return key's, whatever command Return gives).
    void FormKeyDown(std::uint16_t& Key, TShiftState Shift);
    void FormKeyUp(std::uint16_t& Key, TShiftState Shift);
    // The keys of the commands: the game's own (OriginalKeys) until others are set.
    void SetKeys(const KeyBindings& keys);
    const KeyBindings& Keys() const { return KeyTable; }
    // The commands of the arrows, Space and Down; each acts only while a game runs unpaused.
    void MoveLeft();
    void MoveRight();
    void Turn();
    void Drop();

    // Music and effects.
    void tMidiTimer();
    void sbMPlayClick();
    void sbMSelectClick();
    void EffectsSwitch(); // F8
    // Plays mpMidi from where it stands and shows the progress bar from 0.
    void StartMusic();

    // Each character XOR the letter codes' key; applied twice it gives the text back.
    static std::string Encode(std::string_view text);
    // The five letter codes as stored, enciphered, in the order they are compared.
    static const std::array<std::string_view, 5>& LetterCodes();

private:
    // Lets the engine's own tests set up a well or a game directly.
    friend struct EngineTestAccess;

    void NewGameStart();
    void CommonStart(bool firstTick = true);
    void ResumeLoadedGame();
    bool Landing(); // false when the game is over
    void LetterCodeAction(int code);
    void RunCommand(KeyCommand command);
    bool MidiReady() const;
    MediaPlayer& Player(PlayerId id) const;

    GamePorts Ports;
    KeyBindings KeyTable = OriginalKeys();
};

} // namespace brikko
