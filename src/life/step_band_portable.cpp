// Bands in plain C++: one row a byte at a time, or eight rows in a 64-bit word with
// byte lanes kept apart by masks (no carry crosses from one lane into the next).
#include <cstring>

#include "life/grid.hpp"
#include "life/step_bands.hpp"

namespace life::step_bands {
namespace {

// Per byte lane: the low seven bits, the top bit, and a 1 that spreads a small number, so 3 *
// kOnes holds 3 in every lane.
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

std::uint64_t Load(const std::uint8_t* p) {
    std::uint64_t v;
    // memcpy allows any alignment. Byte order does not matter, since Store mirrors it and no lane
    // depends on its neighbour.
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

// Eight independent 8-bit additions, each wrapping at 256.
std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kHigh); }

// 1 in each lane of x that is zero, 0 in the others.
std::uint64_t ZeroLanes(std::uint64_t x) {
    // The top bit ends up set in each lane that is not zero: 0x01 + 0x7F = 0x80, while 0x00 stays
    // at 0x7F. The largest sum is 0xFE, so nothing carries out, and `| x` catches 0x80, whose low
    // bits are zero.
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
        // Columns lie kGridRows bytes apart, so q is the same row one column to the right.
        const std::uint8_t* q = p + (c + 1) * kGridRows;
        const auto rightUpDown = static_cast<std::uint8_t>(q[-1] + q[1]);
        const std::uint8_t rightCentre = q[0];
        const auto right = static_cast<std::uint8_t>(rightUpDown + rightCentre);
        const auto sum = static_cast<std::uint8_t>(left + right + upDown);
        // With sum 2 the negation gives all ones and keeps the centre byte as it is; with sum 3
        // the result is 1 whatever the centre held.
        next[first + static_cast<std::size_t>(c) * kGridRows] =
            static_cast<std::uint8_t>((sum == 3) | (-static_cast<int>(sum == 2) & centre));
        // `left` must take the old middle before `middle` is overwritten.
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

// Reads ten rows, from one above the band to one below it, and writes eight.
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
        // The XOR leaves zero exactly in the lanes whose sum is 3.
        const std::uint64_t born = ZeroLanes(sum ^ (3 * kOnes));
        // Multiplying by 0xFF widens each lane's 1 to a full byte mask without a carry, and binds
        // tighter than the &.
        const std::uint64_t kept = ZeroLanes(sum ^ (2 * kOnes)) * 0xFF & centre;
        Store(next + first + static_cast<std::size_t>(c) * kGridRows, born | kept);
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

}  // namespace

// Chosen for interiors of fewer than eight rows, so `bands` then lists at most seven single rows.
void OneRow(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const Bands& bands) {
    AllBands<Row>(cur, next, first, columns, bands);
}

void EightRowsPortable(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const Bands& bands) {
    AllBands<EightRows>(cur, next, first, columns, bands);
}

}  // namespace life::step_bands
