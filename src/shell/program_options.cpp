#include "shell/program_options.h"

#include <QCommandLineParser>
#include <array>

namespace brikko {

namespace {

// The options this build of Qt takes out of the arguments when the application is made (with
// one dash or two), whatever the display: they are accepted here and left for it.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr std::array<QtOption, 22> kQtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"display", true},
    {"session", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"geometry", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"testability", false},
    {"qdevel", false},
}};

struct Options {
    Options() {
        // -platform is one option, not -p -l -a ...; -h and -V are names like any other.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        for (const QtOption& qt : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue) option.setValueName(QStringLiteral("VALUE"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    QCommandLineParser parser;
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("V"), QStringLiteral("version")}};
};

// The name an option argument gives ("--style=x" names "style"); empty for an
// argument that is no option.
QString optionName(const QString& argument) {
    if (argument.size() < 2 || !argument.startsWith(u'-')) return {};
    const qsizetype start = argument.startsWith(QStringLiteral("--")) ? 2 : 1;
    return argument.mid(start).section(u'=', 0, 0);
}

// A Qt option that stands alone, such as -reverse.
bool isQtFlag(const QString& name) {
    for (const QtOption& qt : kQtOptions)
        if (!qt.takesValue && name == QLatin1String(qt.name)) return true;
    return false;
}

// The argument the parser stopped at: an unknown option, else an argument that is no option,
// else an option given a value it does not take, else the last one, whose value is missing.
QString firstNotUnderstood(const QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString unknown = parser.unknownOptionNames().first();
        for (const QString& argument : arguments)
            if (optionName(argument) == unknown) return argument;
    }
    if (!parser.positionalArguments().isEmpty()) return parser.positionalArguments().first();
    for (const QString& argument : arguments)
        if (argument.contains(u'=') && isQtFlag(optionName(argument))) return argument;
    return arguments.isEmpty() ? QString() : arguments.last();
}

} // namespace

ProgramOptions parseProgramOptions(const QStringList& arguments) {
    using Action = ProgramOptions::Action;
    Options options;
    QCommandLineParser& parser = options.parser;
    const bool understood = parser.parse(QStringList{QStringLiteral("brikko")} + arguments);
    for (const QString& name : parser.optionNames()) {
        if (options.help.names().contains(name)) return {Action::Help, {}};
        if (options.version.names().contains(name)) return {Action::Version, {}};
    }
    if (!understood || !parser.positionalArguments().isEmpty())
        return {Action::Unknown, firstNotUnderstood(parser, arguments)};
    ProgramOptions play;
    play.platformGiven = parser.isSet(QStringLiteral("platform"));
    return play;
}

ProgramOptions parseProgramOptions(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return parseProgramOptions(arguments);
}

std::string helpText() {
    return "Usage: brikko [OPTION]...\n"
           "BRIKKO Classic " BRIKKO_VERSION ", a falling-block puzzle game.\n"
           "\n"
           "The game keeps its record table, saved games and settings in the folder it is\n"
           "started in when that folder holds the data archive brikko.dat, else in\n"
           "$XDG_DATA_HOME/brikko (by default ~/.local/share/brikko), which it makes and\n"
           "links the installed brikko.dat into.\n"
           "\n"
           "  -h, --help                show this help and exit\n"
           "  -V, --version             show the version and exit\n"
           "\n"
           "Qt's own options, such as -platform wayland, are understood as well.\n"
           "Keys: F1 shows the help window of the game.\n";
}

std::string versionText() {
    return "brikko (BRIKKO Classic) " BRIKKO_VERSION "\n";
}

} // namespace brikko
