#pragma once
// What the archive reader needs from the program around it: the fatal "Error in data file"
// message, shown when brikko.dat is not the game's archive.

#include "platform/program_caption.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace brikko {

inline constexpr std::string_view kDataFileErrorText = "BRIKKO can't start. Error in data file...";
inline constexpr std::string_view kDataFileErrorCaption = kProgramCaption;

class ArchiveHost {
public:
    virtual ~ArchiveHost() = default;

    // Shows kDataFileErrorText under kDataFileErrorCaption (error icon, OK, no owner window) and
    // ends the program. Should it return, the extraction is abandoned with DataFileError.
    virtual void dataFileError() = 0;
};

// Raised after ArchiveHost::dataFileError returns, so nothing more is read or written.
class DataFileError : public std::runtime_error {
public:
    DataFileError() : std::runtime_error(std::string(kDataFileErrorText)) {}
};

} // namespace brikko
