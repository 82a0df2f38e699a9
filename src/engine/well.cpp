// The well and the falling figure: emptying, form selection, the placement test, and writing
// the figure into the well and out of it again.

#include <cassert>

#include "engine/game_engine.h"

namespace brikko {

namespace {

constexpr bool InsideWell(std::int64_t c, std::int64_t r) {
    return c >= 0 && c < kGlassColumns && r >= 0 && r < kGlassRows;
}

} // namespace

// Cells above row 0 are skipped before the column check, so they never block: at y = 0 a cell with
// dy = -1 gets r = -1 and passes whatever its column.
bool FormFits(const GlassCells& glass, const FigForm& form, std::int32_t x, std::int32_t y) {
    for (const FigCell cell : form) {
        // Summed in 64 bits, because x or y near the 32-bit limits would overflow before the range
        // check.
        const std::int64_t c = std::int64_t{x} + cell.dx;
        const std::int64_t r = std::int64_t{y} + cell.dy;
        if (r < 0) continue;
        // The bounds test must come first, since it guards the index into glass.
        if (!InsideWell(c, r) || glass[GlassIndex(int(c), int(r))] != 0) return false;
    }
    return true;
}

GameEngine::GameEngine(const GamePorts& ports) : Ports(ports) {}

void GameEngine::GlassInit() {
    Glass.fill(0);
}

void GameEngine::FCopy() {
    assert(FigNo < kFigureCount);
    if (FigNo >= kFigureCount) return;
    const auto& forms = FigureTable[FigNo];
    if (FigTurn == 0 || FigNo == 0) {
        FigCells = forms[0]; // the square keeps its turn number, which plays no part for it
        return;
    }
    // A turn the figure lacks is reset in FigTurn too, so that it and FigCells keep agreeing.
    if (FigTurn < 1 || FigTurn >= FigureTurns[FigNo]) {
        FigTurn = 0;
        FigCells = forms[0];
        return;
    }
    FigCells = forms[static_cast<std::size_t>(FigTurn)];
}

// Glass must not hold the falling figure itself, or it would collide with its own cells;
// tBrikkoTimer therefore calls FErase first.
bool GameEngine::TestPlace(std::int32_t x, std::int32_t y) const {
    return FormFits(Glass, FigCells, x, y);
}

void GameEngine::FDraw() {
    assert(FigColor >= 0 && FigColor <= 7);
    for (const FigCell cell : FigCells) {
        const std::int64_t c = std::int64_t{FigX} + cell.dx;
        const std::int64_t r = std::int64_t{FigY} + cell.dy;
        if (r < 0) continue;
        assert(InsideWell(c, r));
        if (!InsideWell(c, r)) continue;
        // A nonzero colour marks the cell as occupied for FormFits.
        Glass[GlassIndex(int(c), int(r))] = static_cast<std::uint8_t>(FigColor & 0xFF);
        Ports.view->DrawRect(static_cast<std::int32_t>(c) * CellSize + FieldOriginX,
                             static_cast<std::int32_t>(r) * CellSize + FieldOriginY, FigColor);
    }
}

// Finds the cells again from FigX, FigY and FigCells, so it must run before any of these change.
void GameEngine::FErase() {
    for (const FigCell cell : FigCells) {
        const std::int64_t c = std::int64_t{FigX} + cell.dx;
        const std::int64_t r = std::int64_t{FigY} + cell.dy;
        if (r < 0) continue;
        assert(InsideWell(c, r));
        if (!InsideWell(c, r)) continue;
        Glass[GlassIndex(int(c), int(r))] = 0;
        Ports.view->EraseRect(static_cast<std::int32_t>(c) * CellSize + FieldOriginX,
                              static_cast<std::int32_t>(r) * CellSize + FieldOriginY);
    }
}

} // namespace brikko
