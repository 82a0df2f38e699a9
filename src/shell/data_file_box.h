#pragma once
// The fatal "Error in data file" box: brikko.dat is not the game's archive. After the box the
// extraction is abandoned (DataFileError) and the start-up ends the program.

#include "archive/archive_host.h"

namespace brikko {

class DataFileBox final : public ArchiveHost {
public:
    void dataFileError() override;
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace brikko
