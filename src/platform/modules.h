#pragma once
// Modules the program loads at run time rather than links, so that it starts without their
// libraries: found beside the program, bound at once, and kept for the life of the process.

#include <string>

namespace brikko {

// The folder the running program's file lies in, with a trailing slash; empty when unknown.
std::string programFolder();

// Loads the module at `path` with every symbol bound at once and finds its entry `name`; null
// with the reason in `error` when either fails.
void* loadModuleEntry(const std::string& path, const char* name, std::string& error);

} // namespace brikko
