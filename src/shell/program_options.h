#pragma once
// The program's command line, read once, before anything needs a display: help, version and an
// argument the game does not know are answered without one, and the launcher's way of putting
// its own failures on the screen is recognised. Qt's own options (-platform, -display, -style,
// ...) are let through; the application takes them out of the arguments when it is made.

#include <QString>
#include <QStringList>
#include <string>

namespace brikko {

struct ProgramOptions {
    enum class Action { Play, Help, Version, ShowLaunchError, Unknown };
    Action action = Action::Play;
    // The launcher's message for ShowLaunchError; the argument not understood for Unknown.
    QString text;
};

// `arguments` without the program's name. Help and version win over everything else, wherever
// they stand (the first of them counts); then the launcher's message (the last one given); then
// the first argument not understood.
ProgramOptions parseProgramOptions(const QStringList& arguments);
ProgramOptions parseProgramOptions(int argc, const char* const* argv);

std::string helpText();
std::string versionText();

} // namespace brikko
