#pragma once
// The program's command line: help and version, which need no display, and the launcher's way
// of putting its own failures on the screen. Qt's options (-platform, -display, ...) are taken
// out by QApplication before the rest is read.

#include <string>
#include <vector>

namespace brikko {

struct ProgramOptions {
    enum class Action { Play, Help, Version, ShowLaunchError, Unknown };
    Action action = Action::Play;
    // The launcher's message for ShowLaunchError; the argument not understood for Unknown.
    std::string text;
};

// Help and version win over everything else, wherever they stand.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);
ProgramOptions ParseProgramOptions(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

} // namespace brikko
