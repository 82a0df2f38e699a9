// The five letter codes, kept enciphered; they are deciphered only for each comparison.

#include "engine/game_engine.h"

namespace brikko {

namespace {

constexpr char kCodeKey = static_cast<char>(0xA5);

// Clearing the well, landing at once, a score bonus, stopping and restarting the timer.
constexpr std::array<std::string_view, 5> kLetterCodes{
    std::string_view("\xE7\xF7\xEC\xE6\xEE\xE8\xE4\xF6\xF1\xE0\xF7\xF6", 12),
    std::string_view("\xEF", 1),
    std::string_view("\xE8\xEA\xEB\xE0\xFC\xE7\xE4\xE2\xF6", 9),
    std::string_view("\xED\xE4\xE9\xF1", 4),
    std::string_view("\xE2\xEA\xE2\xEA", 4),
};

} // namespace

std::string GameEngine::Encode(std::string_view text) {
    std::string result(text);
    for (char& ch : result) ch = static_cast<char>(ch ^ kCodeKey);
    return result;
}

const std::array<std::string_view, 5>& GameEngine::LetterCodes() {
    return kLetterCodes;
}

} // namespace brikko
