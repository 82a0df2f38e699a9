#pragma once
// Readable test failures for the record types.

#include "records/save_record.h"
#include "records/top_file.h"

#include <ostream>

namespace brikko {

inline void PrintTo(const TopRecord& r, std::ostream* os) {
    *os << "{\"" << r.name << "\", " << r.score << ", " << r.lines << ", " << r.level << "}";
}

// The checked options as 0 and 1, in the order of Option.
inline void PrintTo(const SavedOptions& o, std::ostream* os) {
    *os << "{";
    for (const Option option : kOptions) *os << o[option];
    *os << "}";
}

inline void PrintTo(const SavedGame& g, std::ostream* os) {
    *os << "{score " << g.Score << ", lines " << g.Lines << ", level " << g.Level << ", fig "
        << int(g.FigNo) << "/" << int(g.FigTurn) << " at " << g.FigX << "," << g.FigY << ", next "
        << int(g.NextFigNo) << ", interval " << g.Interval << ", level lines " << g.LevelLines
        << "}";
}

} // namespace brikko
