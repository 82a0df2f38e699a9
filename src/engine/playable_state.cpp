// The check a restored game passes before it is played.

#include "engine/playable_state.h"

#include <algorithm>

#include "engine/figures.h"

namespace brikko {

namespace {

constexpr std::int32_t kMinRestoredInterval = 1;
constexpr std::int32_t kMaxRestoredInterval = 10000;

} // namespace

bool IsPlayableState(const GlassCells& glass, std::int32_t figNo, std::int32_t figTurn,
                     std::int32_t figX, std::int32_t figY, std::int32_t nextFigNo,
                     std::int32_t interval) {
    if (figNo < 0 || figNo >= kFigureCount || nextFigNo < 0 || nextFigNo >= kFigureCount)
        return false;
    // The square's turn number grows with every turn key and never selects another form.
    if (figNo != 0 && (figTurn < 0 || figTurn >= FigureTurns[static_cast<std::size_t>(figNo)]))
        return false;
    if (!std::all_of(glass.begin(), glass.end(), [](std::uint8_t cell) { return cell <= 7; }))
        return false;
    if (interval < kMinRestoredInterval || interval > kMaxRestoredInterval) return false;

    const std::size_t turn = figNo == 0 ? 0 : static_cast<std::size_t>(figTurn);
    for (const FigCell cell : FigureTable[static_cast<std::size_t>(figNo)][turn]) {
        const std::int64_t c = std::int64_t{figX} + cell.dx;
        const std::int64_t r = std::int64_t{figY} + cell.dy;
        if (c < 0 || c >= kGlassColumns || r >= kGlassRows) return false;
    }
    return true;
}

} // namespace brikko
