#pragma once
// The program's command line, read once, before anything needs a display: help, version and an
// argument the game does not know are answered without one. Qt's own options (-platform,
// -display, -style, ...) are let through; the application takes them out of the arguments when
// it is made.

#include <QString>
#include <QStringList>
#include <string>

namespace brikko {

struct ProgramOptions {
    enum class Action { Play, Help, Version, Unknown };
    Action action = Action::Play;
    // The argument not understood, for Unknown.
    QString text;
    // Qt's -platform was given: the display protocol is chosen on the command line.
    bool platformGiven = false;
};

// `arguments` without the program's name. Help and version win over everything else, wherever
// they stand (the first of them counts); then the first argument not understood.
ProgramOptions parseProgramOptions(const QStringList& arguments);
ProgramOptions parseProgramOptions(int argc, const char* const* argv);

std::string helpText();
std::string versionText();

} // namespace brikko
