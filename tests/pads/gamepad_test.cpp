// Game pads played as the keyboard: the mapping of buttons and stick onto the key table, the
// keyboard's repeat, the pads read from a scripted source and from modules that will not load,
// and SDL's virtual pads plugged in, played and unplugged through the pads module, with the keys
// driving the game engine on its recording fakes.

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <SDL.h>
#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/engine_fixture.h"
#include "pads/gamepads.h"
#include "pads/pad_keys.h"
#include "pads/pad_source.h"
#include "platform/qt/module_log.h"
#include "platform/virtual_keys.h"
#include "platform_qt/qt_app.h"
#include "shell/controls_dialog.h"
#include "temp_dir.h"
#include "window/window_fixture.h"

namespace brikko {
namespace {

// Records what the pad sends: "down 37", "repeat 37", "up 37", "unplugged".
class RecordingTarget : public PadKeyTarget {
public:
    bool dialogOpen() const override { return dialog; }
    bool takeButton(PadButton button) override { return taken.count(button) > 0; }
    void keyDown(std::uint16_t key, bool repeat) override {
        log.push_back((repeat ? "repeat " : "down ") + std::to_string(key));
    }
    void keyUp(std::uint16_t key) override { log.push_back("up " + std::to_string(key)); }
    void padUnplugged() override { log.push_back("unplugged"); }

    std::vector<std::string> take() { return std::exchange(log, {}); }

    bool dialog = false;
    std::set<PadButton> taken; // the buttons the window takes as itself
    std::vector<std::string> log;
};

std::string down(std::uint16_t key) {
    return "down " + std::to_string(key);
}
std::string up(std::uint16_t key) {
    return "up " + std::to_string(key);
}
std::string repeat(std::uint16_t key) {
    return "repeat " + std::to_string(key);
}
using Log = std::vector<std::string>;

TEST(PadKeys, ButtonsPressTheirKeysInTheGameAndInADialog) {
    struct Case {
        PadButton button;
        std::uint16_t game, dialog; // 0: nothing
    };
    const Case cases[] = {
        {PadButton::DpadLeft, vk::Left, vk::Left},
        {PadButton::DpadRight, vk::Right, vk::Right},
        {PadButton::DpadUp, vk::Up, vk::Up},
        {PadButton::A, vk::Up, vk::Return},
        {PadButton::DpadDown, vk::Space, vk::Down},
        {PadButton::B, vk::Space, vk::Escape},
        {PadButton::Start, vk::F5, 0},
        {PadButton::Back, vk::F4, 0},
        {PadButton::Guide, vk::Back, 0},
    };
    for (const Case& c : cases) {
        for (const bool dialog : {false, true}) {
            SCOPED_TRACE(std::to_string(int(c.button)) + (dialog ? " in a dialog" : " in play"));
            RecordingTarget target;
            target.dialog = dialog;
            PadKeys keys(target);
            keys.buttonDown(1, c.button, 0);
            keys.buttonUp(1, c.button);
            const std::uint16_t key = dialog ? c.dialog : c.game;
            EXPECT_EQ(target.take(), key ? Log({down(key), up(key)}) : Log{});
        }
    }
}

TEST(PadKeys, ButtonsPressTheFirstKeyOfTheCommandThePlayerGaveThem) {
    KeyBindings keys = OriginalKeys();
    keys[CommandIndex(KeyCommand::Drop)] = {'S', vk::Down};
    keys[CommandIndex(KeyCommand::MoveLeft)] = {'J', 0};
    PadBindings pads = originalPadBindings();
    pads[padButtonIndex(PadButton::A)] = KeyCommand::Drop;
    pads[padButtonIndex(PadButton::Start)] = std::nullopt;
    pads[padButtonIndex(PadButton::Back)] = KeyCommand::Quit;
    const std::pair<PadButton, std::uint16_t> cases[] = {
        {PadButton::A, 'S'},         {PadButton::DpadDown, 'S'}, {PadButton::DpadLeft, 'J'},
        {PadButton::DpadUp, vk::Up}, {PadButton::Start, 0},      {PadButton::Back, vk::F10},
    };
    for (auto [button, key] : cases) {
        SCOPED_TRACE(kPadButtons[padButtonIndex(button)].name);
        RecordingTarget target;
        PadKeys padKeys(target, KeyRepeat{500, 33});
        padKeys.setBindings(keys, pads);
        padKeys.buttonDown(1, button, 0);
        padKeys.repeatDue(500);
        padKeys.buttonUp(1, button);
        const bool repeats = button != PadButton::Back;
        EXPECT_EQ(target.take(), !key      ? Log{}
                                 : repeats ? Log({down(key), repeat(key), up(key)})
                                           : Log({down(key), up(key)}));
    }
    RecordingTarget target;
    PadKeys padKeys(target);
    padKeys.setBindings(keys, pads);
    padKeys.stickX(1, -32768, 0); // the stick moves with the moves' keys
    padKeys.stickX(1, 0, 0);
    EXPECT_EQ(target.take(), Log({down('J'), up('J')}));
}

TEST(PadKeys, AButtonTheWindowTakesAsItselfPressesNoKey) {
    RecordingTarget target;
    target.taken = {PadButton::B};
    PadKeys keys(target);
    keys.buttonDown(1, PadButton::B, 0);
    keys.buttonUp(1, PadButton::B);
    keys.buttonDown(1, PadButton::A, 0);
    EXPECT_EQ(target.take(), Log({down(vk::Up)}));
}

TEST(PadKeys, HeldMoveRepeatsAsTheKeyboardDoesAndCommandsDoNot) {
    RecordingTarget target;
    PadKeys keys(target, KeyRepeat{500, 33});
    keys.buttonDown(1, PadButton::DpadLeft, 1000);
    EXPECT_EQ(keys.nextRepeat(), 1500);
    keys.repeatDue(1499);
    EXPECT_EQ(target.take(), Log({down(vk::Left)}));
    keys.repeatDue(1500);
    EXPECT_EQ(keys.nextRepeat(), 1533);
    keys.repeatDue(1600); // late: one repeat, the next an interval on
    EXPECT_EQ(keys.nextRepeat(), 1633);
    keys.buttonUp(1, PadButton::DpadLeft);
    EXPECT_EQ(target.take(), Log({repeat(vk::Left), repeat(vk::Left), up(vk::Left)}));
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);

