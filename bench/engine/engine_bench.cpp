// The engine's hot paths on ports that do nothing: a falling tick, a landing that clears four
// rows, and whole games played by a random bot.

#include <benchmark/benchmark.h>

#include "engine/engine_test_access.h"
#include "engine/game_engine.h"

namespace brikko {
namespace {

class NullView final : public GameView {
public:
    void DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) override {
        // Using the sum obliges the compiler to work out the arguments, so the engine's drawing
        // arithmetic stays in the timing.
        benchmark::DoNotOptimize(X + Y + Color);
    }
    void EraseRect(std::int32_t X, std::int32_t Y) override { benchmark::DoNotOptimize(X + Y); }
    void pbFieldPaint() override {}
    void pbNextPaint() override {}
    void pbScorePaint() override {}
    void pbLinesPaint() override {}
    void pbLevelPaint() override {}
    void SetVisible(Box, bool) override {}
    void SetEnabled(Button, bool) override {}
    void SetMusicBar(std::int32_t) override {}
};

class NullWindow final : public WindowControl {
public:
    ScreenSize Screen() const override { return {1024, 768}; }
    ScreenSize Window() const override { return {251, 340}; }
    void MoveWindow(std::int32_t, std::int32_t) override {}
    void MinimizeApplication() override {}
    void CloseGameWindow() override {}
};

// Has no clock behind it: it remembers what the engine sets and gives it back, while the
// benchmarks call tBrikkoTimer themselves as fast as they can.
class NullTimer final : public Timer {
public:
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void SetInterval(std::int32_t milliseconds) override { interval_ = milliseconds; }
    std::int32_t Interval() const override { return interval_; }

private:
    bool enabled_ = false;
    std::int32_t interval_ = 0;
};

class NullPlayer final : public MediaPlayer {
public:
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Play() override {}
    void Stop() override {}
    void Rewind() override {}
    // Position stays at 1 of 2, so a track never appears to have reached its end.
    std::int32_t Position() override { return 1; }
    std::int32_t Length() override { return 2; }
};

class NullDialogs final : public GameDialogs {
public:
    // The dialogs answer at once with fixed values, so nothing waits for a person: questions get a
    // no and no music file is chosen.
    std::int32_t ShowNewGame() override { return 2; }
    void ShowTable() override {}
    void ShowAbout() override {}
    void ShowLoadSave(std::int32_t) override {}
    void ShowBoss() override {}
    void TestTable() override {}
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void Warning(std::string_view, std::string_view) override {}
    std::optional<std::string> ChooseMusicFile() override { return std::nullopt; }
};

class FixedOptions final : public NewGameOptions {
public:
    std::int32_t LevelIndex() const override { return 0; }
    // Only cbNext and cbColors read as checked, and SetChecked drops what it is given, so each
    // game sees the same options.
    bool Checked(Option option) const override {
        return option == Option::cbNext || option == Option::cbColors;
    }
    void SetChecked(Option, bool) override {}
    bool RndColorEnabled() const override { return true; }
    void SetRndColorEnabled(bool) override {}
};

// A small xorshift generator: the bot's and the engine's draws cost next to nothing.
class FastRandom final : public RandomSource {
public:
    // Keeps the fixed seed, so every run of the program draws the same sequence.
    void Randomize() override {}
    // Gives 0 to bound - 1, so Below(4) yields 0 to 3. The bound must be positive, as zero would
    // divide by zero.
    std::int32_t Below(std::int32_t bound) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::int32_t>(state_ % static_cast<std::uint64_t>(bound));
    }

private:
    // Must not be zero: shifts and xors of zero give zero for ever. From any other value the steps
    // never reach it.
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

class NullFiles final : public FileSystem {
public:
    bool FileExists(const std::string&) override { return false; }
};

// Owns what the engine's ports point to, so it must outlive the engine. The benchmarks declare it
// first, which destroys it last.
struct NullPorts {
    NullView view;
    NullWindow window;
    NullTimer tBrikko, tMidi;
    NullPlayer mpBoom, mpDown, mpLine, mpTable, mpCong, mpMidi;
    NullDialogs dialogs;
    FixedOptions options;
    FastRandom random;
    NullFiles files;

