// CPU used by the idle game, without a pad and with one plugged in: the game window shown on
// the offscreen platform, no game running, the event loop left alone for a stretch each time.
// The pad is one of SDL's virtual pads; a real pad adds only the wake-ups of its own input.
//   pad_idle_cpu [SECONDS]   (10 by default, for each of the two stretches)

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "archive/archive.h"
#include "pads/gamepads.h"
#include "shell/game_shell.h"
#include "window/game_window.h"

namespace {

class QuietHost final : public brikko::ArchiveHost {
public:
    void dataFileError() override {}
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of one core the process used while the event loop ran for `seconds`.
double idleShare(int seconds) {
    const double before = cpuSeconds();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return 100.0 * (cpuSeconds() - before) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    std::filesystem::copy_file(BRIKKO_DAT_PATH, "brikko.dat");
    QuietHost host;
    brikko::Archive archive(host);
    brikko::GameShell shell([&](const std::string& name) { return archive.ExpandFile(name); },
                            nullptr, brikko::PlayerFactory{});
    shell.FormCreate();
    shell.fmGame().show();
    QTimer::singleShot(2000, &app, &QCoreApplication::quit); // settles, and the pads start
    QCoreApplication::exec();
    brikko::Gamepads* pads = shell.pads();
    if (!pads || !pads->started()) {
        std::printf("SDL's game-controller layer did not start\n");
        return 1;
    }

    const double without = idleShare(seconds);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "idle pad";
    if (SDL_JoystickAttachVirtualEx(&desc) < 0) {
        std::printf("no virtual pad: %s\n", SDL_GetError());
        return 1;
    }
    pads->poll();
    const double with = idleShare(seconds);
    shell.fmGame().releaseFiles();
    std::printf("idle over %d s: %.3f %% of one core without a pad, %.3f %% with %d pad(s)\n",
                seconds, without, with, pads->padCount());
    return 0;
}
