// Polling: press edges, levels and the at-rest result, fed from a script.
#include <gtest/gtest.h>

#include "mouse/mouse.hpp"
#include "platform/script/machine.hpp"
#include "support/program_state.hpp"

namespace {

using mouse::MouseState;

void Load(const char* text) {
    testsupport::ResetProgramState();
    auto error = platform::script::machine::LoadScript(text, "mouse-test");
    ASSERT_FALSE(error) << *error;
}

TEST(PollMouse, EdgesLevelsAndRest) {
    // One poll to settle the previous-poll values, then one report per poll.
    Load("mouse 7 7 0\npoll 1\nmouse 0 0 1\npoll 1\nmouse 0 0 1\npoll 1\nmouse 10 0 3\npoll 1\nmouse 10 5 2\npoll 1\n"
         "mouse 10 5 4\npoll 1\nmouse 10 5 6\npoll 1\npoll 1\n");
    struct Expect {
        bool unchanged, left, leftPressed, right, rightPressed;
        int x, y;
    };
    const Expect polls[] = {
        {false, true, true, false, false, 0, 0},    // moved, and the left button went down
        {true, true, false, false, false, 0, 0},    // held: level only
        {false, true, false, true, true, 10, 0},    // X alone changed
        {false, false, false, true, false, 10, 5},  // Y alone changed
        {true, false, false, false, false, 10, 5},  // middle button is ignored
        {true, false, false, true, true, 10, 5},
        {true, false, false, true, false, 10, 5},
    };
    mouse::PollMouse();
    for (std::size_t i = 0; i < std::size(polls); ++i) {
        const Expect& e = polls[i];
        EXPECT_EQ(mouse::PollMouse(), e.unchanged) << "poll " << i + 1;
        EXPECT_EQ(MouseState.LeftDown, e.left) << "poll " << i + 1;
        EXPECT_EQ(MouseState.LeftPressed, e.leftPressed) << "poll " << i + 1;
        EXPECT_EQ(MouseState.RightDown, e.right) << "poll " << i + 1;
        EXPECT_EQ(MouseState.RightPressed, e.rightPressed) << "poll " << i + 1;
        EXPECT_EQ(MouseState.X, e.x) << "poll " << i + 1;
        EXPECT_EQ(MouseState.Y, e.y) << "poll " << i + 1;
    }
}

}  // namespace
