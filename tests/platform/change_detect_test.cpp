// When a new picture is due.
#include "platform/change_detect.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.hpp"

namespace platform::change {
namespace {

using machine::kDefaultPalette;
using machine::Rgb;

// A screen and palette as the functions under test take them. Each test changes its own copy.
struct State {
    std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(kScreenBytes, 6);
    std::array<Rgb, 256> dac = kDefaultPalette;
};

// Starts each test from a picture just shown.
State Shown() {
    State s;
    // The picture last shown is remembered outside State and outlives a test, so each test sets it
    // anew. This also settles a repaint request still waiting.
    MarkShown(s.screen.data(), s.dac);
    return s;
}

TEST(ChangeDetect, NothingChangedNothingDue) {
    State s = Shown();
    EXPECT_FALSE(PictureDue(s.screen.data(), s.dac));
    EXPECT_FALSE(PictureDue(s.screen.data(), s.dac));  // asking does not change the answer
}

TEST(ChangeDetect, AnyScreenByteOrDacChannelMakesAPictureDue) {
    const std::size_t offsets[] = {0, 1, 319, 320, 31999, 63999};
    for (std::size_t offset : offsets) {
        State s = Shown();
        // Flipping the lowest bit changes the byte whatever it holds, here from 6 to 7.
        s.screen[offset] ^= 1;
        EXPECT_TRUE(PictureDue(s.screen.data(), s.dac)) << offset;
        // Showing the changed picture makes it the new one to compare with, so the same bytes are
        // no longer due.
        MarkShown(s.screen.data(), s.dac);
        EXPECT_FALSE(PictureDue(s.screen.data(), s.dac)) << offset;
    }
    for (int index : {0, 1, 128, 255}) {
        for (int channel = 0; channel < 3; ++channel) {
            State s = Shown();
            // A reference is needed here, as a copy would leave the palette in s unchanged.
            Rgb& c = s.dac[index];
            (channel == 0 ? c.red : channel == 1 ? c.green : c.blue) ^= 1;
            EXPECT_TRUE(PictureDue(s.screen.data(), s.dac)) << index << " " << channel;
        }
    }
}

TEST(ChangeDetect, ChangedAndChangedBackIsNotDue) {
    State s = Shown();
    s.screen[100] = 1;
    // 6 is the value State fills the screen with, so the contents are equal again. Being written
    // to does not count as a change.
    s.screen[100] = 6;
    EXPECT_FALSE(PictureDue(s.screen.data(), s.dac));
}

// Asking doesn't use up the request, so it stays due until MarkShown, although the screen and
// palette are unchanged.
TEST(ChangeDetect, RepaintRequestIsDueOnceUntilShown) {
    State s = Shown();
    RequestRepaint();
    EXPECT_TRUE(PictureDue(s.screen.data(), s.dac));
    EXPECT_TRUE(PictureDue(s.screen.data(), s.dac));
    MarkShown(s.screen.data(), s.dac);
    EXPECT_FALSE(PictureDue(s.screen.data(), s.dac));
}

TEST(ChangeDetect, ComparesWithWhatWasShownNotWithTheLastQuestion) {
    State s = Shown();
    s.screen[5] = 0;
    EXPECT_TRUE(PictureDue(s.screen.data(), s.dac));
    s.screen[6] = 0;  // a second change before any picture: still due, both shown later
    EXPECT_TRUE(PictureDue(s.screen.data(), s.dac));
}

}  // namespace
}  // namespace platform::change
