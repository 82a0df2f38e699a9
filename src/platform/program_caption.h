#pragma once
// The caption of the program's own messages that stand for the whole program: the start-up's
// refusals and the data file's errors.

#include <string_view>

namespace brikko {

inline constexpr std::string_view kProgramCaption = "BRIKKO Classic 1.05";

} // namespace brikko
