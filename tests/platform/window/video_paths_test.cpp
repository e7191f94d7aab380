// How the picture reaches the window: which way it goes (the forcing variable, the first
// guess, and what counts as a renderer that draws on the CPU), and the CPU's picture (the
// taps that fold the sharp whole-factor enlargement and the smooth scale into one, and the
// scaled screen against a pixel-by-pixel reference).
#include "platform/window/video_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/picture/view.hpp"
#include "platform/platform.hpp"

namespace platform::window::video_paths {
namespace {

using PaletteTable = picture::screen::Palette;
using picture::view::PrescaleFactors;
using picture::view::Rect;
using picture::view::Size;

TEST(RenderPath, TheVariableForcesSoftOrHardAndAnythingElseIsSaidAndIgnored) {
    struct Case {
        const char* value;
        std::optional<RenderPath> forced;
        bool problem;
        const char* shown = nullptr;  // how the message quotes the value, when not as it is
    };
    const Case cases[] = {
        {"", std::nullopt, false},
        {"soft", RenderPath::Software, false},
        {"hard", RenderPath::Hardware, false},
        {"SOFT", std::nullopt, true},
        {"software", std::nullopt, true},
        {" hard", std::nullopt, true},
        {"1", std::nullopt, true},
        {"\x1b]0;owned\x07", std::nullopt, true, "'\\x1b]0;owned\\x07'"},
        {"so\xe2\x80\xae" "ft\\", std::nullopt, true, "'so\\u202eft\\\\'"},
    };
    for (const Case& c : cases) {
        RenderPathChoice choice = ParseRenderPath(c.value);
        EXPECT_EQ(choice.forced, c.forced) << "'" << c.value << "'";
        EXPECT_EQ(!choice.problem.empty(), c.problem) << "'" << c.value << "'";
        if (c.problem) {
            // Built by appending: GCC 12 warns of an overlap in a literal plus a temporary.
            std::string shown = c.shown ? c.shown : std::string("'").append(c.value).append("'");
            EXPECT_NE(choice.problem.find(shown), std::string::npos) << choice.problem;
        }
    }
}

TEST(RenderPath, FirstPathIsTheForcedOneElseHardwareOnlyWithAGraphicsDevice) {
    const RenderPathChoice automatic{};
    const RenderPathChoice soft{RenderPath::Software, ""};
    const RenderPathChoice hard{RenderPath::Hardware, ""};
    EXPECT_EQ(FirstRenderPath(automatic, true), RenderPath::Hardware);
    EXPECT_EQ(FirstRenderPath(automatic, false), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(soft, true), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(soft, false), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(hard, true), RenderPath::Hardware);
    EXPECT_EQ(FirstRenderPath(hard, false), RenderPath::Hardware);
}

TEST(RenderPath, SoftwareRasterisersAreKnownByTheirNames) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    const Case cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Gallium 0.4 on softpipe", true},
        {"opengl", "Gallium 0.4 on SWR (LLVM 6.0, 256 bits)", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "Mesa DRI swrast", true},
        {"opengl", "D3D12 (Microsoft Basic Render Driver)", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"opengl", "D3D12 (NVIDIA GeForce RTX 3080)", false},
        {"opengl", "virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics))", false},
        {"opengl", "SWRenderer 2", false},  // a name that only starts like one
        {"opengl", "", false},
        {"vulkan", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRasteriser(c.renderer, c.gl), c.software) << c.renderer << " / " << c.gl;
    }
}

// How much of the destination each source pixel covers, in destination pixels.
std::vector<double> Coverage(const std::vector<Tap>& taps, int sourceSize) {
    std::vector<double> coverage(static_cast<std::size_t>(sourceSize), 0.0);
    for (const Tap& tap : taps) {
        coverage[static_cast<std::size_t>(tap.index)] += 1 - tap.weight / 256.0;
        if (tap.weight > 0) coverage[static_cast<std::size_t>(tap.index + 1)] += tap.weight / 256.0;
    }
    return coverage;
}

TEST(AxisTaps, AWholeMultipleIsThePlainEnlargement) {
    for (int factor = 1; factor <= 6; ++factor) {
        std::vector<Tap> taps = AxisTaps(kScreenWidth, factor, kScreenWidth * factor);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(kScreenWidth * factor));
        for (int d = 0; d < kScreenWidth * factor; ++d) {
            ASSERT_EQ(taps[d].index, d / factor) << factor << " " << d;
            ASSERT_EQ(taps[d].weight, 0) << factor << " " << d;
        }
    }
}

