// What the program knows of the frame's cells beside the cells themselves: how many
// generations have been computed since they were last set, how many are alive, the cells
// as they were before the first of those generations (what a reset brings back), and the
// name of the pattern that set them.
#include "shell/shell.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "life/engine.hpp"

namespace shell {
namespace {

std::uint64_t generation = 0;

// The start point: the frame's cells of both grids, each copy by its grid's role at the
// moment it was taken. It is there exactly while the count is above 0: whatever makes the
// count 0 drops it, and the first generation after that takes it again. Static storage,
// so the only blocks the program asks for are still the two grids.
life::CellGrid keptCurrent;
life::CellGrid keptNext;
life::Region keptFrame = {0, 0, 0, 0};

std::string patternName;

// The columns and rows of the frame that lie on the grid: every frame the program sets
// does, but a copy must never reach past the buffers whatever the frame.
struct Span {
    int left, right, top, bottom;
    bool Empty() const { return left > right || top > bottom; }
};

Span OnGrid(const life::Region& r) {
    return {std::max<int>(r.X1, 0), std::min<int>(r.X2, life::kGridColumns - 1), std::max<int>(r.Y1, 0),
            std::min<int>(r.Y2, life::kGridRows - 1)};
}

// The frame's cells of `from` into `to`, a column at a time (a column is contiguous).
void CopyFrame(const life::CellGrid& from, life::CellGrid& to, const Span& span) {
    if (span.Empty()) return;
    const std::size_t rows = static_cast<std::size_t>(span.bottom - span.top + 1);
    for (int x = span.left; x <= span.right; ++x) {
        const std::size_t at = life::CellIndex(x, span.top);
        std::memcpy(to.data() + at, from.data() + at, rows);
    }
}

}  // namespace

FrameCount CountFrame() {
    std::uint32_t population = 0;
    const Span span = OnGrid(life::LifeRegion);
    if (life::CurrentGrid != nullptr && !span.Empty()) {
        for (int x = span.left; x <= span.right; ++x) {
            const std::uint8_t* column = life::CurrentGrid->data() + life::CellIndex(x, span.top);
            for (int y = 0; y <= span.bottom - span.top; ++y) population += column[y] != 0;
        }
    }
    return {generation, population};
}

std::string PlacedPatternName() { return patternName; }

void FrameCellsSet(std::string_view placedPattern) {
    generation = 0;
    patternName = placedPattern;
}

void BeforeGeneration() {
    if (generation != 0) return;
    keptFrame = life::LifeRegion;
    CopyFrame(*life::CurrentGrid, keptCurrent, OnGrid(keptFrame));
    CopyFrame(*life::NextGrid, keptNext, OnGrid(keptFrame));
}

void GenerationComputed() { ++generation; }

bool RestoreStartPoint() {
    if (generation == 0) return false;
    // By role: whichever buffers the handles designate after an odd or even number of steps.
    CopyFrame(keptCurrent, *life::CurrentGrid, OnGrid(keptFrame));
    CopyFrame(keptNext, *life::NextGrid, OnGrid(keptFrame));
    generation = 0;
    return true;
}

}  // namespace shell