    keys.buttonDown(1, PadButton::Start, 2000);
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);
    keys.repeatDue(5000);
    EXPECT_EQ(target.take(), Log({down(vk::F5)}));
}

TEST(PadKeys, StickPressesPastHalfWayAndLetsGoNearTheMiddle) {
    RecordingTarget target;
    PadKeys keys(target);
    keys.stickX(1, -kStickPress + 1, 0); // not far enough
    EXPECT_EQ(target.take(), Log{});
    keys.stickX(1, -kStickPress, 0);
    keys.stickX(1, -kStickRelease - 1, 0); // still held
    EXPECT_EQ(target.take(), Log({down(vk::Left)}));
    keys.stickX(1, -kStickRelease, 0);
    EXPECT_EQ(target.take(), Log({up(vk::Left)}));
    keys.stickX(1, 30000, 0);
    keys.stickX(1, -30000, 0); // straight across
    EXPECT_EQ(target.take(), Log({down(vk::Right), up(vk::Right), down(vk::Left)}));
}

TEST(PadKeys, KeyHeldThroughTwoInputsGoesUpWithTheLast) {
    RecordingTarget target;
    PadKeys keys(target);
    keys.buttonDown(1, PadButton::DpadDown, 0);
    keys.buttonDown(1, PadButton::B, 0);
    keys.buttonUp(1, PadButton::DpadDown);
    EXPECT_EQ(target.take(), Log({down(vk::Space)}));
    keys.buttonUp(1, PadButton::B);
    EXPECT_EQ(target.take(), Log({up(vk::Space)}));

    keys.stickX(1, -30000, 0);
    keys.buttonDown(2, PadButton::DpadLeft, 0); // another pad
    keys.stickX(1, 0, 0);
    keys.buttonUp(2, PadButton::DpadLeft);
    EXPECT_EQ(target.take(), Log({down(vk::Left), up(vk::Left)}));
}

