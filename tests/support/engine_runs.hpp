// What the program's commands write into the grids between two runs, for the native
// test and the check the WebAssembly builds run under node: each run after one of these
// must keep giving the walks' bytes on the paths that hold the cells in bits.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "life/engine.hpp"
#include "support/engine_frames.hpp"

namespace testsupport {

struct Interruption {
    const char* what;
    std::function<void()> write;
};

inline void SetLifeRegion(const Frame& f) {
    life::LifeRegion = {static_cast<std::int16_t>(f.x1), static_cast<std::int16_t>(f.x2),
                        static_cast<std::int16_t>(f.y1), static_cast<std::int16_t>(f.y2)};
}

// In order, from the whole field: each leaves the frame its runs are made on.
inline std::vector<Interruption> RunInterruptions(std::mt19937_64& rng) {
    auto cell = [](life::CellGrid* g, int x, int y) -> std::uint8_t& { return (*g)[life::CellIndex(x, y)]; };
    const Frame title = {60, 60, 260, 140};
    return {
        {"nothing (a run stopped and started again)", [] {}},
        {"dessine: interior cells and border cells, in the current grid only",
         [&rng, cell] {
             for (int i = 0; i < 40; ++i) {
                 const life::Region r = life::LifeRegion;
                 cell(life::CurrentGrid, r.X1 + static_cast<int>(rng() % (r.X2 - r.X1 + 1)),
                      r.Y1 + static_cast<int>(rng() % (r.Y2 - r.Y1 + 1))) ^= 1;
             }
             const life::Region r = life::LifeRegion;
             cell(life::CurrentGrid, r.X1, r.Y1 + 3) ^= 1;
             cell(life::CurrentGrid, r.X2, r.Y2 - 2) ^= 1;
             cell(life::CurrentGrid, r.X1 + 5, r.Y2) ^= 1;
             cell(life::CurrentGrid, r.X2 - 4, r.Y1) ^= 1;
         }},
        {"cadre: both grids cleared, a new frame, then dessine",
         [cell] {
             life::CurrentGrid->fill(0);
             life::NextGrid->fill(0);
             SetLifeRegion({3, 180, 316, 199});
             for (int x = 3; x <= 316; x += 3) cell(life::CurrentGrid, x, 185 + x % 7) = 1;
         }},
        {"the title: every cell of its frame written in the current grid",
         [title, cell] {
             SetLifeRegion(title);
             for (int x = title.x1; x <= title.x2; ++x) {
                 for (int y = title.y1; y <= title.y2; ++y) cell(life::CurrentGrid, x, y) = (x * 7 + y * 3) % 5 == 0;
             }
         }},
        {"a pattern placed: both grids cleared, its cells set in the current grid",
         [&rng, cell] {
             life::CurrentGrid->fill(0);
             life::NextGrid->fill(0);
             SetLifeRegion({0, 0, 319, 199});
             for (int i = 0; i < 3000; ++i) {
                 cell(life::CurrentGrid, 100 + static_cast<int>(rng() % 120), 50 + static_cast<int>(rng() % 100)) = 1;
             }
         }},
        {"a byte other than 0 and 1 in the frame", [cell] { cell(life::CurrentGrid, 150, 100) = 3; }},
        {"the bytes made plain again, a new frame",
         [] {
             for (auto& c : *life::CurrentGrid) c &= 1;
             for (auto& c : *life::NextGrid) c &= 1;
             SetLifeRegion({100, 50, 133, 83});
         }},
    };
}

}  // namespace testsupport
