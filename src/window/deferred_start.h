#pragma once
// What the game window leaves for after its first paint, run as one step in a fixed order: the
// players (the sound system has been coming up on a thread of its own meanwhile), then what
// follows them (the game pads, whose SDL start must come after the audio's). Neither is a reason
// to keep the player waiting for the window.
//
// The step runs once, right after the first paint (queued, so that the paint finishes first).
// While players are still to open, it also runs at the first key, click or wheel turn that comes
// before that paint, so that no input acts before SoundOK is decided, and after a second for a
// window that is never painted (covered from the start).

#include <QObject>
#include <QTimer>
#include <optional>

#include "window/game_players.h"

namespace brikko {

class DeferredStart final : public QObject {
public:
    // What the step does, in this order.
    class Steps {
    public:
        virtual ~Steps() = default;
        // Opens the players on `files`, then starts the music if it is on.
        virtual void openDeferredPlayers(const PlayerFiles& files) = 0;
        // Starts what follows the players.
        virtual void startAfterPlayers() = 0;
    };

    // `pendingPlayers`: the files of the players still to open; none when they are open.
    DeferredStart(Steps& steps, std::optional<PlayerFiles> pendingPlayers);
    ~DeferredStart() override;
    DeferredStart(const DeferredStart&) = delete;
    DeferredStart& operator=(const DeferredStart&) = delete;

    // The window has been painted: the step runs once this paint has finished.
    void windowPainted();
    // Runs the step now, unless it has run.
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Steps& steps_;
    std::optional<PlayerFiles> pendingPlayers_;
    bool done_ = false;
    bool watchingInput_ = false;
    QTimer latest_;
};

} // namespace brikko
