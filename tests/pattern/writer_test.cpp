// The pattern writer: its format, line limit and folds, and random patterns read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pattern/pattern.hpp"

namespace pattern {
namespace {

TEST(PatternWriter, WritesTheFormatsLimitsAndFolds) {
    EXPECT_EQ(WriteRle({}), "x = 0, y = 0, rule = B3/S23\n!\n");
    // The smallest x and y, 10 and 20, become column and row 0. The cell {12, 22} is given twice
    // but must be written once, or the last run would be 4o.
    EXPECT_EQ(WriteRle({{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}, {12, 22}}, "Glider", "The first."),
              "#N Glider\n#C The first.\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
    // Four row ends lead from row 0 to row 4 as 4$, a run of one has no count, and the dead cells
    // after the first o are not written.
    EXPECT_EQ(WriteRle({{0, 0}, {5, 4}, {6, 4}}), "x = 7, y = 5, rule = B3/S23\no4$5b2o!\n");
    // A row of alternating cells is long: no line passes 70 characters.
    std::vector<Cell> comb;
    // This gives 150 live cells with 149 dead ones between them, all runs of one, so with the '!'
    // the body is 300 characters and can't fit in fewer than five lines of 70.
    for (int x = 0; x < 300; x += 2) comb.push_back({x, 0});
    std::string text = WriteRle(comb);
    std::size_t start = 0, longest = 0, lines = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1, ++lines) {
        longest = std::max(longest, at - start);
    }
    EXPECT_LE(longest, 70u);
    // Unfolded, the text would be two lines, so this proves that the body was really split.
    EXPECT_GT(lines, 3u);
}

TEST(PatternWriter, RandomPatternsComeBackAsTheSameCells) {
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + static_cast<int>(random() % kMaxWidth), h = 1 + static_cast<int>(random() % kMaxHeight);
        const int percent = static_cast<int>(random() % 101);
        // The casts come before the subtraction because random() is unsigned, and taking 1000 from
        // a smaller value would wrap around.
        const int dx = static_cast<int>(random() % 2000) - 1000, dy = static_cast<int>(random() % 2000) - 1000;
        // Pairs are row first, so the first element of the set has the smallest row. The smallest
        // column still needs a scan.
        std::set<std::pair<int, int>> live;
        std::vector<Cell> cells;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (static_cast<int>(random() % 100) < percent) {
                    live.insert({y, x});
                    cells.push_back({x + dx, y + dy});
                }
            }
        }
        // At a low percentage nothing may be live, and the reader refuses a pattern without a live
        // cell.
        if (live.empty()) {
            live.insert({0, 0});
            cells.push_back({dx, dy});
        }
        ReadResult r = ReadPattern(WriteRle(cells, "random"), "random.rle");
        ASSERT_FALSE(r.Error) << *r.Error;
        int minX = w, minY = live.begin()->first;
        for (const auto& [y, x] : live) minX = std::min(minX, x);
        std::set<std::pair<int, int>> back;
        // Cells are read back relative to their box, so dx and dy are gone. Adding the smallest
        // row and column returns them to the numbering of live.
        for (const Cell& c : r.Read.Cells) back.insert({c.Y + minY, c.X + minX});
        ASSERT_EQ(back, live) << "round " << round;
        // The set hides repeats, so the number of cells is checked separately.
        EXPECT_EQ(r.Read.Cells.size(), live.size());
        EXPECT_EQ(r.Read.Name, "random");
    }
}

}  // namespace
}  // namespace pattern
