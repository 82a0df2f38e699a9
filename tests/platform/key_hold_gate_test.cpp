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
    std::vector<Step> steps;
};
void PrintTo(const Script& s, std::ostream* out) {
    *out << s.name;
}

class KeyHoldGateScript : public testing::TestWithParam<Script> {};

TEST_P(KeyHoldGateScript, DropsWhatTheWindowMustNotAnswer) {
    const Script& script = GetParam();
    KeyHoldGate gate;
    gate.opened();
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const Step& s = script.steps[i];
        const bool dropped = s.kind == Kind::Press ? gate.dropPress(s.key, s.autoRepeat, s.time)
                                                   : gate.dropRelease(s.key, s.autoRepeat, s.time);
        EXPECT_EQ(dropped, s.dropped) << "step " << i;
    }
}

constexpr Kind P = Kind::Press, R = Kind::Release;

INSTANTIATE_TEST_SUITE_P(
    All, KeyHoldGateScript,
    testing::Values(
        // Held from the game: its repeats and its release stay away; the next press counts.
        Script{"HeldKeyUntilLetGo",
               {{R, kSpace, true, 100, true},
                {P, kSpace, true, 100, true},
                {R, kSpace, false, 180, true},
                {P, kSpace, false, 400, false},
                {R, kSpace, false, 480, false}}},
        // A repeat pair the toolkit took for real: the press shares its release's time.
        Script{"HeldKeyWhoseRepeatLooksReal",
               {{R, kSpace, false, 130, true},
                {P, kSpace, false, 130, true},
                {R, kSpace, true, 160, true},
                {P, kSpace, true, 160, true},
                {R, kSpace, false, 190, true},
                {P, kSpace, false, 300, false}}},
        // Held from before, let go where the window never saw it: the next press is new.
        Script{"ReleaseDeliveredElsewhere",
               {{P, kEnter, false, 500, false},
                {R, kEnter, false, 560, false},
                {P, kEnter, false, 900, false}}},
        // A key first pressed in the window works and repeats as in any edit, however its
        // repeats come; a quick tap counts as one press.
        Script{"KeyPressedInTheWindow",
               {{P, kEnter, false, 10, false},
                {R, kEnter, true, 40, false},
                {P, kEnter, true, 40, false},
                {P, kA, false, 50, false},
                {R, kA, false, 70, false},
                {P, kA, false, 70, false},
                {R, kA, false, 90, false},
                {R, kEnter, false, 130, false},
                {P, kEnter, false, 131, false},
                {R, kEnter, false, 131, false}}},
        // Other keys pass while one is held.
        Script{"OtherKeysPassWhileOneIsHeld",
               {{P, kA, false, 10, false},
                {P, kA, true, 20, false},
                {R, kA, false, 25, false},
                {P, kEnter, true, 30, true},
                {R, kEnter, false, 40, true},
                {P, kEnter, false, 60, false}}},
        // Keys the program posts carry no timestamps: a release and a press cannot be told
        // from a quick tap, so both count; a repeat with no press seen is a held key's.
        Script{"UnknownTimes",
               {{P, kEnter, true, 0, true},
                {R, kSpace, false, 0, true},
                {P, kSpace, false, 0, false},
                {P, kSpace, true, 0, false}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST(KeyHoldGate, ReopeningForgetsTheLastShowing) {
    KeyHoldGate gate;
    gate.opened();
    EXPECT_FALSE(gate.dropPress(kA, false, 10));
    EXPECT_TRUE(gate.dropRelease(kSpace, false, 20));
    gate.opened();
    EXPECT_TRUE(gate.dropPress(kA, true, 30)) << "held since the last showing";
    EXPECT_FALSE(gate.dropPress(kSpace, false, 20)) << "the last showing's release is forgotten";
}

} // namespace