// The key is the one the button stood for when it went down, so a dialog that opens or closes
// in between gets no release of a key it never saw pressed.
TEST(PadKeys, ReleaseIsOfTheKeyThatWasPressed) {
    RecordingTarget target;
    PadKeys keys(target);
    keys.buttonDown(1, PadButton::A, 0);
    target.dialog = true;
    keys.buttonUp(1, PadButton::A);
    EXPECT_EQ(target.take(), Log({down(vk::Up), up(vk::Up)}));
}

TEST(PadKeys, RemovedPadLetsGoOfEveryKeyItHeld) {
    RecordingTarget target;
    PadKeys keys(target);
    keys.buttonDown(1, PadButton::DpadLeft, 0);
    keys.buttonDown(1, PadButton::B, 0);
    keys.buttonDown(2, PadButton::DpadRight, 0);
    target.take();
    keys.padRemoved(1);
    Log released = target.take();
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, Log({up(vk::Space), up(vk::Left)}));
    EXPECT_EQ(keys.nextRepeat(), 500); // the other pad's Right still repeats
}

// ---- the pads and their source ----

// What a scripted source reports and does, kept by the test while the pads own the source.
struct SourceScript {
    bool starts = true;
    std::deque<PadEvent> events;
    std::set<int> wontOpen;
    std::map<int, std::string> nodes; // device nodes by pad
    Log asked;                        // "open 3", "close 3"
};

class ScriptedSource final : public PadSource {
public:
    explicit ScriptedSource(SourceScript& script) : script_(script) {}

    bool start() override { return script_.starts; }
    std::optional<PadEvent> nextEvent() override {
        if (script_.events.empty()) return std::nullopt;
        const PadEvent event = script_.events.front();
        script_.events.pop_front();
        return event;
    }
    bool open(int pad) override {
        script_.asked.push_back("open " + std::to_string(pad));
        return !script_.wontOpen.count(pad);
    }
    void close(int pad) override { script_.asked.push_back("close " + std::to_string(pad)); }
    std::string deviceNode(int pad) const override {
        const auto found = script_.nodes.find(pad);
        return found != script_.nodes.end() ? found->second : std::string();
    }

private:
    SourceScript& script_;
};

PadEvent padEvent(PadEvent::Kind kind, int pad, PadButton button = PadButton::A) {
    PadEvent event;
    event.kind = kind;
    event.pad = pad;
    event.button = button;
    return event;
}

class PadSourceTest : public ::testing::Test {
protected:
    PadSourceTest() { testing::qtApp(); }

    std::unique_ptr<PadSource> source() { return std::make_unique<ScriptedSource>(script); }

    SourceScript script;
    RecordingTarget target;
};

