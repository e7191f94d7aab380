// The portable path's kernels, plain C++ for any target: the band step and the frame
// copy's tile, and the row-by-row copy every path falls back on for a frame too small
// for its tiles.
#include <bit>
#include <cstring>

#include "life/paths.hpp"
#include "platform/platform.hpp"

namespace life {

// ---- Band kernels ---------------------------------------------------------------------
// Bands in plain C++: one row a byte at a time, or eight rows in a 64-bit word with
// byte lanes kept apart by masks (no carry crosses from one lane into the next).

namespace {

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

std::uint64_t Load(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

// Eight independent 8-bit additions, each wrapping at 256.
std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kHigh); }

// 1 in each lane of x that is zero, 0 in the others.
std::uint64_t ZeroLanes(std::uint64_t x) {
    const std::uint64_t nonZero = ((x & kLow7) + kLow7) | x;
    return (~nonZero & kHigh) >> 7;
}

void Row(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns) {
    const std::uint8_t* p = cur + first;
    std::uint8_t left = static_cast<std::uint8_t>(p[-kGridRows - 1] + p[-kGridRows] + p[-kGridRows + 1]);
    std::uint8_t upDown = static_cast<std::uint8_t>(p[-1] + p[1]);
    std::uint8_t centre = p[0];
    auto middle = static_cast<std::uint8_t>(upDown + centre);
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t* q = p + (c + 1) * kGridRows;
        const auto rightUpDown = static_cast<std::uint8_t>(q[-1] + q[1]);
        const std::uint8_t rightCentre = q[0];
        const auto right = static_cast<std::uint8_t>(rightUpDown + rightCentre);
        const auto sum = static_cast<std::uint8_t>(left + right + upDown);
        next[first + static_cast<std::size_t>(c) * kGridRows] =
            static_cast<std::uint8_t>((sum == 3) | (-static_cast<int>(sum == 2) & centre));
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

void EightRows(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns) {
    const std::uint8_t* p = cur + first;
    std::uint64_t left = Add(Add(Load(p - kGridRows - 1), Load(p - kGridRows)), Load(p - kGridRows + 1));
    std::uint64_t upDown = Add(Load(p - 1), Load(p + 1));
    std::uint64_t centre = Load(p);
    std::uint64_t middle = Add(upDown, centre);
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t* q = p + (c + 1) * kGridRows;
        const std::uint64_t rightUpDown = Add(Load(q - 1), Load(q + 1));
        const std::uint64_t rightCentre = Load(q);
        const std::uint64_t right = Add(rightUpDown, rightCentre);
        const std::uint64_t sum = Add(Add(left, right), upDown);
        const std::uint64_t born = ZeroLanes(sum ^ (3 * kOnes));
        const std::uint64_t kept = ZeroLanes(sum ^ (2 * kOnes)) * 0xFF & centre;
        Store(next + first + static_cast<std::size_t>(c) * kGridRows, born | kept);
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

}  // namespace

void OneRow(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const RowBands& bands) {
    AllBands<Row>(cur, next, first, columns, bands);
}

void EightRowsPortable(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const RowBands& bands) {
    AllBands<EightRows>(cur, next, first, columns, bands);
}

// ---- Tile kernels ---------------------------------------------------------------------
// Tiles in plain C++. An 8 x 8 tile is eight 64-bit words, one grid column each, turned
// into eight screen rows by three rounds of masked swaps: single bytes between
// neighbouring words, then byte pairs, then halves. The rounds count byte k of a
// word as the k-th byte in memory, which holds on little-endian machines only; others
// copy the tile byte by byte.

namespace {

// Exchanges the `bits`-wide fields of `low` that `mask` does not select with the fields of
// `high` that it does.
void Swap(std::uint64_t& low, std::uint64_t& high, int bits, std::uint64_t mask) {
    const std::uint64_t t = ((low >> bits) ^ high) & mask;
    high ^= t;
    low ^= t << bits;
}

}  // namespace

void CopyRows(const std::uint8_t* cells, std::uint8_t* pixels, int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) pixels[y * platform::kScreenWidth + x] = cells[x * kGridRows + y];
    }
}

void EightByEightPortable(const std::uint8_t* cells, std::uint8_t* pixels) {
    if constexpr (std::endian::native != std::endian::little) {
        CopyRows(cells, pixels, 8, 8);
    } else {
        std::uint64_t w[8];
        for (int k = 0; k < 8; ++k) std::memcpy(&w[k], cells + k * kGridRows, 8);
        for (int k = 0; k < 8; k += 2) Swap(w[k], w[k + 1], 8, 0x00FF00FF00FF00FFULL);
        for (int k : {0, 1, 4, 5}) Swap(w[k], w[k + 2], 16, 0x0000FFFF0000FFFFULL);
        for (int k = 0; k < 4; ++k) Swap(w[k], w[k + 4], 32, 0x00000000FFFFFFFFULL);
        for (int k = 0; k < 8; ++k) std::memcpy(pixels + k * platform::kScreenWidth, &w[k], 8);
    }
}

}  // namespace life