// 320 enlarged twice to 640, sampled at the centres of 400 pixels as a GPU samples a
// texture: destination pixel d looks at enlarged position (d + 0.5) * 1.6 - 0.5.
TEST(AxisTaps, SampleAtPixelCentresAsTheRendererDoes) {
    std::vector<Tap> taps = AxisTaps(320, 2, 400);
    const Tap expected[] = {
        {0, 0},    // 0.3: inside enlarged pixel 0, which is source 0
        {0, 230},  // 1.9: 0.9 of the way from enlarged 1 (source 0) to 2 (source 1)
        {1, 128},  // 3.5: halfway from enlarged 3 (source 1) to 4 (source 2)
        {2, 26},   // 5.1: 0.1 of the way from enlarged 5 (source 2) to 6 (source 3)
        {3, 0},    // 6.7: between enlarged 6 and 7, both source 3
    };
    for (std::size_t d = 0; d < std::size(expected); ++d) {
        EXPECT_EQ(taps[d].index, expected[d].index) << d;
        EXPECT_EQ(taps[d].weight, expected[d].weight) << d;
    }
}

// Every destination size a window can have, each axis with the factor the layout picks.
TEST(AxisTaps, EverySourcePixelGetsTheSameShareAndEdgesStaySharp) {
    for (int sourceSize : {kScreenWidth, kScreenHeight}) {
        for (int destination = sourceSize; destination <= 2600; destination += 7) {
            Rect rect{0, 0, destination, destination};
            Size factors = PrescaleFactors(rect);
            int factor = sourceSize == kScreenWidth ? factors.width : factors.height;
            std::vector<Tap> taps = AxisTaps(sourceSize, factor, destination);
            ASSERT_EQ(taps.size(), static_cast<std::size_t>(destination));
            EXPECT_EQ(taps.front().index, 0);
            EXPECT_EQ(taps.front().weight, 0);
            EXPECT_EQ(taps.back().index, sourceSize - 1);
            EXPECT_EQ(taps.back().weight, 0);
            double previous = -1;
            int blends = 0;
            for (const Tap& tap : taps) {
                ASSERT_GE(tap.index, 0);
                ASSERT_LT(tap.index + (tap.weight > 0 ? 1 : 0), sourceSize);
                ASSERT_LT(tap.weight, 256);
                double position = tap.index + tap.weight / 256.0;
                ASSERT_GE(position, previous) << "taps go forward only";
                previous = position;
                blends += tap.weight > 0 ? 1 : 0;
            }
            // Sharp: at most one blended pixel per edge between two source pixels.
            EXPECT_LE(blends, sourceSize - 1) << sourceSize << " -> " << destination;
            double share = static_cast<double>(destination) / sourceSize;
            std::vector<double> coverage = Coverage(taps, sourceSize);
            for (int s = 0; s < sourceSize; ++s) {
                // The same height for every row, to within one destination pixel (the
                // first and last also lose half a pixel to the clamped edge).
                ASSERT_NEAR(coverage[s], share, 1.0) << sourceSize << " -> " << destination << " at " << s;
            }
        }
    }
}

TEST(AxisTaps, SizesThatCannotBeScaledGiveNothing) {
    EXPECT_TRUE(AxisTaps(320, 2, 0).empty());
    EXPECT_TRUE(AxisTaps(0, 2, 100).empty());
    EXPECT_TRUE(AxisTaps(320, 0, 100).empty());
}

PaletteTable RandomTable(std::mt19937& random) {
    PaletteTable table{};
    for (std::uint32_t& entry : table) entry = 0xFF000000u | (random() & 0xFFFFFFu);
    return table;
}

std::vector<std::uint8_t> RandomScreen(std::mt19937& random) {
    std::vector<std::uint8_t> screen(kScreenBytes);
    for (std::uint8_t& pixel : screen) pixel = static_cast<std::uint8_t>(random());
    return screen;
}

// The blend as a reader would write it: each channel weighted, then cut to 8 bits.
std::uint32_t ReferenceBlend(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        std::uint32_t ca = (a >> shift) & 0xFF;
        std::uint32_t cb = (b >> shift) & 0xFF;
        out |= ((ca * (256 - weight) + cb * weight) >> 8) << shift;
    }
    return out;
}

std::uint32_t ReferencePixel(const std::vector<std::uint8_t>& screen, const PaletteTable& table, Tap column, Tap row) {
    auto across = [&](int y) {
        std::uint32_t left = table[screen[y * kScreenWidth + column.index]];
        if (column.weight == 0) return left;
        return ReferenceBlend(left, table[screen[y * kScreenWidth + column.index + 1]], column.weight);
    };
    std::uint32_t top = across(row.index);
    return row.weight == 0 ? top : ReferenceBlend(top, across(row.index + 1), row.weight);
}

