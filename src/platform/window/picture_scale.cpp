// Most destination pixels lie inside one enlarged source pixel and copy its colour; only
// those on a source pixel's edge blend two. Rows are scaled across once per source row
// and then copied, or blended in pairs, down the destination.
#include "platform/window/picture_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/platform.hpp"

namespace platform::window {
namespace {

// Scaled source rows, two at a time: the one a destination row starts in and the next.
std::vector<std::uint32_t> scaled[2];
int scaledIndex[2] = {-1, -1};

// Blends two ARGB pixels, red and blue in one multiply, green in another.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t w = static_cast<std::uint32_t>(weight);
    std::uint32_t keep = 256 - w;
    std::uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    std::uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

void ScaleRow(const std::uint8_t* source, const PaletteTable& table, const std::vector<Tap>& columns,
              std::uint32_t* out) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Tap& tap = columns[x];
        std::uint32_t left = table[source[tap.index]];
        out[x] = tap.weight == 0 ? left : Blend(left, table[source[tap.index + 1]], tap.weight);
    }
}

}  // namespace

std::vector<Tap> AxisTaps(int sourceSize, int factor, int destinationSize) {
    std::vector<Tap> taps;
    if (sourceSize <= 0 || factor <= 0 || destinationSize <= 0) return taps;
    taps.reserve(static_cast<std::size_t>(destinationSize));
    const int enlarged = sourceSize * factor;
    for (int d = 0; d < destinationSize; ++d) {
        // Where the destination pixel's centre falls among the enlarged pixels' centres.
        double position = (d + 0.5) * enlarged / destinationSize - 0.5;
        int first = static_cast<int>(std::floor(position));
        double fraction = position - first;
        if (first < 0) {
            first = 0;
            fraction = 0;
        }
        if (first >= enlarged - 1) {
            first = enlarged - 1;
            fraction = 0;
        }
        int index = first / factor;
        bool acrossEdge = (first + 1) / factor != index;  // the next enlarged pixel is the next source pixel
        int weight = acrossEdge ? static_cast<int>(std::lround(fraction * 256)) : 0;
        if (weight >= 256) {
            ++index;
            weight = 0;
        }
        taps.push_back(Tap{index, weight});
    }
    return taps;
}

void ScaleScreen(const std::uint8_t* screen, const PaletteTable& table, const std::vector<Tap>& columns,
                 const std::vector<Tap>& rows, void* pixels, int pitchBytes) {
    if (columns.empty()) return;
    for (auto& row : scaled) row.resize(columns.size());
    scaledIndex[0] = scaledIndex[1] = -1;
    auto scaledRow = [&](int index) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k) {
            if (scaledIndex[k] == index) return scaled[k].data();
        }
        // Rows only move down, so the lower-numbered one is no longer needed.
        int k = scaledIndex[0] < scaledIndex[1] ? 0 : 1;
        ScaleRow(screen + index * kScreenWidth, table, columns, scaled[k].data());
        scaledIndex[k] = index;
        return scaled[k].data();
    };

    const std::size_t rowBytes = columns.size() * sizeof(std::uint32_t);
    auto* outRow = static_cast<std::uint8_t*>(pixels);
    for (const Tap& tap : rows) {
        auto* out = reinterpret_cast<std::uint32_t*>(outRow);
        const std::uint32_t* top = scaledRow(tap.index);
        if (tap.weight == 0) {
            std::memcpy(out, top, rowBytes);
        } else {
            const std::uint32_t* bottom = scaledRow(tap.index + 1);  // keeps `top`: rows only move down
            for (std::size_t x = 0; x < columns.size(); ++x) out[x] = Blend(top[x], bottom[x], tap.weight);
        }
        outRow += pitchBytes;
    }
}

}  // namespace platform::window
