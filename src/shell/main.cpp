// BRIKKO Classic: the program entry.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>

#include "platform/qt/startup_marks.h"
#include "shell/brikko_main.h"
#include "shell/data_folder.h"
#include "shell/font_warm_up.h"
#include "shell/message_buses.h"
#include "shell/program_options.h"

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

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
        break;
    }
    if (!options.platformGiven && !variableSet("DISPLAY") && !variableSet("WAYLAND_DISPLAY") &&
        !variableSet("QT_QPA_PLATFORM")) {
        std::fputs("brikko: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
                   "it from a desktop session.\n",
                   stderr);
        return 1;
    }

    // The game names its files relative to its current folder: the folder is chosen and entered
    // before anything reads one. A refusal is shown once the application is up.
    const brikko::DataFolderChoice folder =
        brikko::enterDataFolder(brikko::programDataFolderPlaces());
    if (folder.folder == brikko::DataFolderChoice::Folder::Refused)
        std::fprintf(stderr, "brikko: %s\n", folder.reason.c_str());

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
    if (folder.folder == brikko::DataFolderChoice::Folder::Refused)
        return brikko::showStartFailure(QStringLiteral("BRIKKO can't start. ") +
                                        QString::fromStdString(folder.reason));
    return brikko::runProgram();
}
