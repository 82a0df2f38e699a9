#pragma once
// Modules the program loads at run time rather than links, so that it starts without their
// libraries: found beside the program, by their full path only, bound at once, and kept for
// the life of the process.
//
// The modules link no Qt. Each entry takes the program's ModuleLog, catches everything inside
// the module, and answers a failure with null after saying why through the log; the program
// writes what it is told to its log.

#include <optional>
#include <string>

namespace brikko {

// Where a module hands the program the reasons of its failures, and details worth a look.
// Called from any thread; never throws.
class ModuleLog {
public:
    enum class Topic { Sound, Synth, Pads };
    virtual ~ModuleLog() = default;
    virtual void failed(Topic topic, const std::string& reason) noexcept = 0;
    virtual void detail(Topic topic, const std::string& text) noexcept = 0;
};

// Says `prefix` + `reason` as a failure through `log`, when there is one, without throwing:
// for an entry's last catch.
void reportFailure(ModuleLog* log, ModuleLog::Topic topic, const char* prefix,
                   const char* reason) noexcept;

// The folder the running program's file lies in, with a trailing slash; nothing, with the
// reason in `error`, when it cannot be told (its link unreadable, a path longer than PATH_MAX,
// no full path). `link` names another link than the program's own, for tests.
std::optional<std::string> programFolder(std::string& error, const char* link = "/proc/self/exe");

// The full path of the module `fileName` beside the program; nothing, with the reason in
// `error`, when the program's folder is unknown.
std::optional<std::string> moduleBesideProgram(const char* fileName, std::string& error);

// Loads the module at `path` with every symbol bound at once and finds its entry `name`; null
// with the reason in `error` when either fails. Only a full path is loaded: a bare name would
// have the system's loader look for it along the library path.
void* loadModuleEntry(const std::string& path, const char* name, std::string& error);

} // namespace brikko
