/*
 * Builds a whole game shell whose files, sound and settings belong to the test, then gives access
 * to its controls and its engine state. make() writes an archive, wires the shell to the fixture's
 * own extractor, settings and player factory, and runs FormCreate. The players write into one
 * shared log, so a test can check the order of calls across them. Changes to the archive, the
 * stored settings, the preferences or the players' opening have to be in place before make().
 */
#pragma once
// A game window made on a test archive, with recording players and settings kept in memory.

#include <QApplication>
#include <QProgressBar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "engine/engine_test_access.h"
#include "platform/qt/paint_box.h"
#include "platform_qt/fake_message_presenter.h"
#include "platform_qt/qt_app.h"
#include "shell/game_shell.h"
#include "temp_dir.h"
#include "window/game_window.h"
#include "window/speed_button.h"
#include "window/surface_box.h"
#include "window/test_archive.h"

namespace brikko::testing {

// Players that record what is done to them into one shared list.
class RecordingPlayer final : public MediaPlayer {
public:
    // Only a reference to the log is kept, so the log must outlive the player.
    RecordingPlayer(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}

    void Open() override {
        // Logged before the failure checks, so an attempt that throws still leaves its entry.
        log_.push_back(name_ + ".Open " + FileName());
        // With both flags set, this error wins; either one leaves open_ as it was.
        if (failOpen) throw MediaError("no device");
        if (failNoFont) throw NoSoundFontError("no sound font");
        open_ = true;
    }
    void Close() override {
        log_.push_back(name_ + ".Close");
        // A close that fails leaves the player reporting itself as open.
        if (failClose) throw MediaError("device busy");
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    void Play() override { log_.push_back(name_ + ".Play"); }
    void Stop() override { log_.push_back(name_ + ".Stop"); }
    void Rewind() override { log_.push_back(name_ + ".Rewind"); }
    // The position stays at 0 of 1000, so a track never reaches its end during a test.
    std::int32_t Position() override { return 0; }
    std::int32_t Length() override { return 1000; }

    bool failOpen = false;
    bool failNoFont = false;
    bool failClose = false;

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool open_ = false;
};

class RecordingPlayers final : public PlayerSet {
public:
    // player() finds a player by PlayerIndex(id), so this order must match that numbering, or
    // calls would be logged under another player's name.
    explicit RecordingPlayers(std::vector<std::string>& log)
        : players_{RecordingPlayer(log, "mpMidi"), RecordingPlayer(log, "mpBoom"),
                   RecordingPlayer(log, "mpDown"), RecordingPlayer(log, "mpTable"),
                   RecordingPlayer(log, "mpCong"), RecordingPlayer(log, "mpLine")} {}
    // The narrower return type lets a test set the failure flags without a cast.
    RecordingPlayer& player(PlayerId id) override { return players_[PlayerIndex(id)]; }
    bool warnWhenUnavailable() const override { return warns; }
    bool warns = true;

private:
    std::array<RecordingPlayer, kPlayerCount> players_;
};

// What is written goes to a separate list and never into stored, so a later read() still gives
// what the test put there; an empty stored means no saved settings.
class MemorySettings final : public SettingsStore {
public:
    std::optional<WindowSettings> read() override { return stored; }
    void write(const WindowSettings& settings) override { written.push_back(settings); }

    std::optional<WindowSettings> stored;
    std::vector<WindowSettings> written;
};

// Counts the data file errors, so a test can check for them without a dialog.
class NoArchiveHost final : public ArchiveHost {
public:
    void dataFileError() override { ++shown; }
    int shown = 0;
};

// A control of the game window, found by its name.
template <class Control> Control* controlOf(TfmGame& window, const char* name) {
    auto* control =
        window.findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    // ASSERT cannot be used in a function that returns a value, so after a failed lookup the
    // caller still gets the null pointer.
    EXPECT_NE(control, nullptr) << name;
    return control;
}
inline SurfaceBox* surfaceBox(TfmGame& window, const char* name) {
    return controlOf<SurfaceBox>(window, name);
}
inline PaintBox* paintBox(TfmGame& window, const char* name) {
    return controlOf<PaintBox>(window, name);
}
inline SpeedButton* speedButton(TfmGame& window, const char* name) {
    return controlOf<SpeedButton>(window, name);
}
inline QProgressBar* musicBar(TfmGame& window) {
    return controlOf<QProgressBar>(window, "pbMidi");
}
// The engine's state, for setting up a well.
inline GameState& state(TfmGame& window) {
    // This is a reference to the engine's own state, so a change made through it acts on the
    // running game at once.
    return EngineTestAccess::State(window.engine());
}

// The window and its dialogs are made by make(), after a test has changed the archive or the
// players.
struct WindowFixture {
    // Members are destroyed in reverse order, so the application outlives the widgets, and the log
    // and the archive outlive the shell that uses them.
    QtAppFirst app;
    TempDir dir;
    FakeMessagePresenter messages;
    NoArchiveHost host;
    std::unique_ptr<Archive> archive;
    std::vector<std::string> playerLog;
    // Points into the set the shell receives; null until the factory has run.
    RecordingPlayers* players = nullptr;
    std::function<void(RecordingPlayers&)> preparePlayers;
    MemorySettings settings;
    Preferences* preferences = nullptr; // given to the window when set before make()
    std::vector<std::string> extracted;
    std::unique_ptr<GameShell> shell;
    TfmGame* window = nullptr;

    TfmGame& make(const ArchiveEntries& entries = {},
                  TfmGame::PlayersOpen opening = TfmGame::PlayersOpen::AtOnce) {
        // The archive file has to be written before anything is extracted from it.
        writeTestArchive(entries);
        archive = std::make_unique<Archive>(host);
        auto extract = [this](const std::string& name) {
            extracted.push_back(name);
            return archive->ExpandFile(name);
        };
        auto factory = [this]() -> std::unique_ptr<PlayerSet> {
            auto set = std::make_unique<RecordingPlayers>(playerLog);
            players = set.get();
            // Runs before the set is handed over, so failure flags already hold at the first Open.
            if (preparePlayers) preparePlayers(*set);
            return set;
        };
        shell = std::make_unique<GameShell>(extract, &settings, factory);
        window = &shell->fmGame();
        // The window exists once the shell is made, and it must have its preferences before
        // FormCreate sets it up.
        if (preferences) window->usePreferences(preferences);
        shell->FormCreate(opening);
        return *window;
    }

    ~WindowFixture() {
        // A test that never called make() has no shell and no window to release.
        if (shell) {
            // Has to come before the reset, after which the window pointer is no longer valid.
            window->releaseFiles();
            shell.reset();
        }
    }
};

} // namespace brikko::testing
