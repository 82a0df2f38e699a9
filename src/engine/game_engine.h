#pragma once
// The game state of the game window and the operations on it: the well and the figures, the
// game tick, the life of a game, the keys and the music controls. Plain C++; everything it asks
// of the window, the players, the dialogs and the options goes through the ports of ports.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/figures.h"
#include "engine/ports.h"

namespace brikko {

// A 32-bit truth value: 0 is false, any other value true; the game stores -1 for true.
using Flag = std::int32_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag ToFlag(bool value) {
    return value ? kTrue : kFalse;
}

// The modifier keys of a key event; only Alt is looked at.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

inline constexpr int kGlassColumns = 8;
inline constexpr int kGlassRows = 16;
inline constexpr std::int32_t kMinInterval = 55;  // the fastest speed of the interval rule
inline constexpr std::int32_t kDropInterval = 30; // the speed of a dropped figure
inline constexpr std::int32_t kMidiInterval = 440;

inline constexpr std::string_view kBrikkoCaption = "BRIKKO";
inline constexpr std::string_view kQuitText = "Game not finished. Are You sure?";
inline constexpr std::string_view kQuitCaption = "BRIKKO Classic Quit";
inline constexpr std::string_view kNoSoundText =
    "Sound driver not found. Sound effects and music disabled.";
inline constexpr std::string_view kMusicNotFoundText = "File not found. Try again...";
inline constexpr std::string_view kMusicNotPlayableText = "This file cannot be played.";

class GameEngine {
public:
    explicit GameEngine(const GamePorts& ports);

    GamePorts Ports;

    // The well, column by column: cell (c, r) is Glass[c * 16 + r]; 0 empty, 1 to 7 a colour.
    std::array<std::uint8_t, kGlassColumns * kGlassRows> Glass{};

    // The falling figure and the next one.
    std::uint8_t FigNo = 0;
    std::int8_t FigTurn = 0;
    FigForm FigCells = FigureTable[0][0];
    std::int32_t FigX = 0;
    std::int32_t FigY = 0;
    std::int32_t FigColor = 0;
    std::uint8_t NextFigNo = 0;
    std::uint8_t NextColor = 0;

    // Counters and flags of the running game.
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t Level = 0;
    std::int32_t LevelLines = 0;
    Flag SuperMode = kFalse;
    std::int32_t NextHidden = 0; // 0 or 1, a factor in the scores
    Flag Dropping = kFalse;
    Flag LandNow = kFalse;

    // The life of a game.
    Flag InGame = kFalse;
    Flag Paused = kFalse;
    Flag DeactPaused = kFalse;
    Flag GameLoaded = kFalse;
    std::int32_t LoadedInterval = 0;

    // Sound: SoundOK is decided once when the players are opened.
    Flag SoundOK = kFalse;
    Flag EffectsOn = kTrue;
    Flag MusicOn = kTrue;

    // Letters A to Y typed since the last other key.
    std::string KeyBuffer;

    // Geometry of the well in the field box.
    std::uint8_t CellSize = 18;
    std::int32_t FieldOriginX = 0;
    std::int32_t FieldOriginY = 1;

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

    // Keys, Key a Windows virtual-key code. FormKeyDown sets Key to 0 after Alt+Enter.
    void FormKeyDown(std::uint16_t& Key, TShiftState Shift);
    void FormKeyUp(std::uint16_t& Key, TShiftState Shift);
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
    void NewGameStart();
    void CommonStart(bool firstTick = true);
    void ResumeLoadedGame();
    bool Landing(); // false when the game is over
    void LetterCodeAction(int code);
    bool MidiReady() const;
};

} // namespace brikko
