#pragma once
// A game window made on a test archive, with recording players and settings kept in memory.

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform_qt/fake_message_presenter.h"
#include "platform_qt/qt_app.h"
#include "temp_dir.h"
#include "window/game_window.h"
#include "window/test_archive.h"

namespace brikko::testing {

// Players that record what is done to them into one shared list.
class RecordingPlayer final : public MediaPlayer {
public:
    RecordingPlayer(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}

    void Open() override {
        log_.push_back(name_ + ".Open " + FileName());
        if (failOpen) throw MediaError("no device");
        open_ = true;
    }
    void Close() override {
        log_.push_back(name_ + ".Close");
        if (failClose) throw MediaError("device busy");
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    void Play() override { log_.push_back(name_ + ".Play"); }
    void Stop() override { log_.push_back(name_ + ".Stop"); }
    void Rewind() override { log_.push_back(name_ + ".Rewind"); }
    std::int32_t Position() override { return 0; }
    std::int32_t Length() override { return 1000; }

    bool failOpen = false;
    bool failClose = false;

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool open_ = false;
};

class RecordingPlayers final : public PlayerSet {
public:
    explicit RecordingPlayers(std::vector<std::string>& log)
        : players_{RecordingPlayer(log, "mpMidi"), RecordingPlayer(log, "mpBoom"),
                   RecordingPlayer(log, "mpDown"), RecordingPlayer(log, "mpTable"),
                   RecordingPlayer(log, "mpCong"), RecordingPlayer(log, "mpLine")} {}
    RecordingPlayer& Player(PlayerId id) override { return players_[static_cast<std::size_t>(id)]; }
    bool WarnWhenUnavailable() const override { return warns; }
    bool warns = true;

private:
    std::array<RecordingPlayer, 6> players_;
};

class MemorySettings final : public SettingsStore {
public:
    std::optional<WindowSettings> Read() override { return stored; }
    void Write(const WindowSettings& settings) override { written.push_back(settings); }

    std::optional<WindowSettings> stored;
    std::vector<WindowSettings> written;
};

class NoArchiveHost final : public ArchiveHost {
public:
    void dataFileError() override { ++shown; }
    int shown = 0;
};

// The window is made by make(), after a test has changed the archive or the players.
struct WindowFixture {
    QtAppFirst app;
    TempDir dir;
    FakeMessagePresenter messages;
    NoArchiveHost host;
    std::unique_ptr<Archive> archive;
    std::vector<std::string> playerLog;
    RecordingPlayers* players = nullptr;
    std::function<void(RecordingPlayers&)> preparePlayers;
    MemorySettings settings;
    std::vector<std::string> extracted;
    std::unique_ptr<TfmGame> window;

    TfmGame& make(const ArchiveEntries& entries = {}) {
        writeTestArchive(entries);
        archive = std::make_unique<Archive>(host);
        auto extract = [this](const std::string& name) {
            extracted.push_back(name);
            return archive->ExpandFile(name);
        };
        auto factory = [this]() -> std::unique_ptr<PlayerSet> {
            auto set = std::make_unique<RecordingPlayers>(playerLog);
            players = set.get();
            if (preparePlayers) preparePlayers(*set);
            return set;
        };
        window = std::make_unique<TfmGame>(extract, &settings, factory);
        window->FormCreate();
        return *window;
    }

    ~WindowFixture() {
        if (window) {
            window->ReleaseFiles();
            window.reset();
        }
    }
};

} // namespace brikko::testing
