// BlitText against DrawText: the same screen bytes for random texts, places, clips and
// colours, the run command's labels among them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

// Draws `text` both ways on copies of one random screen; the first differing pixel, or "".
std::string Agree(std::mt19937& rng, std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background,
                  const std::string& text) {
    // A random background makes a wrongly touched pixel stand out almost anywhere, inside the text
    // or far from it.
    for (std::size_t i = 0; i < platform::kScreenBytes; ++i) screen::ScreenBase[i] = static_cast<std::uint8_t>(rng());
    const std::vector<std::uint8_t> before = ScreenSnapshot();
    screen::DrawText(x, y, colour, background, text);
    const std::vector<std::uint8_t> drawn = ScreenSnapshot();
    // BlitText has to start from the same bytes as DrawText did, since pixels left transparent
    // keep what was there.
    std::memcpy(screen::ScreenBase, before.data(), before.size());
    screen::BlitText(x, y, colour, background, text);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != screen::ScreenBase[i]) {
            return "pixel (" + std::to_string(i % 320) + ", " + std::to_string(i / 320) + "): DrawText " +
                   std::to_string(drawn[i]) + ", BlitText " + std::to_string(screen::ScreenBase[i]);
        }
    }
    return "";
}

TEST_F(ScreenTest, BlitTextDrawsTheRunLabelsAsDrawTextDoes) {
    std::mt19937 rng(3);
    // The first four labels have 11 characters, 88 pixels, so from x 230 they end at 317 and fit
    // the row. The last two are shorter.
    for (const char* label : {"etape0     ", "etape1234  ", "etape32767 ", "etape-32768", "etape0", "etape-1"}) {
        screen::SaveClipFull();
        EXPECT_EQ(Agree(rng, 230, 190, 15, 2, label), "") << label;
        screen::RestoreClip();
    }
}

TEST_F(ScreenTest, BlitTextMatchesDrawTextForAnyTextPlaceClipAndColours) {
    std::mt19937 rng(19);
    // Both bounds are included. The generator is shared with Agree, so one more or one fewer draw
    // anywhere changes all the cases after it.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 3000; ++n) {
        switch (n % 3) {
            case 0:
                screen::SetClip(0, 0, 319, 199);
                break;
            case 1:
                // The corners come in any order and may lie off the screen, so this yields sorted,
                // clamped and sometimes empty clips.
                screen::SetClip(static_cast<std::int16_t>(pick(-20, 340)), static_cast<std::int16_t>(pick(-20, 220)),
                                static_cast<std::int16_t>(pick(-20, 340)), static_cast<std::int16_t>(pick(-20, 220)));
                break;
            default:  // an empty clip: both corners beyond one edge
                // Becomes x 0 to -1 after clamping, so neither routine may draw.
                screen::SetClip(-5, 10, -1, 20);
                break;
        }
        // Every fiftieth text may reach 300 characters, 2,400 pixels, far wider than the screen.
        std::string text(static_cast<std::size_t>(pick(0, n % 50 == 0 ? 300 : 20)), ' ');
        // Covers zero bytes and the codes above 127, which have no glyph.
        for (char& c : text) c = static_cast<char>(pick(0, 255));
        // Places near the screen, and some where 8 * k wraps round 16 bits.
        const auto x = static_cast<std::int16_t>(n % 10 == 0 ? pick(-32768, 32767) : pick(-40, 330));
        // From y 32761 on, the last glyph row, y + 7, no longer fits 16 bits.
        const auto y = static_cast<std::int16_t>(n % 10 == 1 ? pick(32760, 32767) : pick(-10, 205));
        const auto colour = static_cast<std::uint8_t>(pick(0, 255));
        // Background 0 is transparent and takes a path of its own; drawn from 0 to 255 alone it
        // would come up once in 256 cases, so a quarter are forced to it.
        const auto background = static_cast<std::uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
        ASSERT_EQ(Agree(rng, x, y, colour, background, text), "")
            << "case " << n << " at (" << x << ", " << y << "), " << text.size() << " characters";
    }
}

}  // namespace
