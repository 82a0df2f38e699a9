#pragma once
// Recording fakes of every port of the game engine. All of them write into one event log, so a
// test can check what happened and in which order: "mpLine.Rewind", "pbFieldPaint",
// "DrawRect 36 1 3", "tBrikko.Interval 990", "SetEnabled sbPause 1", "ShowNewGame", ...

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_engine.h"
#include "engine/media_player.h"
#include "engine/ports.h"

namespace brikko::testing {

class EventLog {
public:
    void add(std::string event) { events_.push_back(std::move(event)); }
    const std::vector<std::string>& events() const { return events_; }
    void clear() { events_.clear(); }
    // How many events start with `prefix`.
    int count(std::string_view prefix) const;
    // The events that start with one of `prefixes`, in their order.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const;
    bool has(std::string_view event) const;

private:
    std::vector<std::string> events_;
};

class FakePlayer final : public MediaPlayer {
public:
    FakePlayer(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Play() override;
    void Stop() override;
    void Rewind() override;
    std::int32_t Position() override;
    std::int32_t Length() override;

    bool open_ = true;
    std::int32_t position_ = 0;
    std::int32_t length_ = 1000;
    std::set<std::string> unplayable_; // file names whose Open fails

private:
    EventLog& log_;
    std::string name_;
};

class FakeView final : public GameView {
public:
    explicit FakeView(EventLog& log) : log_(log) {}
    void DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) override;
    void EraseRect(std::int32_t X, std::int32_t Y) override;
    void pbFieldPaint() override { log_.add("pbFieldPaint"); }
    void pbNextPaint() override { log_.add("pbNextPaint"); }
    void pbScorePaint() override { log_.add("pbScorePaint"); }
    void pbLinesPaint() override { log_.add("pbLinesPaint"); }
    void pbLevelPaint() override { log_.add("pbLevelPaint"); }
    void SetVisible(Box box, bool visible) override;
    void SetEnabled(Button button, bool enabled) override;
    void SetMusicBar(std::int32_t position) override;

    std::map<Box, bool> visible_;
    std::map<Button, bool> enabled_;
    std::optional<std::int32_t> musicBar_;

private:
    EventLog& log_;
};

class FakeWindow final : public WindowControl {
public:
    explicit FakeWindow(EventLog& log) : log_(log) {}
    ScreenSize Screen() const override { return screen_; }
    ScreenSize Window() const override { return window_; }
    void MoveWindow(std::int32_t left, std::int32_t top) override;
    void MinimizeApplication() override { log_.add("MinimizeApplication"); }
    void CloseGameWindow() override { log_.add("CloseGameWindow"); }

    ScreenSize screen_{1024, 768};
    ScreenSize window_{251, 340};

private:
    EventLog& log_;
};

class FakeTimer final : public Timer {
public:
    FakeTimer(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetInterval(std::int32_t milliseconds) override;
    std::int32_t Interval() const override { return interval_; }

    bool enabled_ = false;
    std::int32_t interval_ = 1000;

private:
    EventLog& log_;
    std::string name_;
};

class FakeDialogs final : public GameDialogs {
public:
    explicit FakeDialogs(EventLog& log) : log_(log) {}
    std::int32_t ShowNewGame() override;
    void ShowTable() override;
    void ShowAbout() override;
    void ShowLoadSave(std::int32_t Tag) override;
    void ShowBoss() override;
    void TestTable() override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    void Warning(std::string_view text, std::string_view caption) override;
    std::optional<std::string> ChooseMusicFile() override;

    std::int32_t newGameTag_ = 2; // "Play"
    bool quitAnswer_ = true;
    std::optional<std::string> musicFile_;
    // Run inside the dialog, e.g. to load a game or to read the state the dialog sees.
    std::function<void()> onNewGame_, onTable_, onLoadSave_, onTestTable_, onChooseMusic_;
    std::vector<std::pair<std::string, std::string>> messages_; // text, caption

private:
    EventLog& log_;
};

class FakeOptions final : public NewGameOptions {
public:
    std::int32_t LevelIndex() const override { return levelIndex_; }
    bool Checked(Option option) const override;
    void SetChecked(Option option, bool checked) override { checked_[option] = checked; }
    bool RndColorEnabled() const override { return rndColorEnabled_; }
    void SetRndColorEnabled(bool enabled) override { rndColorEnabled_ = enabled; }

    std::int32_t levelIndex_ = 0;
    std::map<Option, bool> checked_{{Option::cbNext, true},      {Option::cbColors, true},
                                    {Option::cbRndColor, false}, {Option::cbDownKey, false},
                                    {Option::cbSuper, false},    {Option::cbRules, true}};
    bool rndColorEnabled_ = true;
};

// Gives the scripted values in turn, then `fallback_`; each value is taken modulo the bound.
class FakeRandom final : public RandomSource {
public:
    explicit FakeRandom(EventLog& log) : log_(log) {}
    void Randomize() override { log_.add("Randomize"); }
    std::int32_t Below(std::int32_t bound) override;

    std::deque<std::int32_t> script_;
    std::int32_t fallback_ = 0;

private:
    EventLog& log_;
};

class FakeFiles final : public FileSystem {
public:
    bool FileExists(const std::string& path) override { return existing_.count(path) != 0; }

    std::set<std::string> existing_;
};

// Every fake, wired together; ports() gives them to an engine.
struct FakePorts {
    EventLog log;
    FakeView view{log};
    FakeWindow window{log};
    FakeTimer tBrikko{log, "tBrikko"};
    FakeTimer tMidi{log, "tMidi"};
    FakePlayer mpBoom{log, "mpBoom"}, mpDown{log, "mpDown"}, mpLine{log, "mpLine"},
        mpTable{log, "mpTable"}, mpCong{log, "mpCong"}, mpMidi{log, "mpMidi"};
    FakeDialogs dialogs{log};
    FakeOptions options;
    FakeRandom random{log};
    FakeFiles files;

    FakePorts();
    // The players are always given: without a sound driver the engine must call none of them,
    // and a call it makes anyway shows in the log and fails the test instead of crashing it.
    GamePorts ports();
};

} // namespace brikko::testing
