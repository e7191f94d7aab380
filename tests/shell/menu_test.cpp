// Hit boxes of the menu: edges included, gaps and the end of "fin" answer nothing.
#include <gtest/gtest.h>

#include "shell/shell.hpp"

namespace {

TEST(HitMenu, BoxesIncludeTheirEdgesAndNothingElse) {
    struct Case {
        std::int16_t x, y, index;
    };
    const Case cases[] = {
        {5, 190, 1},   {45, 199, 1},  {46, 199, 0},  {4, 195, 0},    {49, 195, 0},  {50, 195, 2},
        {106, 190, 2}, {107, 190, 0}, {110, 195, 0}, {111, 195, 3},  {151, 199, 3}, {152, 195, 0},
        {155, 195, 0}, {156, 195, 4}, {168, 199, 4}, {169, 195, 0},  {179, 195, 0}, {130, 189, 0},
        {130, 200, 0}, {-5, 195, 0},  {319, 199, 0}, {-32768, 190, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::HitMenu(c.x, c.y), c.index) << c.x << "," << c.y;
}

}  // namespace
