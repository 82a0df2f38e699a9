#pragma once
// Whole-file operations of the fixed-record files. Failures raise IoError with the text the
// player sees; nothing stays open when a call returns.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brikko {

bool fileExists(const std::string& path);

// Opens a regular file for reading and returns its descriptor. Anything else under the name (a
// folder, a FIFO, a device) is refused with "File access denied" without waiting on it, so a
// name the player chose can never hang the program.
int openRegularFile(const std::string& path);

// Reads the first `count` bytes of the file; a shorter file raises "Read beyond end of file".
std::vector<std::uint8_t> readFileHead(const std::string& path, std::size_t count);

// Reads at most `limit` bytes of the file (fewer when the file is shorter).
std::vector<std::uint8_t> readFileUpTo(const std::string& path, std::size_t limit);

// Replaces the file with `bytes` through a temporary file in the same folder and a rename, so
// a crash or a full disk leaves either the old file or the new one. A symbolic link is followed
// and its target rewritten in the target's folder, so the link stays. A file that may not be
// written (read-only, for a link its target) raises "File access denied" and is left as it is.
// The new file keeps the old one's permissions (a new one gets the umask's). The temporary file is
// named after the target + kWritingSuffix + six characters and stays locked while it is written.
// The data and then the folder are synced before it returns.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

inline constexpr char kWritingSuffix[] = ".writing-";

// Removes the temporary files that writes of `path` left behind when the program was killed
// before their rename: regular files of that pattern beside `path` (beside its target, for a
// link) that no running write holds.
void removeWriteLeftovers(const std::string& path) noexcept;

} // namespace brikko
