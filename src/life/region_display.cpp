// ShowRegion: the frame covered by tiles of the active path, the largest that fit; a
// frame too small for any tile is copied row by row.
#include "life/region_display.hpp"

#include <span>

#include "life/grid.hpp"
#include "life/reference.hpp"
#include "life/region_tiles.hpp"
#include "life/simd_path.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace life {
namespace {

struct Kernel {
    int columns;
    int rows;
    region_tiles::Tile copy;
};

// Largest first; each tile is no wider and no taller than the one before.
constexpr Kernel kPortable[] = {{8, 8, region_tiles::EightByEightPortable}};
#if defined(__x86_64__)
constexpr Kernel kSse2[] = {{16, 16, region_tiles::SixteenBySixteenSse2}, {8, 8, region_tiles::EightByEightSse2}};
constexpr Kernel kAvx2[] = {{32, 16, region_tiles::ThirtyTwoBySixteenAvx2},
                            {16, 16, region_tiles::SixteenBySixteenSse2},
                            {8, 8, region_tiles::EightByEightSse2}};
#endif

#if defined(__wasm_simd128__)
constexpr Kernel kSimd128[] = {{16, 16, region_tiles::SixteenBySixteenSimd128},
                               {8, 8, region_tiles::EightByEightPortable}};
#endif

std::span<const Kernel> KernelsOf(Path path) {
    switch (path) {
#if defined(__wasm_simd128__)
        case Path::Simd128:
            return kSimd128;
#endif
#if defined(__x86_64__)
        case Path::Avx2:
        case Path::Avx512:  // its own copy is a run's, from bits (life/run_generation.hpp)
            return kAvx2;
        case Path::Sse2:
            return kSse2;
#endif
        default:
            return kPortable;
    }
}

// The frame's rows as bands, each with the tile that copies it: the largest tile that
// fits, and for the rows left over the lowest tile that still covers them, moved up to
// end on row Y2 (it writes some pixels a second time, with the same bytes).
struct Bands {
    int count;
    int y[26];  // 200 rows at most, in bands of 8 rows at least
    const Kernel* kernel[26];
};

Bands PlanBands(std::span<const Kernel> kernels, const Region& r) {
    Bands bands{0, {}, {}};
    const Kernel& largest = kernels.front();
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
    // Group of columns by group, every band of a group before the next: the group's grid
    // columns are read once, and the screen lines it writes in part stay in the
    // first-level cache for the groups that write the rest of them. The last group is
    // moved left to end on column X2.
    const Bands bands = PlanBands(kernels, r);
    const int group = kernels.front().columns;
    const std::uint8_t* cells = CurrentGrid->data();
    for (int x = r.X1;; x += group) {
        if (x + group - 1 > r.X2) x = r.X2 - group + 1;
        for (int b = 0; b < bands.count; ++b) {
            const Kernel& kernel = *bands.kernel[b];
            std::uint8_t* pixels = screen::ScreenBase + bands.y[b] * platform::kScreenWidth;
            for (int dx = 0; dx < group; dx += kernel.columns) {
                kernel.copy(cells + CellIndex(x + dx, bands.y[b]), pixels + x + dx);
            }
        }
        if (x + group - 1 == r.X2) break;
    }
}

}  // namespace life
