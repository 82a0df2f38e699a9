#include "shell/program_options.h"

namespace brikko {

namespace {

constexpr char kLaunchError[] = "--launch-error";

} // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
    ProgramOptions launchError;
    ProgramOptions unknown;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") return {ProgramOptions::Action::Help, {}};
        if (argument == "-V" || argument == "--version")
            return {ProgramOptions::Action::Version, {}};
        if (argument == kLaunchError && i + 1 < arguments.size()) {
            launchError = {ProgramOptions::Action::ShowLaunchError, arguments[++i]};
        } else if (argument.rfind(std::string(kLaunchError) + "=", 0) == 0) {
            launchError = {ProgramOptions::Action::ShowLaunchError,
                           argument.substr(sizeof kLaunchError)};
        } else if (unknown.action == ProgramOptions::Action::Play) {
            unknown = {ProgramOptions::Action::Unknown, argument};
        }
    }
    if (launchError.action != ProgramOptions::Action::Play) return launchError;
    return unknown;
}

ProgramOptions ParseProgramOptions(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseProgramOptions(arguments);
}

std::string HelpText() {
    return "Usage: brikko [OPTION]...\n"
           "BRIKKO Classic " BRIKKO_VERSION ", a falling-block puzzle game.\n"
           "\n"
           "The game keeps its record table, saved games and settings in the folder it is\n"
           "started in. The launcher brikko starts it in $XDG_DATA_HOME/brikko (by default\n"
           "~/.local/share/brikko).\n"
           "\n"
           "  -h, --help                show this help and exit\n"
           "  -V, --version             show the version and exit\n"
           "      --launch-error=TEXT   show TEXT in a message box and exit with status 1\n"
           "                            (how the launcher reports what stopped it)\n"
           "\n"
           "Qt's own options, such as -platform wayland, are understood as well.\n"
           "Keys: F1 shows the help window of the game.\n";
}

std::string VersionText() {
    return "brikko (BRIKKO Classic) " BRIKKO_VERSION "\n";
}

} // namespace brikko