TEST(ScaleScreen, MatchesThePixelByPixelReferenceForManySizes) {
    std::mt19937 random(20261222);
    const Size sizes[] = {{960, 720}, {800, 600}, {1280, 960}, {320, 240}, {160, 120}, {1001, 751}, {333, 250}};
    for (Size size : sizes) {
        PaletteTable table = RandomTable(random);
        std::vector<std::uint8_t> screen = RandomScreen(random);
        Size factors = PrescaleFactors(Rect{0, 0, size.width, size.height});
        std::vector<Tap> columns = AxisTaps(kScreenWidth, factors.width, size.width);
        std::vector<Tap> rows = AxisTaps(kScreenHeight, factors.height, size.height);
        const int pitchPixels = size.width + 13;  // rows of the destination further apart than its width
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitchPixels) * size.height, 0x12345678u);
        ScaleScreen(screen.data(), table, columns, rows, out.data(), pitchPixels * 4);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                ASSERT_EQ(out[static_cast<std::size_t>(y) * pitchPixels + x], ReferencePixel(screen, table, columns[x], rows[y]))
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
            for (int x = size.width; x < pitchPixels; ++x) {
                ASSERT_EQ(out[static_cast<std::size_t>(y) * pitchPixels + x], 0x12345678u) << "beyond the row's end";
            }
        }
    }
}

TEST(ScaleScreen, AWholeMultipleShowsEachScreenPixelAsASharpBlock) {
    std::mt19937 random(7);
    PaletteTable table = RandomTable(random);
    std::vector<std::uint8_t> screen = RandomScreen(random);
    std::vector<Tap> columns = AxisTaps(kScreenWidth, 3, 960);
    std::vector<Tap> rows = AxisTaps(kScreenHeight, 3, 600);
    std::vector<std::uint32_t> out(960 * 600);
    ScaleScreen(screen.data(), table, columns, rows, out.data(), 960 * 4);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 960; ++x) {
            ASSERT_EQ(out[y * 960 + x], table[screen[(y / 3) * kScreenWidth + x / 3]]) << x << "," << y;
        }
    }
}

TEST(ScaleScreen, AnEdgeBetweenTwoColoursBlendsOnlyThePixelAcrossIt) {
    // Left half black, right half white; 4:3 at 1200 x 900 (factors 4 and 5).
    std::vector<std::uint8_t> screen(kScreenBytes, 0);
    for (int y = 0; y < kScreenHeight; ++y) std::memset(&screen[y * kScreenWidth + 160], 1, 160);
    PaletteTable table{};
    table[0] = 0xFF000000u;
    table[1] = 0xFFFFFFFFu;
    std::vector<Tap> columns = AxisTaps(kScreenWidth, 4, 1200);
    std::vector<Tap> rows = AxisTaps(kScreenHeight, 5, 900);
    std::vector<std::uint32_t> out(1200 * 900);
    ScaleScreen(screen.data(), table, columns, rows, out.data(), 1200 * 4);
    for (int y : {0, 450, 899}) {
        int grey = 0;
        for (int x = 0; x < 1200; ++x) {
            std::uint32_t pixel = out[y * 1200 + x];
            if (pixel != 0xFF000000u && pixel != 0xFFFFFFFFu) ++grey;
            if (x < 598) {
                ASSERT_EQ(pixel, 0xFF000000u) << x;
            } else if (x > 601) {
                ASSERT_EQ(pixel, 0xFFFFFFFFu) << x;
            }
        }
        EXPECT_LE(grey, 1) << "row " << y;
    }
}

