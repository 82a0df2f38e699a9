#pragma once
// Writes a data archive: a directory of 24-byte records in the order of the files given, a
// terminating record, then the files' bytes one after another. The same files always give the
// same bytes.

#include <stdexcept>
#include <string>
#include <vector>

namespace brikko {

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The entry name of a file: its base name as given ("assets/Main.bmp" -> "Main.bmp").
std::string entryNameFor(const std::string& path);

// Packs `files` into `output`. Refuses with PackError, leaving `output` as it was, when the
// first entry is not main.bmp (any case), a name is longer than 15 bytes, two names are equal
// under UpReg, a file is empty or unreadable, or the total does not fit 32-bit offsets.
void packArchive(const std::string& output, const std::vector<std::string>& files);

} // namespace brikko
