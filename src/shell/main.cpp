// BRIKKO Classic: the program entry.

#include <QApplication>
#include <cstdio>
#include <malloc.h>
#include <optional>

#include "platform/qt/startup_marks.h"
#include "shell/brikko_main.h"
#include "shell/font_warm_up.h"
#include "shell/message_buses.h"
#include "shell/program_options.h"

int main(int argc, char** argv) {
    using brikko::ProgramOptions;
    brikko::startupMark("main");
    // The program's threads share two heaps rather than each making its own: less memory.
    mallopt(M_ARENA_MAX, 2);
    // Read before Qt looks for a display: help, version and a mistyped option need none.
    const ProgramOptions options = brikko::parseProgramOptions(argc, argv);
    switch (options.action) {
    case ProgramOptions::Action::Help:
        std::fputs(brikko::helpText().c_str(), stdout);
        return 0;
    case ProgramOptions::Action::Version:
        std::fputs(brikko::versionText().c_str(), stdout);
        return 0;
    case ProgramOptions::Action::Unknown:
        std::fprintf(stderr, "brikko: unknown option '%s'; see brikko --help\n",
                     qPrintable(options.text));
        return 2;
    case ProgramOptions::Action::Play:
    case ProgramOptions::Action::ShowLaunchError:
        break;
    }

    // Before any library connects to a bus: one that never answers must not hold the start.
    for (const std::string& variable : brikko::bypassSilentBuses())
        std::fprintf(stderr, "brikko: the bus of %s does not answer; going on without it\n",
                     variable.c_str());

    // Fontconfig reads its configuration while Qt starts; the application outlives that thread,
    // which goes on to fill Qt's font database.
    std::optional<QApplication> application;
    brikko::FontWarmUp fonts;
    application.emplace(argc, argv); // takes Qt's own options out of argv
    fonts.applicationReady();
    brikko::startupMark("application");
    // The desktop file's name: the Wayland app id, which joins the window to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brikko"));
    return brikko::runProgram(options);
}