// A game without pads goes on as one without a pad plugged in: no window, no key; one line on
// the terminal says why.
TEST_F(PadSourceTest, ModuleThatCannotBeLoadedGivesNoPadsAndOneLineWhy) {
    testing::TempDir dir;
    testing::writeBytes("text.so", {'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(dir.path() / "missing" / kPadsModuleName).string(), "cannot open shared object file"},
        {(dir.path() / "text.so").string(), (dir.path() / "text.so").string()},
        {BRIKKO_MODULE_WITHOUT_PADS_ENTRY, "No entry brikko_make_pads"},
        {kPadsModuleName, "Not loaded without a full path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto windows = QApplication::topLevelWidgets().size();
        ::testing::internal::CaptureStderr();
        std::unique_ptr<PadSource> loaded = loadPadSource(c.path, programModuleLog());
        EXPECT_EQ(loaded, nullptr);
        Gamepads pads(target);
        EXPECT_FALSE(pads.start(std::move(loaded)));
        pads.poll();
        QCoreApplication::processEvents();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("brikko.pads: No game pads: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(pads.started());
        EXPECT_EQ(pads.padCount(), 0);
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
        EXPECT_EQ(target.take(), Log{});
    }
}

TEST_F(PadSourceTest, SourceThatCannotStartIsNotAskedAgain) {
    script.starts = false;
    script.events.push_back(padEvent(PadEvent::Kind::Plugged, 1));
    Gamepads pads(target);
    EXPECT_FALSE(pads.start(source()));
    pads.poll();
    EXPECT_FALSE(pads.started());
    EXPECT_EQ(pads.padCount(), 0);
    EXPECT_EQ(script.events.size(), 1u) << "events read from a source that did not start";
    EXPECT_EQ(script.asked, Log{});
}

// A pad may be reported again (plugged in before the start, and seen again as it settles); it is
// opened once, plays once and is unplugged once.
TEST_F(PadSourceTest, PadReportedTwiceIsTakenOnce) {
    using Kind = PadEvent::Kind;
    script.events = {padEvent(Kind::Plugged, 7), padEvent(Kind::Plugged, 7),
                     padEvent(Kind::ButtonDown, 7, PadButton::DpadLeft)};
    Gamepads pads(target);
    ASSERT_TRUE(pads.start(source()));
    EXPECT_EQ(pads.padCount(), 1);
    EXPECT_EQ(script.asked, Log({"open 7"}));
    EXPECT_EQ(target.take(), Log({down(vk::Left)}));

    script.events = {padEvent(Kind::Plugged, 7), padEvent(Kind::Unplugged, 7),
                     padEvent(Kind::Unplugged, 7)};
    pads.poll();
    EXPECT_EQ(pads.padCount(), 0);
    EXPECT_EQ(script.asked, Log({"open 7", "close 7"}));
    EXPECT_EQ(target.take(), Log({up(vk::Left), "unplugged"}));
}

// A pad that will not open is not played, and its going is no unplugging.
TEST_F(PadSourceTest, PadThatWillNotOpenIsLeftAlone) {
    using Kind = PadEvent::Kind;
    script.wontOpen = {3};
    script.events = {padEvent(Kind::Plugged, 3), padEvent(Kind::ButtonDown, 3, PadButton::Start),
                     padEvent(Kind::Unplugged, 3)};
    Gamepads pads(target);
    ASSERT_TRUE(pads.start(source()));
    EXPECT_EQ(pads.padCount(), 0);
    EXPECT_EQ(script.asked, Log({"open 3"}));
    EXPECT_EQ(target.take(), Log{});
}

// Input on a pad's device node is what wakes the pads to read their source; nothing else runs.
TEST_F(PadSourceTest, InputOnThePadsDeviceNodeWakesThePads) {
    testing::TempDir dir;
    const std::string node = (dir.path() / "event0").string();
    ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
    script.nodes[4] = node;
    script.events = {padEvent(PadEvent::Kind::Plugged, 4)};
    Gamepads pads(target);
    ASSERT_TRUE(pads.start(source()));
    ASSERT_EQ(pads.padCount(), 1);
    const int device = ::open(node.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(device, 0);

    for (const PadButton button : {PadButton::B, PadButton::Guide}) {
        script.events.push_back(padEvent(PadEvent::Kind::ButtonDown, 4, button));
        ASSERT_EQ(::write(device, "x", 1), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.events.empty(); }, 5000));
    }
    EXPECT_EQ(target.take(), Log({down(vk::Space), down(vk::Back)}));
    pads.poll();
    EXPECT_EQ(target.take(), Log{});
    ::close(device);
}

// ---- SDL's virtual pads ----

// A virtual pad of the game-controller kind, plugged in while it lives; its buttons and axes
// are SDL's game-controller buttons and axes in order.
class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        instance_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { unplug(); }

    void press(SDL_GameControllerButton button) { set(button, 1); }
    void release(SDL_GameControllerButton button) { set(button, 0); }
    void stickX(Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, value);
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }

private:
    void set(SDL_GameControllerButton button, Uint8 value) {
        SDL_JoystickSetVirtualButton(joystick_, button, value);
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

class GamepadTest : public ::testing::Test {
protected:
    GamepadTest() { testing::qtApp(); }

    RecordingTarget target;
};

TEST_F(GamepadTest, PadPluggedInWhileRunningPlaysAtOnce) {
    Gamepads pads(target);
    ASSERT_TRUE(pads.start());
    EXPECT_EQ(pads.padCount(), 0);

    VirtualPad pad;
    pads.poll();
    EXPECT_EQ(pads.padCount(), 1);
    // SDL reports the changes of one reading in an order of its own
    auto sorted = [](Log log) {
        std::sort(log.begin(), log.end());
        return log;
    };
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.press(SDL_CONTROLLER_BUTTON_START);
    pads.poll();
    EXPECT_EQ(sorted(target.take()), sorted({down(vk::Left), down(vk::F5)}));
    pad.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.release(SDL_CONTROLLER_BUTTON_START);
    pad.press(SDL_CONTROLLER_BUTTON_GUIDE);
    pad.stickX(30000);
    pads.poll();
    EXPECT_EQ(sorted(target.take()),
              sorted({up(vk::Left), up(vk::F5), down(vk::Back), down(vk::Right)}));

    pad.unplug();
    pads.poll();
    EXPECT_EQ(pads.padCount(), 0);
    EXPECT_EQ(sorted(target.take()), sorted({up(vk::Back), up(vk::Right), "unplugged"}));
}

TEST_F(GamepadTest, HeldButtonRepeatsWithoutAnyoneReadingThePad) {
    Gamepads pads(target);
    ASSERT_TRUE(pads.start());
    pads.keys().setRepeat({40, 20});
    VirtualPad pad;
    pads.poll();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pads.poll();
    // only the repeat timer runs from here
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.log.size() >= 3; }, 5000));
    EXPECT_EQ(Log(target.log.begin(), target.log.begin() + 3),
              Log({down(vk::Right), repeat(vk::Right), repeat(vk::Right)}));
}