// A run changes some rows between two pictures: scaling only the destination pixels that
// show them, over the last picture, gives exactly the whole picture scaled afresh, for
// any screen, set of changed rows, size and part of the screen shown.
TEST(ScaleScreenRows, OverThePictureBeforeGivesTheWholeScaleExactly) {
    std::mt19937 random(20270102);
    const Size sizes[] = {{960, 720}, {800, 600}, {1280, 960}, {320, 240}, {1001, 751}, {333, 250}, {1366, 1025}};
    const picture::view::View views[] = {picture::view::Whole(), {2, 37, 51}, {4, 200, 150}, {8, 0, 0}};
    for (Size size : sizes) {
        for (picture::view::View shown : views) {
            for (int round = 0; round < 6; ++round) {
                PaletteTable table = RandomTable(random);
                std::vector<std::uint8_t> before = RandomScreen(random);
                std::vector<std::uint8_t> after = before;
                // Rows changed at random, in runs, or one alone: a few, many, none or all.
                const int density = std::vector<int>{0, 0, 5, 30, 100, 100}[round];
                const int alone = static_cast<int>(random() % kScreenHeight);
                for (int y = 0; y < kScreenHeight; ++y) {
                    bool change = round == 5 || static_cast<int>(random() % 100) < density || (round == 1 && y == alone);
                    if (!change) continue;
                    // One pixel, or a few apart (but one alone where a single change is wanted).
                    const int pixels = round == 1 ? 1 : 1 + static_cast<int>(random() % 3);
                    for (int p = 0; p < pixels; ++p) {
                        int x = static_cast<int>(random() % kScreenWidth);
                        after[y * kScreenWidth + x] ^= static_cast<std::uint8_t>(1 + random() % 255);
                    }
                }
                Rect source = picture::view::Source(shown);
                Size factors = PrescaleFactors(shown, Rect{0, 0, size.width, size.height});
                std::vector<Tap> columns = AxisTaps(source.width, factors.width, size.width);
                std::vector<Tap> rows = AxisTaps(source.height, factors.height, size.height);
                for (Tap& tap : columns) tap.index += source.x;
                for (Tap& tap : rows) tap.index += source.y;
                const int pitchPixels = size.width + 5;
                const std::size_t pixels = static_cast<std::size_t>(pitchPixels) * size.height;
                std::vector<std::uint32_t> updated(pixels, 0x12345678u);
                std::vector<std::uint32_t> whole(pixels, 0x12345678u);
                ScaleScreen(before.data(), table, columns, rows, updated.data(), pitchPixels * 4);
                ScreenChanges changed = ChangedRows(after.data(), before.data());
                std::vector<Span> write = PixelsShowing(columns, rows, changed);
                ScaleScreenRows(after.data(), table, columns, rows, write, updated.data(), pitchPixels * 4);
                ScaleScreen(after.data(), table, columns, rows, whole.data(), pitchPixels * 4);
                ASSERT_TRUE(updated == whole) << size.width << "x" << size.height << " zoom " << shown.zoom << " round "
                                              << round;
                for (int y = 0; y < kScreenHeight; ++y) {
                    int first = kScreenWidth, last = -1;
                    for (int x = 0; x < kScreenWidth; ++x) {
                        if (after[y * kScreenWidth + x] == before[y * kScreenWidth + x]) continue;
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                    ASSERT_EQ(changed[y].Empty(), last < 0) << y;
                    if (last >= 0) {
                        ASSERT_EQ(changed[y].first, first) << y;
                        ASSERT_EQ(changed[y].last, last) << y;
                    }
                }
                // Nothing more is written than the pixels that show a change: a single
                // changed pixel, a block of them.
                std::size_t rowsWritten = 0, widest = 0;
                for (Span w : write) {
                    rowsWritten += w.Empty() ? 0 : 1;
                    if (!w.Empty()) widest = std::max(widest, static_cast<std::size_t>(w.last - w.first + 1));
                }
                if (round == 0) {
                    EXPECT_EQ(rowsWritten, 0u);
                }
                if (round == 1 && shown.zoom == 1) {
                    EXPECT_LE(rowsWritten, static_cast<std::size_t>(size.height / kScreenHeight + 3));
                    EXPECT_LE(widest, static_cast<std::size_t>(size.width / kScreenWidth + 3));
                }
            }
        }
    }
}

TEST(ScaleScreenRows, PixelsLeftOutAreNotTouched) {
    std::mt19937 random(11);
    PaletteTable table = RandomTable(random);
    std::vector<std::uint8_t> screen = RandomScreen(random);
    std::vector<Tap> columns = AxisTaps(kScreenWidth, 3, 960);
    std::vector<Tap> rows = AxisTaps(kScreenHeight, 4, 720);
    std::vector<Span> write(720);
    for (int y = 100; y < 130; ++y) write[static_cast<std::size_t>(y)] = Span{y * 3, y * 3 + 200};
    write[400] = Span{0, 959};
    std::vector<std::uint32_t> out(960 * 720, 0x12345678u);
    ScaleScreenRows(screen.data(), table, columns, rows, write, out.data(), 960 * 4);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 960; ++x) {
            const Span w = write[static_cast<std::size_t>(y)];
            if (x < w.first || x > w.last) {
                ASSERT_EQ(out[y * 960 + x], 0x12345678u) << x << "," << y;
            } else {
                ASSERT_EQ(out[y * 960 + x], ReferencePixel(screen, table, columns[x], rows[y])) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace platform::window::video_paths
