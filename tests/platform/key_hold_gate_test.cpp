#include "platform/key_hold_gate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace brikko;

namespace {

enum class Kind { Press, Release };
constexpr int kSpace = 32, kEnter = 13, kA = 'A';

struct Step {
    Kind kind;
    int key;
    bool autoRepeat;
    std::uint64_t time;
    bool dropped;
};

struct Script {
    const char* name;
    std::set<int> heldAtOpen;
    std::vector<Step> steps;
};
void PrintTo(const Script& s, std::ostream* out) {
    *out << s.name;
}

class KeyHoldGateScript : public testing::TestWithParam<Script> {};

TEST_P(KeyHoldGateScript, DropsWhatTheWindowMustNotAnswer) {
    const Script& script = GetParam();
    KeyHoldGate gate;
    gate.Opened(script.heldAtOpen);
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const Step& s = script.steps[i];
        const bool dropped = s.kind == Kind::Press ? gate.DropPress(s.key, s.autoRepeat, s.time)
                                                   : gate.DropRelease(s.key, s.autoRepeat, s.time);
        EXPECT_EQ(dropped, s.dropped) << "step " << i;
    }
}

constexpr Kind P = Kind::Press, R = Kind::Release;

INSTANTIATE_TEST_SUITE_P(
    All, KeyHoldGateScript,
    testing::Values(
        // Held from the game: its repeats and its release stay away; the next press counts.
        Script{"HeldKeyUntilLetGo",
               {kSpace},
               {{R, kSpace, true, 100, true},
                {P, kSpace, true, 100, true},
                {R, kSpace, false, 180, true},
                {P, kSpace, false, 400, false},
                {R, kSpace, false, 480, false}}},
        // A repeat pair the toolkit took for real: the press shares its release's time.
        Script{"HeldKeyWhoseRepeatLooksReal",
               {kSpace},
               {{R, kSpace, false, 130, true},
                {P, kSpace, false, 130, true},
                {R, kSpace, false, 160, true},
                {P, kSpace, false, 300, false}}},
        // A key first pressed in the window works, but never repeats.
        Script{"KeyPressedInTheWindow",
               {},
               {{P, kEnter, false, 10, false},
                {P, kEnter, true, 40, true},
                {R, kEnter, true, 40, true},
                {P, kA, false, 50, false},
                {R, kA, false, 70, false},
                {P, kA, false, 70, true},
                {R, kA, false, 90, true},
                {P, kA, false, 120, false},
                {R, kEnter, false, 130, false}}},
        // Other keys pass while one is held.
        Script{"OtherKeysPassWhileOneIsHeld",
               {kSpace, kEnter},
               {{P, kA, false, 10, false},
                {R, kA, false, 20, false},
                {P, kEnter, true, 30, true},
                {R, kEnter, false, 40, true},
                {P, kEnter, false, 60, false}}},
        // Without timestamps a release and press of the same instant cannot be told apart
        // from a quick tap: both count.
        Script{
            "UnknownTimes", {kSpace}, {{R, kSpace, false, 0, true}, {P, kSpace, false, 0, false}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST(KeyHoldGate, ReopeningForgetsTheLastShowing) {
    KeyHoldGate gate;
    gate.Opened({kSpace});
    EXPECT_TRUE(gate.DropPress(kSpace, false, 10));
    EXPECT_FALSE(gate.DropRelease(kA, false, 20));
    gate.Opened({});
    EXPECT_FALSE(gate.DropPress(kSpace, false, 30));
    EXPECT_FALSE(gate.DropPress(kA, false, 20)); // the release of the last showing is forgotten
}

} // namespace
