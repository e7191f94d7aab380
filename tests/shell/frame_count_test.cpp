// The frame's count and its start point: what is counted, when the copy is taken, and
// that it comes back into each grid by its role.
#include <gtest/gtest.h>

#include <utility>

#include "life/engine.hpp"
#include "shell/shell.hpp"
#include "support/shell_fixture.hpp"

namespace {

class FrameCountTest : public ShellTest {
protected:
    // One generation as every caller computes it.
    static void Generation() {
        shell::BeforeGeneration();
        life::StepGeneration();
        shell::GenerationComputed();
    }
};

TEST_F(FrameCountTest, ThePopulationIsTheFramesLiveCellsBorderIncludedInThePresentGeneration) {
    struct Case {
        const char* what;
        life::Region frame;
        int population;
    };
    // Live: two interior cells, one on each border line of the title's frame, one just
    // outside it, and one in NextGrid only.
    const Case cases[] = {
        {"the title's frame", {60, 260, 60, 140}, 2 + 4},
        {"a frame whose border is the title frame's corner column", {260, 300, 60, 140}, 1},
        {"a one-cell frame on a live cell", {100, 100, 100, 100}, 1},
        {"a frame without an interior", {59, 60, 60, 140}, 2},
        {"the whole field", {0, 319, 0, 189}, 2 + 4 + 2},
        {"the whole grid, text row included", {0, 319, 0, 199}, 2 + 4 + 2 + 1},
    };
    for (auto [x, y] : {std::pair{100, 100}, {101, 100}, {60, 70}, {260, 80}, {90, 60}, {90, 140}, {59, 70},
                        {300, 20}, {10, 195}}) {
        Cell(&a, x, y) = 1;
    }
    Cell(&b, 120, 120) = 1;
    for (const Case& c : cases) {
        life::LifeRegion = c.frame;
        EXPECT_EQ(shell::CountFrame().Population, static_cast<std::uint32_t>(c.population)) << c.what;
    }
    life::CurrentGrid = nullptr;
    EXPECT_EQ(shell::CountFrame().Population, 0u) << "no grid, no cells";
}

TEST_F(FrameCountTest, EveryGenerationCountsAndSettingTheCellsStartsAgainFromZero) {
    EXPECT_EQ(shell::CountFrame().Generation, 0u);
    for (int n = 0; n < 5; ++n) Generation();
    EXPECT_EQ(shell::CountFrame().Generation, 5u);
    shell::FrameCellsSet("glider");
    EXPECT_EQ(shell::CountFrame().Generation, 0u);
    EXPECT_EQ(shell::PlacedPatternName(), "glider");
    EXPECT_FALSE(shell::RestoreStartPoint()) << "the start point went with the count";
    Generation();
    shell::FrameCellsSet({});
    EXPECT_EQ(shell::PlacedPatternName(), "");
}

TEST_F(FrameCountTest, AResetAfterAnOddNumberOfStepsPutsEachGridsCopyBackByRole) {
    life::LifeRegion = {10, 20, 10, 20};
    // A blinker, and a border cell drawn in the present grid only: it is in every other
    // generation, as the two buffers' borders take turns.
    Cell(&a, 14, 15) = Cell(&a, 15, 15) = Cell(&a, 16, 15) = 1;
    Cell(&a, 10, 12) = 1;
    Cell(&b, 30, 30) = 1;  // outside the frame: neither kept nor put back
    const life::CellGrid startCurrent = a, startNext = b;
    for (int n = 0; n < 3; ++n) Generation();
    ASSERT_EQ(life::CurrentGrid, &b) << "an odd number of steps: the handles are exchanged";
    Cell(&a, 30, 30) = 1;
    Cell(&b, 30, 30) = 0;
    const life::CellGrid beforeCurrent = *life::CurrentGrid, beforeNext = *life::NextGrid;
    ASSERT_TRUE(shell::RestoreStartPoint());
    EXPECT_EQ(shell::CountFrame().Generation, 0u);
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 40; ++y) {
            const bool inFrame = x >= 10 && x <= 20 && y >= 10 && y <= 20;
            const std::size_t i = life::CellIndex(x, y);
            ASSERT_EQ((*life::CurrentGrid)[i], inFrame ? startCurrent[i] : beforeCurrent[i])
                << "the present grid at " << x << "," << y;
            ASSERT_EQ((*life::NextGrid)[i], inFrame ? startNext[i] : beforeNext[i]) << "the next grid at " << x << "," << y;
        }
    }
    EXPECT_EQ(Cell(life::CurrentGrid, 10, 12), 1) << "the border cell is back in the grid now present";
    EXPECT_EQ(Cell(life::NextGrid, 10, 12), 0);
    EXPECT_EQ(Cell(&a, 30, 30), 1) << "outside the frame nothing is put back";
    EXPECT_FALSE(shell::RestoreStartPoint()) << "a second reset finds no start point";
}

TEST_F(FrameCountTest, TheStartPointIsTakenAtTheFirstGenerationNotWhenTheCellsWereSet) {
    life::LifeRegion = {10, 20, 10, 20};
    shell::FrameCellsSet({});
    Cell(&a, 15, 15) = 1;  // drawn after the cells were set, before the first generation
    Generation();
    Cell(&a, 12, 12) = 1;  // drawn during the count: not part of the start point
    Generation();
    ASSERT_TRUE(shell::RestoreStartPoint());
    EXPECT_EQ(Cell(life::CurrentGrid, 15, 15), 1);
    EXPECT_EQ(Cell(life::CurrentGrid, 12, 12), 0);
    EXPECT_EQ(shell::CountFrame().Population, 1u);
}

}  // namespace
