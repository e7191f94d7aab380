// The line of what the player asked for while the program was busy: steps, resets,
// random fills and the accepted pattern, in the order made. The menu takes one entry
// after each of its pointer polls while it waits for a press, so a request never
// interrupts a command, and none of them reads or discards a key.
#include "shell/shell.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "life/engine.hpp"
#include "screen/screen.hpp"

namespace shell {
namespace {

enum class EntryKind : std::uint8_t { Step, Reset, Random, Pattern };

struct Entry {
    EntryKind kind;
    std::uint64_t seed;  // Random's
};

// A ring of the requests and, at most, the one pattern waiting (the pattern itself is
// pattern_place.cpp's): static, so making a request allocates nothing.
std::array<Entry, kMostRequestsWaiting + 1> line;
std::size_t first = 0;
std::size_t length = 0;
std::size_t requestsWaiting = 0;

Entry& At(std::size_t i) { return line[(first + i) % line.size()]; }

void Join(Entry entry) {
    At(length) = entry;
    ++length;
}

Entry TakeFirst() {
    const Entry entry = At(0);
    first = (first + 1) % line.size();
    --length;
    return entry;
}

std::string EtapeZero() {
    std::string label = "etape" + CounterText(0);
    label.resize(kLabelLength, ' ');
    return label;
}

// One generation, as the first of a run but without its poll, its keyboard test or its
// clip changes: the wait's whole-screen clip is in force.
void StepOnce() {
    screen::HidePointer();
    BeforeGeneration();
    life::StepGeneration();
    life::ShowRegion();
    GenerationComputed();
    screen::DrawText(kLabelX, kTextRowTop, kColourText, kColourMenu, EtapeZero());
}

void ResetToStart() {
    if (!RestoreStartPoint()) return;  // no start point: nothing at all
    screen::HidePointer();
    life::ShowRegion();
}

// Column by column, as the grid is stored, each cell the next bit of the current output
// from the top bit down; the border and NextGrid are left as they are.
void FillAtRandom(std::uint64_t seed) {
    const life::Region& r = life::LifeRegion;
    if (r.X2 - r.X1 - 1 < 1 || r.Y2 - r.Y1 - 1 < 1) return;  // no interior: nothing at all
    screen::HidePointer();
    std::uint64_t state = seed, bits = 0;
    int left = 0;
    for (int x = r.X1 + 1; x < r.X2; ++x) {
        for (int y = r.Y1 + 1; y < r.Y2; ++y) {
            if (left == 0) {
                bits = NextRandom(state);
                left = 64;
            }
            --left;
            (*life::CurrentGrid)[life::CellIndex(x, y)] = static_cast<std::uint8_t>((bits >> left) & 1);
        }
    }
    life::ShowRegion();
    FrameCellsSet({});
}

}  // namespace

std::uint64_t NextRandom(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

platform::RequestAnswer MakeRequest(platform::Request request, std::uint64_t seed) {
    if (requestsWaiting == kMostRequestsWaiting) return {false, "too many requests waiting"};
    const bool random = request == platform::Request::Random;
    Join({request == platform::Request::Step ? EntryKind::Step : random ? EntryKind::Random : EntryKind::Reset,
          random ? seed : 0});
    ++requestsWaiting;
    if (random) return {true, "random fill, seed " + std::to_string(seed)};
    return {true, {}};
}

bool EntriesWaiting() { return length != 0; }

void PatternJoinsLine() {
    // The older pattern leaves the line wherever it stands; the newer joins at the end.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (At(i).kind != EntryKind::Pattern) At(kept++) = At(i);
    }
    length = kept;
    Join({EntryKind::Pattern, 0});
}

void TakeWaitingEntry() {
    if (length == 0) return;
    const Entry entry = TakeFirst();
    if (entry.kind != EntryKind::Pattern) --requestsWaiting;
    switch (entry.kind) {
        case EntryKind::Step:
            StepOnce();
            break;
        case EntryKind::Reset:
            ResetToStart();
            break;
        case EntryKind::Random:
            FillAtRandom(entry.seed);
            break;
        case EntryKind::Pattern:
            PlaceWaitingPattern();
            break;
    }
}

void ResetLoadState() {
    first = length = requestsWaiting = 0;
    ResetPatternState();
    FrameCellsSet({});
}

}  // namespace shell
