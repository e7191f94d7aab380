// The engine's state and its three entry points on the active path's kernels.
// StepGeneration cuts the interior into bands of rows, each swept across every interior
// column by the widest band kernel that fits the frame. ShowRegion covers the frame with
// the largest tiles that fit; a frame too small for any tile is copied row by row.
// RunGeneration, on the paths with bit kernels, keeps the frame's cells of both grids in
// bits for the length of a run: each generation steps the bits, writes the new interior
// into NextGrid's bytes in the same pass and puts the frame on the screen from the bits,
// so the grids hold at every poll exactly what the plain step would have left in them.
#include "life/engine.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "life/paths.hpp"
#include "life/reference.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace life {

CellGrid* CurrentGrid = nullptr;
CellGrid* NextGrid = nullptr;
Region LifeRegion = {0, 0, 0, 0};

void ResetLoadState() {
    CurrentGrid = NextGrid = nullptr;
    LifeRegion = {0, 0, 0, 0};
    ForcePath(BestPath());
}

// ---- One generation -------------------------------------------------------------------

namespace {

// Bands of `height` rows over `rows` interior rows, the last one moved up to end on the
// last interior row. Where it costs no extra band, every band but the first starts on an
// address that is a multiple of 8: a column is 200 bytes, so then at most three columns
// in eight have stores that straddle two cache lines, against four otherwise, and the
// difference shows.
RowBands PlanRowBands(int rows, int height, std::uintptr_t top) {
    RowBands plain{0, {}}, aligned{0, {}};
    int r = 0;
    for (; r + height <= rows; r += height) plain.start[plain.count++] = r;
    if (r < rows) plain.start[plain.count++] = rows - height;
    if (height < 8) return plain;
    const int phase = static_cast<int>(top % 8);
    aligned.start[aligned.count++] = 0;
    for (r = 0; r + height < rows;) {
        if (aligned.count == plain.count) return plain;
        // At most 7 rows back from the end of the band before, so no row is missed.
        r = std::min((phase + r + height) / 8 * 8 - phase, rows - height);
        aligned.start[aligned.count++] = r;
    }
    return aligned;
}

}  // namespace

void StepGeneration() {
    const Path path = ActivePath();
    if (path == Path::Reference) {
        ReferenceStepGeneration();
        return;
    }
    const int columns = LifeRegion.X2 - LifeRegion.X1 - 1;
    const int rows = LifeRegion.Y2 - LifeRegion.Y1 - 1;
    if (columns >= 1 && rows >= 1) {
        const std::span<const BandStep> kernels = KernelsOf(path).bands;
        std::size_t k = 0;
        while (kernels[k].rows > rows) ++k;
        const BandStep kernel = kernels[k];
        std::uint8_t* next = NextGrid->data();
        const std::size_t first = CellIndex(LifeRegion.X1 + 1, LifeRegion.Y1 + 1);
        const RowBands bands = PlanRowBands(rows, kernel.rows, reinterpret_cast<std::uintptr_t>(next + first));
        kernel.run(CurrentGrid->data(), next, first, columns, bands);
    }
    std::swap(CurrentGrid, NextGrid);
}

// ---- The frame onto the screen --------------------------------------------------------

namespace {

// The frame's rows as bands, each with the tile that copies it: the largest tile that
// fits, and for the rows left over the lowest tile that still covers them, moved up to
// end on row Y2 (it writes some pixels a second time, with the same bytes).
struct TileBands {
    int count;
    int y[26];  // 200 rows at most, in bands of 8 rows at least
    const TileCopy* kernel[26];
};

TileBands PlanTileBands(std::span<const TileCopy> kernels, const Region& r) {
    TileBands bands{0, {}, {}};
    const TileCopy& largest = kernels.front();
    int y = r.Y1;
    for (; y + largest.rows - 1 <= r.Y2; y += largest.rows) {
        bands.y[bands.count] = y;
        bands.kernel[bands.count++] = &largest;
    }
    if (y <= r.Y2) {
        std::size_t k = kernels.size() - 1;
        while (kernels[k].rows < r.Y2 - y + 1) --k;
        while (k > 0 && kernels[k - 1].rows == kernels[k].rows) --k;  // the widest of that height
        bands.y[bands.count] = r.Y2 - kernels[k].rows + 1;
        bands.kernel[bands.count++] = &kernels[k];
    }
    return bands;
}

}  // namespace

