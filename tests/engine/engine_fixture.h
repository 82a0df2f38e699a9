#pragma once
// An engine on recording fakes, with the sound driver present or missing, and helpers to set up
// a well.

#include <gtest/gtest.h>

#include "engine/engine_test_access.h"
#include "engine/fake_ports.h"
#include "engine/game_engine.h"

namespace brikko::testing {

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(bool sound = true) : engine(fake.ports()) {
        state().SoundOK = ToFlag(sound);
    }

    GameState& state() { return EngineTestAccess::State(engine); }

    std::uint8_t& Cell(int c, int r) { return state().Glass[GlassIndex(c, r)]; }

    // Fills row r with colour 1, leaving the given columns empty.
    void FillRow(int r, std::initializer_list<int> gaps = {}) {
        for (int c = 0; c < 8; ++c) Cell(c, r) = 1;
        for (int c : gaps) Cell(c, r) = 0;
    }

    // Starts a new game through "Play" with the first two figures given; the first tick has run.
    void StartGame(int figure = 0, int next = 0, int levelIndex = 0) {
        fake.options.levelIndex_ = levelIndex;
        fake.random.script_ = {figure, next};
        engine.sbNewGameClick();
    }

    // Puts the given figure in at (x, y) as the falling figure (after ClearFigure).
    void Place(int figure, int turn, int x, int y) {
        state().FigNo = static_cast<std::uint8_t>(figure);
        state().FigTurn = static_cast<std::int8_t>(turn);
        engine.FCopy();
        state().FigX = x;
        state().FigY = y;
        engine.FDraw();
    }

    // Takes the falling figure out of the well, leaving the well as the test builds it.
    void ClearFigure() { engine.FErase(); }

    FakePorts fake;
    GameEngine engine;
};

// An engine whose sound driver is missing: no test of it may touch a player.
class SilentEngineTest : public EngineTest {
protected:
    SilentEngineTest() : EngineTest(false) {}
    void TearDown() override {
        EXPECT_EQ(fake.log.only({"mpBoom", "mpDown", "mpLine", "mpTable", "mpCong", "mpMidi"}),
                  std::vector<std::string>{})
            << "a player was called without a sound driver";
    }
};

} // namespace brikko::testing