// A joystick SDL has no game-controller mapping for is left alone, and says nothing.
TEST_F(GamepadTest, JoystickWithoutAMappingIsIgnored) {
    Gamepads pads(target);
    ASSERT_TRUE(pads.start());
    VirtualPad stick(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    pads.poll();
    stick.press(SDL_CONTROLLER_BUTTON_A);
    pads.poll();
    stick.unplug();
    pads.poll();
    EXPECT_EQ(pads.padCount(), 0);
    EXPECT_EQ(target.take(), Log{});
}

// The pad's keys go to the engine's key handlers, on the engine's recording fakes.
class EngineKeys : public PadKeyTarget {
public:
    explicit EngineKeys(GameEngine& engine) : engine_(engine) {}
    bool dialogOpen() const override { return false; }
    bool takeButton(PadButton) override { return false; }
    void keyDown(std::uint16_t key, bool) override {
        std::uint16_t pressed = key;
        engine_.FormKeyDown(pressed, 0);
    }
    void keyUp(std::uint16_t key) override {
        std::uint16_t released = key;
        engine_.FormKeyUp(released, 0);
    }
    void padUnplugged() override { pauseForUnpluggedPad(engine_); }

private:
    GameEngine& engine_;
};

class PadPlaysTheEngine : public testing::EngineTest {
protected:
    PadPlaysTheEngine() { brikko::testing::qtApp(); }

    EngineKeys keys{engine};
    Gamepads pads{keys};
};

TEST_F(PadPlaysTheEngine, MovesTurnsDropsAndPauses) {
    ASSERT_TRUE(pads.start());
    VirtualPad pad;
    pads.poll();
    StartGame(4, 0); // a T, which turns four ways
    auto click = [&](SDL_GameControllerButton button) {
        pad.press(button);
        pads.poll();
        pad.release(button);
        pads.poll();
    };
    const int x = state().FigX;
    click(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(state().FigX, x - 1);
    pad.stickX(32767);
    pads.poll();
    pad.stickX(0);
    pads.poll();
    EXPECT_EQ(state().FigX, x);
    const int turn = state().FigTurn;
    click(SDL_CONTROLLER_BUTTON_A);
    EXPECT_NE(state().FigTurn, turn);
    click(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(state().Paused, kTrue);
    click(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(state().Paused, kFalse);

    // "Drop while keypressed": the drop lasts while B is held
    fake.options.checked_[Option::cbDownKey] = true;
    pad.press(SDL_CONTROLLER_BUTTON_B);
    pads.poll();
    EXPECT_EQ(state().Dropping, kTrue);
    EXPECT_EQ(fake.tBrikko.interval_, 30);
    pad.release(SDL_CONTROLLER_BUTTON_B);
    pads.poll();
    EXPECT_EQ(state().Dropping, kFalse);
    EXPECT_NE(fake.tBrikko.interval_, 30);

    // unplugged mid-game: paused, and plugging in again does not resume
    pad.unplug();
    pads.poll();
    EXPECT_EQ(state().Paused, kTrue);
    VirtualPad again;
    pads.poll();
    EXPECT_EQ(state().Paused, kTrue);
    EXPECT_EQ(pads.padCount(), 1);
}

TEST_F(PadPlaysTheEngine, UnpluggedWithoutAGameOrWhilePausedChangesNothing) {
    ASSERT_TRUE(pads.start());
    {
        VirtualPad pad;
        pads.poll();
    }
    pads.poll();
    EXPECT_EQ(state().InGame, kFalse);
    EXPECT_EQ(fake.log.count("SetVisible"), 0);

    StartGame();
    VirtualPad pad;
    pads.poll();
    pad.press(SDL_CONTROLLER_BUTTON_START);
    pads.poll();
    ASSERT_EQ(state().Paused, kTrue);
    pad.unplug();
    pads.poll();
    EXPECT_EQ(state().Paused, kTrue); // not resumed by a second pause click
}

TEST_F(PadPlaysTheEngine, PlaysAGameToItsEnd) {
    ASSERT_TRUE(pads.start());
    VirtualPad pad;
    pads.poll();
    StartGame();
    int landings = 0;
    std::int32_t score = 0;
    for (int step = 0; step < 2000 && state().InGame; ++step) {
        score = std::max(score, state().Score);
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pads.poll();
        pad.release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pads.poll();
        const int y = state().FigY;
        engine.tBrikkoTimer();
        if (state().FigY < y) ++landings;
    }
    EXPECT_EQ(state().InGame, kFalse);
    EXPECT_GT(landings, 5);
    EXPECT_GT(score, 0);
    EXPECT_TRUE(fake.log.has("TestTable")); // the game-over routine ran
}

// Looking for pads takes SDL a while; it must not hold up the window's first paint.
TEST(GamepadInTheProgram, PadsStartOnlyOnceTheWindowHasBeenPainted) {
    testing::WindowFixture fixture;
    TfmGame& window = fixture.make();
    QCoreApplication::processEvents();
    ASSERT_NE(fixture.shell->pads(), nullptr);
    EXPECT_FALSE(fixture.shell->pads()->started()) << "started before the window was shown";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.shell->pads()->started(); }, 5000));
}

// SDL's game-controller start must come after its audio start: the pads start in the step that
// opens the players, after them, whichever way that step comes (the first paint, a key before
// it, or a window that is never painted).
TEST(GamepadInTheProgram, PadsStartAfterThePlayersHaveOpened) {
    const std::vector<std::pair<const char*, std::function<void(TfmGame&)>>> ways = {
        {"first paint", [](TfmGame& window) { window.show(); }},
        {"key before the first paint",
         [](TfmGame& window) { QTest::keyClick(&window, Qt::Key_F9); }},
        {"never painted", [](TfmGame&) {}},
    };
    for (const auto& [way, startStep] : ways) {
        SCOPED_TRACE(way);
        testing::WindowFixture fixture;
        std::optional<bool> padsStartedAtThePlayers;
        fixture.preparePlayers = [&](testing::RecordingPlayers&) {
            padsStartedAtThePlayers = fixture.shell->pads()->started();
        };
        TfmGame& window = fixture.make({}, TfmGame::PlayersOpen::AfterFirstPaint);
        ASSERT_FALSE(fixture.shell->pads()->started());
        startStep(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.shell->pads()->started(); }, 5000));
        ASSERT_TRUE(padsStartedAtThePlayers.has_value()) << "the players never opened";
        EXPECT_FALSE(*padsStartedAtThePlayers) << "the pads started before the players";
    }
}