    GamePorts ports() {
        GamePorts p;
        p.view = &view;
        p.window = &window;
        p.tBrikko = &tBrikko;
        p.tMidi = &tMidi;
        // The order differs from the declaration above. All six have the same type, so the
        // compiler would not notice two of them swapped.
        p.players = {&mpMidi, &mpBoom, &mpDown, &mpTable, &mpCong, &mpLine};
        p.dialogs = &dialogs;
        p.options = &options;
        p.random = &random;
        p.files = &files;
        return p;
    }
};

// Ticks a square from row 0 to row 12 and lifts it back; the lift is one tick in thirteen.
void BM_FallingTick(benchmark::State& state) {
    NullPorts null;
    GameEngine engine(null.ports());
    GameState& game = EngineTestAccess::State(engine);
    game.SoundOK = kTrue;
    engine.sbNewGameClick();
    for (auto _ : state) {
        engine.tBrikkoTimer();
        // Going back up at row 12 keeps the square from landing, which would time another path.
        // FErase has to run before FigY changes, while the state still names the old row; FDraw
        // then puts the figure in at row 0.
        if (game.FigY >= 12) {
            engine.FErase();
            game.FigY = 0;
            engine.FDraw();
        }
    }
    benchmark::DoNotOptimize(game.Glass);
}
BENCHMARK(BM_FallingTick);

// An upright bar completing rows 12 to 15 at once; the well is set up again each time.
void BM_FourRowLanding(benchmark::State& state) {
    NullPorts null;
    GameEngine engine(null.ports());
    GameState& game = EngineTestAccess::State(engine);
    game.SoundOK = kTrue;
    engine.sbNewGameClick();
    engine.GlassInit();
    // Columns 1 to 7 are filled, which leaves column 0 as the gap the bar has to close in all four
    // rows.
    for (int r = 12; r < 16; ++r)
        for (int c = 1; c < 8; ++c) game.Glass[GlassIndex(c, r)] = 2;
    game.Glass[GlassIndex(5, 11)] = 4; // something to move down, so the well is not emptied
    game.FigNo = 1;
    game.FigTurn = 1;
    // FCopy takes no arguments, so FigNo and FigTurn must be set before it; likewise the position
    // and colour before FDraw.
    engine.FCopy();
    game.FigX = -1;
    game.FigY = 14;
    game.FigColor = 7;
    engine.FDraw();
    // Taken after FDraw, so the saved Glass already contains the bar and the loop need not draw it
    // again.
    const GameState start = game;
    for (auto _ : state) {
        game.Glass = start.Glass;
        game.FigNo = 1;
        game.FigTurn = 1;
        game.FigCells = start.FigCells;
        game.FigX = -1;
        game.FigY = 14;
        // Every landing clears four rows; without these two resets the lines would add up and the
        // level could change during the run.
        game.Level = 1;
        game.LevelLines = 0;
        engine.tBrikkoTimer();
        benchmark::DoNotOptimize(game.Score);
    }
    // Lines is not put back in the loop, so it holds the run's total. If the set-up stops clearing
    // rows, the result is marked as an error instead of showing a fast time.
    if (game.Lines < 4) state.SkipWithError("the rows were not cleared");
}
BENCHMARK(BM_FourRowLanding);

// Whole games: the bot turns the figure at random, moves it to a random column and drops it.
void BM_BotGame(benchmark::State& state) {
    NullPorts null;
    // The bot draws from its own generator, apart from the engine's. Both live outside the loop,
    // so their sequences run on and the games of one run differ.
    FastRandom bot;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        GameEngine engine(null.ports());
        GameState& game = EngineTestAccess::State(engine);
        game.SoundOK = kTrue;
        engine.sbNewGameClick();
        while (game.InGame) {
            for (int turns = bot.Below(4); turns > 0; --turns) engine.Turn();
            const int target = bot.Below(8);
            // A wall or a filled cell can refuse a move and leave FigX as it was, so the step
            // limit is what ends the loop then. From column 3 with target 6 this loop does nothing
            // and the next one steps three times.
            for (int step = 0; step < 8 && game.FigX > target; ++step) engine.MoveLeft();
            for (int step = 0; step < 8 && game.FigX < target; ++step) engine.MoveRight();
            engine.Drop();
            // Ends when the figure has stopped dropping, for the bot to steer the next one, or
            // when the game is over.
            while (game.Dropping && game.InGame) {
                engine.tBrikkoTimer();
                ++ticks;
            }
        }
        benchmark::DoNotOptimize(game.Score);
    }
    // kAvgIterations divides by the number of games: 1200 ticks over 4 games show as 300.
    state.counters["ticks_per_game"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    // Seconds of the whole run per tick, moves and turns included.
    state.counters["time_per_tick"] = benchmark::Counter(
        static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotGame);

} // namespace
} // namespace brikko

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
