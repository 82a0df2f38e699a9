#pragma once
// The game's name comparison folds only the ASCII letters a..z; every other byte, accented
// letters included, must match as it stands.

#include <string>
#include <string_view>

namespace brikko {

std::string UpReg(std::string_view s);

} // namespace brikko