// The game window shown and active, its pads started and a virtual pad plugged in; ready() says
// whether all of that came about.
class PadInTheWindow {
public:
    PadInTheWindow() : window(fixture.make()) {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return;
        QCoreApplication::processEvents(); // the pads start once the window is up
        pads_ = fixture.shell->pads();
        if (!pads_ || !pads_->started()) return;
        pad_ = std::make_unique<VirtualPad>();
        pads_->poll();
    }
    bool ready() const { return pad_ != nullptr; }
    void click(SDL_GameControllerButton button) {
        pad_->press(button);
        pads_->poll();
        pad_->release(button);
        pads_->poll();
    }

    testing::WindowFixture fixture;
    TfmGame& window;

private:
    Gamepads* pads_ = nullptr;
    std::unique_ptr<VirtualPad> pad_;
};

// In the program the pad's keys go where the keyboard's go: Back is F4 to the game window, whose
// new-game dialog then takes A as Enter, which plays; Start is then F5, which pauses.
TEST(GamepadInTheProgram, KeysGoToTheGameWindowAndToTheDialogInFrontOfIt) {
    PadInTheWindow program;
    ASSERT_TRUE(program.ready());
    TfmGame& window = program.window;
    auto click = [&](SDL_GameControllerButton button) { program.click(button); };

    bool dialogShown = false;
    QTimer::singleShot(100, [&] {
        dialogShown = QApplication::activeModalWidget() != nullptr;
        click(SDL_CONTROLLER_BUTTON_A);
    });
    click(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::state(window).InGame == kTrue; }, 5000));
    EXPECT_TRUE(dialogShown);

    // The offscreen platform gives the focus back to no one when a dialog closes; a window
    // manager gives it to the game window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::state(window).Paused == kTrue; }, 5000));
}

