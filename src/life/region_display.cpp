// ShowRegion: the frame covered by tiles, in bands of rows, each band by the largest
// tile of the active path that fits the frame; a frame too small for any tile is
// copied row by row.
#include "life/region_display.hpp"

#include <span>

#include "life/grid.hpp"
#include "life/reference.hpp"
#include "life/region_tiles.hpp"
#include "life/simd_path.hpp"
#include "platform/platform.hpp"
#include "screen/surface.hpp"

namespace life {
namespace {

struct Kernel {
    int columns;
    int rows;
    region_tiles::Tile copy;
};

// Tallest first.
constexpr Kernel kPortable[] = {{8, 8, region_tiles::EightByEightPortable}};
#if defined(__x86_64__)
constexpr Kernel kSse2[] = {{16, 16, region_tiles::SixteenBySixteenSse2}, {8, 8, region_tiles::EightByEightSse2}};
constexpr Kernel kAvx2[] = {{16, 32, region_tiles::SixteenByThirtyTwoAvx2},
                            {16, 16, region_tiles::SixteenBySixteenSse2},
                            {8, 8, region_tiles::EightByEightSse2}};
#endif

std::span<const Kernel> KernelsOf(Path path) {
    switch (path) {
#if defined(__x86_64__)
        case Path::Avx2:
            return kAvx2;
        case Path::Sse2:
            return kSse2;
#endif
        default:
            return kPortable;
    }
}

// One band of rows from y, tile by tile; the last tile is moved left to end on column
// X2 and writes some pixels a second time, with the same bytes.
void CopyBand(const Kernel& kernel, const Region& r, int y) {
    const std::uint8_t* cells = CurrentGrid->data();
    std::uint8_t* pixels = screen::ScreenBase + y * platform::kScreenWidth;
    int x = r.X1;
    for (; x + kernel.columns - 1 <= r.X2; x += kernel.columns) kernel.copy(cells + CellIndex(x, y), pixels + x);
    if (x <= r.X2) {
        x = r.X2 - kernel.columns + 1;
        kernel.copy(cells + CellIndex(x, y), pixels + x);
    }
}

}  // namespace

void ShowRegion() {
    const Path path = ActivePath();
    if (path == Path::Reference) {
        reference::ShowRegion();
        return;
    }
    const Region r = LifeRegion;
    if (r.X1 > r.X2 || r.Y1 > r.Y2) return;
    const int width = r.X2 - r.X1 + 1, height = r.Y2 - r.Y1 + 1;
    // The lists shrink in both directions, so once one tile fits, all after it do.
    std::span<const Kernel> kernels = KernelsOf(path);
    while (!kernels.empty() && (kernels.front().columns > width || kernels.front().rows > height)) {
        kernels = kernels.subspan(1);
    }
    if (kernels.empty()) {
        region_tiles::CopyRows(CurrentGrid->data() + CellIndex(r.X1, r.Y1),
                               screen::ScreenBase + r.Y1 * platform::kScreenWidth + r.X1, width, height);
        return;
    }
    const Kernel& tallest = kernels.front();
    int y = r.Y1;
    for (; y + tallest.rows - 1 <= r.Y2; y += tallest.rows) CopyBand(tallest, r, y);
    if (y <= r.Y2) {
        // The rows left over go to the lowest tile that still covers them, moved up to
        // end on row Y2.
        const int left = r.Y2 - y + 1;
        std::size_t k = kernels.size() - 1;
        while (kernels[k].rows < left) --k;
        CopyBand(kernels[k], r, r.Y2 - kernels[k].rows + 1);
    }
}

}  // namespace life