void ShowRegion() {
    const Path path = ActivePath();
    if (path == Path::Reference) {
        ReferenceShowRegion();
        return;
    }
    const Region r = LifeRegion;
    if (r.X1 > r.X2 || r.Y1 > r.Y2) return;
    const int width = r.X2 - r.X1 + 1, height = r.Y2 - r.Y1 + 1;
    // The lists shrink in both directions, so once one tile fits, all after it do.
    std::span<const TileCopy> kernels = KernelsOf(path).tiles;
    while (!kernels.empty() && (kernels.front().columns > width || kernels.front().rows > height)) {
        kernels = kernels.subspan(1);
    }
    if (kernels.empty()) {
        CopyRows(CurrentGrid->data() + CellIndex(r.X1, r.Y1),
                 screen::ScreenBase + r.Y1 * platform::kScreenWidth + r.X1, width, height);
        return;
    }
    // Group of columns by group, every band of a group before the next: the group's grid
    // columns are read once, and the screen lines it writes in part stay in the
    // first-level cache for the groups that write the rest of them. The last group is
    // moved left to end on column X2.
    const TileBands bands = PlanTileBands(kernels, r);
    const int group = kernels.front().columns;
    const std::uint8_t* cells = CurrentGrid->data();
    for (int x = r.X1;; x += group) {
        if (x + group - 1 > r.X2) x = r.X2 - group + 1;
        for (int b = 0; b < bands.count; ++b) {
            const TileCopy& kernel = *bands.kernel[b];
            std::uint8_t* pixels = screen::ScreenBase + bands.y[b] * platform::kScreenWidth;
            for (int dx = 0; dx < group; dx += kernel.columns) {
                kernel.copy(cells + CellIndex(x + dx, bands.y[b]), pixels + x + dx);
            }
        }
        if (x + group - 1 == r.X2) break;
    }
}

// ---- A run's generation ---------------------------------------------------------------

namespace {

#if defined(__x86_64__) || defined(__wasm_simd128__)
// The engine's own storage, not grids: `nomemory` counts grid requests only.
BitPlanes planes[2];
int current = 0;  // planes[current] copies CurrentGrid, the other one NextGrid
// What the bits were read for; a different frame or grids mean reading them again.
const CellGrid* copies[2] = {nullptr, nullptr};
Region packedFrame = {0, 0, 0, 0};
bool held = false;      // the bits copy the grids' frames
bool bytesOnly = false;  // the frame has a byte other than 0 and 1: plain steps till the run ends
const BitKernels* bitKernels = nullptr;  // those the bits were read with

bool SameFrame(const Region& a, const Region& b) {
    return a.X1 == b.X1 && a.X2 == b.X2 && a.Y1 == b.Y1 && a.Y2 == b.Y2;
}

bool Hold(bool gridsWritten) {
    const Region frame = LifeRegion;
    const BitKernels* wanted = KernelsOf(ActivePath()).bits;
    if (wanted == nullptr || frame.X2 - frame.X1 + 1 < wanted->fewestColumns ||
        frame.Y2 - frame.Y1 - 1 < wanted->fewestRows) {
        return false;
    }
    if (gridsWritten) bytesOnly = false;
    if (bytesOnly) return false;
    if (gridsWritten || !held || bitKernels != wanted || copies[current] != CurrentGrid ||
        copies[1 - current] != NextGrid || !SameFrame(frame, packedFrame)) {
        bitKernels = wanted;
        current = 0;
        copies[0] = CurrentGrid;
        copies[1] = NextGrid;
        packedFrame = frame;
        held = bitKernels->pack(CurrentGrid->data(), frame, planes[0]) &&
               bitKernels->pack(NextGrid->data(), frame, planes[1]);
        bytesOnly = !held;
    }
    return held;
}
#endif

}  // namespace

void RunGeneration([[maybe_unused]] bool gridsWritten) {
#if defined(__x86_64__) || defined(__wasm_simd128__)
    if (Hold(gridsWritten)) {
        bitKernels->step(planes[current], planes[1 - current], NextGrid->data(), LifeRegion);
        std::swap(CurrentGrid, NextGrid);
        current = 1 - current;
        bitKernels->show(planes[current], LifeRegion, screen::ScreenBase);
        return;
    }
    held = false;  // the plain step below changes the grids behind the bits
#endif
    StepGeneration();
    ShowRegion();
}

}  // namespace life
