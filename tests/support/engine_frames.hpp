// The frames and cells the engine's paths are checked on against the plain walks, shared
// by the native test and the check the WebAssembly builds run under node.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct Frame {
    int x1, y1, x2, y2;  // as the frame command would store them; may be reversed
};

inline std::string Describe(const Frame& f) {
    std::ostringstream out;
    out << "frame X1 " << f.x1 << " X2 " << f.x2 << " Y1 " << f.y1 << " Y2 " << f.y2;
    return out.str();
}

// The frames every path is checked on. Fixed seed: a failure names its frame and
// comes back on every run.
inline std::vector<Frame> FrameTable() {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Frame> frames;
    auto place = [&](int w, int h) {
        const int x1 = pick(0, 320 - w), y1 = pick(0, 200 - h);
        frames.push_back({x1, y1, x1 + w - 1, y1 + h - 1});
    };
    for (int w = 1; w <= 320; ++w) place(w, pick(1, 200));  // every width
    for (int h = 1; h <= 200; ++h) place(pick(1, 320), h);  // every height
    for (int w = 1; w <= 36; ++w) {                         // every small size
        for (int h = 1; h <= 36; ++h) place(w, h);
    }
    for (int i = 0; i < 120; ++i) {  // against the field's edges, the text row included
        const int w = pick(1, 320), h = pick(1, 200);
        const int x1 = pick(0, 1) ? 0 : 320 - w, y1 = pick(0, 1) ? 0 : 200 - h;
        frames.push_back({x1, y1, x1 + w - 1, y1 + h - 1});
    }
    for (int i = 0; i < 60; ++i) {  // reaching into the text row from the field
        const int y1 = pick(100, 199), y2 = pick(std::max(y1, 190), 199);
        const int x1 = pick(0, 319), x2 = pick(x1, 319);
        frames.push_back({x1, y1, x2, y2});
    }
    for (int i = 0; i < 120; ++i) {  // reversed corners: x, y or both
        const int left = pick(0, 318), right = pick(left + 1, 319), top = pick(0, 198), bottom = pick(top + 1, 199);
        const int how = i % 3;
        const bool reverseX = how != 1, reverseY = how != 0;
        frames.push_back({reverseX ? right : left, reverseY ? bottom : top, reverseX ? left : right,
                          reverseY ? top : bottom});
    }
    frames.push_back({0, 0, 319, 199});     // the whole field
    frames.push_back({0, 0, 319, 189});     // the field above the text row
    frames.push_back({60, 60, 260, 140});   // the title's frame
    frames.push_back({319, 199, 0, 0});     // the whole field, corners swapped
    return frames;
}

// Cells as the program makes them (0 and 1 at some density) or any byte at all: the
// step must match the walk's 8-bit arithmetic whatever the bytes are.
inline void Fill(std::mt19937_64& rng, std::uint8_t* bytes, std::size_t size, int kind) {
    static constexpr int kLive[] = {26, 64, 128};  // of 256: about 10 %, 25 %, 50 %
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t r = rng();
        for (std::size_t k = 0; k < 8 && i + k < size; ++k, r >>= 8) {
            const auto byte = static_cast<std::uint8_t>(r);
            bytes[i + k] = kind == 3 ? byte : static_cast<std::uint8_t>(byte < kLive[kind]);
        }
    }
}

}  // namespace testsupport
