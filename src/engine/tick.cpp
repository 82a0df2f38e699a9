// The game tick: the falling figure falls one row or lands; a landing clears full rows, scores,
// brings the next figure in, ends the game when it does not fit and raises the level.

#include <algorithm>
#include <cassert>

#include "engine/game_engine.h"
#include "engine/wrapping.h"
#include "sound/media_player.h"

namespace brikko {

namespace {

constexpr std::int32_t kSuperRowScore = 3421;
constexpr std::int32_t kEmptyWellBonus = 2321;
constexpr std::int32_t kSuperEmptyWellBonus = 8765;
constexpr std::int32_t kSuperLandingScore = 1321;
constexpr std::int32_t kLevelLinesToRise = 20; // the level rises once more rows than this are done
constexpr std::int32_t kSuperLevel = 10;

bool RowFull(const std::array<std::uint8_t, 128>& glass, int r) {
    for (int c = 0; c < kGlassColumns; ++c)
        if (glass[static_cast<std::size_t>(c * kGlassRows + r)] == 0) return false;
    return true;
}

// Moves rows 0 to r - 1 of every column one row down and empties row 0.
void RemoveRow(std::array<std::uint8_t, 128>& glass, int r) {
    for (int c = 0; c < kGlassColumns; ++c) {
        std::uint8_t* column = glass.data() + c * kGlassRows;
        std::copy_backward(column, column + r, column + r + 1);
        column[0] = 0;
    }
}

} // namespace

std::int32_t GameEngine::RuleInterval() const {
    if (SuperMode) return kMinInterval;
    // In 64 bits, so that no level read from a file can overflow the rule.
    const std::int64_t interval = 1650 - 165 * std::int64_t{Level};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(interval, kMinInterval, INT32_MAX));
}

void GameEngine::IntervalRule() {
    Ports.tBrikko->SetInterval(RuleInterval());
}

void GameEngine::tBrikkoTimer() {
    FErase();
    FigY = WrapAdd(FigY, 1);
    if (!TestPlace(FigX, FigY) || LandNow) {
        if (!Landing()) return; // game over: nothing more is drawn, scored or played
    }
    FDraw();
    if (Dropping && !Ports.options->Checked(Option::cbDownKey)) Score = WrapAdd(Score, 1);
    if (MidiReady() && MusicOn) {
        MediaPlayer& midi = *Ports.players.mpMidi;
        if (midi.Position() == midi.Length()) {
            midi.Rewind();
            midi.Play();
        }
    }
}

bool GameEngine::Landing() {
    LandNow = kFalse;
    FigY = WrapAdd(FigY, -1);
    FDraw();
    if (SoundOK) Ports.players.mpDown->Rewind();
    Dropping = kFalse;
    IntervalRule();

    // Scores use the level before any change in this landing.
    const std::int32_t rowScore =
        SuperMode ? kSuperRowScore
                  : WrapAdd(WrapAdd(WrapMul(4, Level), 86), WrapMul(WrapMul(2, Level), NextHidden));
    const std::int32_t landingScore =
        SuperMode ? kSuperLandingScore
                  : WrapAdd(WrapAdd(WrapMul(4, Level), 6), WrapMul(WrapMul(2, Level), NextHidden));

    const std::int32_t linesBefore = Lines;
    for (int r = 0; r < kGlassRows; ++r) {
        if (!RowFull(Glass, r)) continue;
        Score = WrapAdd(Score, rowScore);
        LevelLines = WrapAdd(LevelLines, 1);
        Lines = WrapAdd(Lines, 1);
        RemoveRow(Glass, r);
    }
    if (std::all_of(Glass.begin(), Glass.end(), [](std::uint8_t cell) { return cell == 0; }))
        Score = WrapAdd(Score, SuperMode ? kSuperEmptyWellBonus : kEmptyWellBonus);

    if (SoundOK && EffectsOn) {
        if (Lines > linesBefore)
            Ports.players.mpLine->Play();
        else
            Ports.players.mpBoom->Play();
    }
    Ports.view->pbFieldPaint();

    // The next figure comes in and a new next figure is drawn.
    FigNo = NextFigNo;
    FigColor = NextColor;
    NextFigNo = static_cast<std::uint8_t>(Ports.random->below(kFigureCount));
    assert(NextFigNo < kFigureCount);
    if (NextFigNo >= kFigureCount) NextFigNo = 0;
    const NewGameOptions& options = *Ports.options;
    if (!options.Checked(Option::cbColors)) {
        NextColor = 7;
    } else if (options.Checked(Option::cbRndColor)) {
        NextColor = static_cast<std::uint8_t>(Ports.random->below(7) + 1);
        assert(NextColor >= 1 && NextColor <= 7);
    } else {
        NextColor = FigureColors[NextFigNo];
    }

    FigTurn = 0;
    FCopy();
    FigY = 0;
    FigX = (kGlassColumns - FigureSize[FigNo].width) / 2;
    bool fits = TestPlace(FigX, 0);
    if (!fits && FigNo >= 2) {
        ++FigX;
        fits = TestPlace(FigX, 0);
    }
    if (!fits) {
        Ports.tBrikko->SetEnabled(false);
        InGame = kFalse;
        Ports.dialogs->TestTable();
        sbInitClick();
        return false;
    }

    Ports.view->pbNextPaint();
    Score = WrapAdd(Score, landingScore);
    if (LevelLines > kLevelLinesToRise) {
        Level = WrapAdd(Level, 1);
        if (Level == kSuperLevel && options.Checked(Option::cbSuper)) {
            SuperMode = kTrue;
            Score /= 2;
        }
        LevelLines = 0;
        IntervalRule();
    }
    ShowNumbers();
    return true;
}

} // namespace brikko
