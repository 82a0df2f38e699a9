// The game tick: the falling figure falls one row or lands; a landing clears full rows, scores,
// brings the next figure in, ends the game when it does not fit and raises the level.

#include <algorithm>
#include <cassert>

#include "engine/game_engine.h"
#include "engine/wrapping.h"

namespace brikko {

namespace {

constexpr std::int32_t kSuperRowScore = 3421;
constexpr std::int32_t kEmptyWellBonus = 2321;
constexpr std::int32_t kSuperEmptyWellBonus = 8765;
constexpr std::int32_t kSuperLandingScore = 1321;
constexpr std::int32_t kLevelLinesToRise = 20; // the level rises once more rows than this are done
constexpr std::int32_t kSuperLevel = 10;
// The interval rule: 1650 ms at level 0, 165 ms faster each level, never below kMinInterval.
constexpr std::int64_t kLevelZeroInterval = 1650;
constexpr std::int64_t kIntervalStepPerLevel = 165;
// A row and a landing score a base, 4 a level, and 2 a level more with the next figure hidden.
constexpr std::int32_t kRowScoreBase = 86;
constexpr std::int32_t kLandingScoreBase = 6;
constexpr std::int32_t kScorePerLevel = 4;
constexpr std::int32_t kHiddenNextScorePerLevel = 2;

bool RowFull(const GlassCells& glass, int r) {
    for (int c = 0; c < kGlassColumns; ++c)
        if (glass[GlassIndex(c, r)] == 0) return false;
    return true;
}

// Moves rows 0 to r - 1 of every column one row down and empties row 0.
void RemoveRow(GlassCells& glass, int r) {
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
    const std::int64_t interval = kLevelZeroInterval - kIntervalStepPerLevel * std::int64_t{Level};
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
        MediaPlayer& midi = Player(PlayerId::mpMidi);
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
    if (SoundOK) Player(PlayerId::mpDown).Rewind();
    Dropping = kFalse;
    IntervalRule();

    // Scores use the level before any change in this landing.
    const auto levelScore = [this](std::int32_t base) {
        return WrapAdd(WrapAdd(WrapMul(kScorePerLevel, Level), base),
                       WrapMul(WrapMul(kHiddenNextScorePerLevel, Level), NextHidden));
    };
    const std::int32_t rowScore = SuperMode ? kSuperRowScore : levelScore(kRowScoreBase);
    const std::int32_t landingScore =
        SuperMode ? kSuperLandingScore : levelScore(kLandingScoreBase);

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

    PlayEffect(Lines > linesBefore ? PlayerId::mpLine : PlayerId::mpBoom);
    Ports.view->pbFieldPaint();

    // The next figure comes in and a new next figure is drawn.
    FigNo = NextFigNo;
    FigColor = NextColor;
    NextFigNo = static_cast<std::uint8_t>(Ports.random->Below(kFigureCount));
    assert(NextFigNo < kFigureCount);
    if (NextFigNo >= kFigureCount) NextFigNo = 0;
    const NewGameOptions& options = *Ports.options;
    if (!options.Checked(Option::cbColors)) {
        NextColor = 7;
    } else if (options.Checked(Option::cbRndColor)) {
        NextColor = static_cast<std::uint8_t>(Ports.random->Below(7) + 1);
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
        try {
            Ports.dialogs->TestTable();
        } catch (...) {
            // A table that could not be written is reported by the caller; the game is over
            // all the same, so the window is reset first.
            sbInitClick();
            throw;
        }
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
