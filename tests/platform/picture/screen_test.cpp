// What pictures are made of and when one is due: the DAC as 32-bit pixels in either
// order, the screen expanded through them, and change detection.
#include "platform/picture/screen.hpp"


#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::picture::screen {
// --- The DAC's 6-bit values as 8-bit ARGB pixels, and the screen expanded through them.
namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST(Colours, EverySixBitValueScalesToTheNearestEightBitOne) {
    std::array<machine::Rgb, 256> dac{};
    for (int i = 0; i < 256; ++i) {
        int v = i % 64;
        dac[i] = machine::Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(63 - v), static_cast<std::uint8_t>(i / 4)};
    }
    Palette table = Colours(dac, Order::Argb);
    for (int i = 0; i < 256; ++i) {
        auto expected = [](int six) { return static_cast<std::uint32_t>(std::lround(six * 255.0 / 63.0)); };
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i] >> 24, 0xFFu);
        EXPECT_EQ(Channel(table[i], 16), expected(i % 64));
        EXPECT_EQ(Channel(table[i], 8), expected(63 - i % 64));
        EXPECT_EQ(Channel(table[i], 0), expected(i / 4));
    }
}

TEST(Colours, DefaultColoursOfTheMenu) {
    Palette table = Colours(machine::kDefaultPalette, Order::Argb);
    EXPECT_EQ(table[0], 0xFF000000u);   // black
    EXPECT_EQ(table[2], 0xFF00AA00u);   // green caption background
    EXPECT_EQ(table[6], 0xFFAA5500u);   // brown field
    EXPECT_EQ(table[15], 0xFFFFFFFFu);  // white text
}

TEST(Expand, EachPixelThroughTheTableRowsAtThePitch) {
    std::vector<std::uint8_t> screen(kScreenBytes);
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    Palette table{};
    for (int i = 0; i < 256; ++i) table[i] = 0x01000000u * static_cast<std::uint32_t>(i) + 0x00010203u;

    const int pitch = 320 * 4 + 24;  // rows padded, as a texture lock may give them
    const std::uint32_t kUntouched = 0xDEADBEEF;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch / 4) * 200, kUntouched);
    Expand(screen.data(), table, pixels.data(), pitch);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(pixels[y * (pitch / 4) + x], table[screen[x + 320 * y]]) << x << "," << y;
        }
        for (int pad = 320; pad < pitch / 4; ++pad) ASSERT_EQ(pixels[y * (pitch / 4) + pad], kUntouched);
    }
}

}  // namespace

// --- The screen through the DAC into the byte order of a canvas's ImageData.
namespace {

TEST(ExpandRgba, EachPixelIsItsDacColourScaledTo8BitsAndOpaque) {
    std::array<machine::Rgb, 256> dac = machine::kDefaultPalette;
    dac[1] = machine::Rgb{63, 63, 63};
    dac[200] = machine::Rgb{10, 42, 21};
    std::vector<std::uint8_t> screen(kScreenBytes);
    for (std::size_t i = 0; i < kScreenBytes; ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    screen[320] = 1;
    screen[321] = 200;
    std::vector<std::uint8_t> rgba(4 * kScreenBytes);
    Expand(screen.data(), Colours(dac, Order::Rgba), rgba.data(), 4 * kScreenWidth);

    int mismatches = 0;
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
        const machine::Rgb& c = dac[screen[i]];
        mismatches += rgba[4 * i] != machine::ScaleDacTo8Bit(c.red) || rgba[4 * i + 1] != machine::ScaleDacTo8Bit(c.green) ||
                      rgba[4 * i + 2] != machine::ScaleDacTo8Bit(c.blue) || rgba[4 * i + 3] != 255;
    }
    EXPECT_EQ(mismatches, 0);
    // Row 1 starts with colour 1, white, and then colour 200.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 4 * 320, rgba.begin() + 4 * 322),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 40, 170, 85, 255}));
}

}  // namespace

// --- When a new picture is due.
namespace {

struct State {
    std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(kScreenBytes, 6);
    std::array<machine::Rgb, 256> dac = machine::kDefaultPalette;
};

// Starts each test from a picture just shown.
State Shown() {
    State s;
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
        s.screen[offset] ^= 1;
        EXPECT_TRUE(PictureDue(s.screen.data(), s.dac)) << offset;
        MarkShown(s.screen.data(), s.dac);
        EXPECT_FALSE(PictureDue(s.screen.data(), s.dac)) << offset;
    }
    for (int index : {0, 1, 128, 255}) {
        for (int channel = 0; channel < 3; ++channel) {
            State s = Shown();
            machine::Rgb& c = s.dac[index];
            (channel == 0 ? c.red : channel == 1 ? c.green : c.blue) ^= 1;
            EXPECT_TRUE(PictureDue(s.screen.data(), s.dac)) << index << " " << channel;
        }
    }
}

TEST(ChangeDetect, ChangedAndChangedBackIsNotDue) {
    State s = Shown();
    s.screen[100] = 1;
    s.screen[100] = 6;
    EXPECT_FALSE(PictureDue(s.screen.data(), s.dac));
}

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

}  // namespace platform::picture::screen
