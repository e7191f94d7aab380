// The page's download names: the window's numbering, and never a name twice.
#include "platform/web/picture_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

TEST(PictureName, SavesInTheSameSecondAreNumberedAndNoNameComesTwice) {
    struct Save {
        std::string stamp, name;
    };
    const std::vector<Save> saves = {
        {"life-20260101-120000", "life-20260101-120000.png"},
        {"life-20260101-120000", "life-20260101-120000-2.png"},
        {"life-20260101-120000", "life-20260101-120000-3.png"},
        {"life-20260101-120001", "life-20260101-120001.png"},
        {"life-20260101-120000", "life-20260101-120000-4.png"},  // the clock set back
        {"life-20260101-120001", "life-20260101-120001-2.png"},
    };
    for (const Save& save : saves) EXPECT_EQ(picture_name::Next(save.stamp), save.name) << save.stamp;
}

}  // namespace
}  // namespace platform::web