// A button pressed while the Controls dialog waits for one goes to the dialog as itself: the
// waiting command takes it, and no key is pressed for it.
TEST(GamepadInTheProgram, AButtonTheControlsDialogWaitsForGoesToItsCommand) {
    PadInTheWindow program;
    ASSERT_TRUE(program.ready());
    testing::WindowFixture& fixture = program.fixture;
    auto click = [&](SDL_GameControllerButton button) { program.click(button); };

    bool dialogShown = false;
    QString refusal;
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<TfmControls*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialogShown = true;
        dialog->select(KeyCommand::Quit);
        dialog->bbPad->click();
        click(SDL_CONTROLLER_BUTTON_START); // Pause's: refused
        refusal = dialog->message();
        dialog->select(KeyCommand::Pause);
        dialog->bbClear->click();
        dialog->select(KeyCommand::Quit);
        dialog->bbPad->click();
        click(SDL_CONTROLLER_BUTTON_START);
        QCoreApplication::processEvents();
        if (dialog->isVisible()) dialog->bbOk->click();
    });
    const std::optional<Controls> chosen = fixture.shell->showControls(Controls{});
    ASSERT_TRUE(dialogShown);
    EXPECT_TRUE(refusal.contains("\"Pause\"")) << refusal.toStdString();
    ASSERT_TRUE(chosen) << "no key of the pad reached the dialog as Escape or Enter";
    EXPECT_EQ(chosen->pads[padButtonIndex(PadButton::Start)], KeyCommand::Quit);
    EXPECT_EQ(chosen->pads[padButtonIndex(PadButton::A)], KeyCommand::Turn);
}

} // namespace
} // namespace brikko
