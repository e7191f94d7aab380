// The messages drawn on the picture: how long they stand, how they are drawn, how large;
// and the start hint.
#include "platform/picture/messages.hpp"


#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace platform::picture::messages {
// --- The messages drawn on the picture: how long they stand, how they are drawn, how large.
namespace {

using view::Size;

// A font of 128 glyphs in which glyph c has only row c % 8 lit, its leftmost pixel.
std::array<std::uint8_t, 1024> MarkedFont() {
    std::array<std::uint8_t, 1024> font{};
    for (int c = 0; c < 128; ++c) font[8 * c + c % 8] = 0x01;
    return font;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        SetFont(font);
        Expire(INT64_MAX);
    }
    std::array<std::uint8_t, 1024> font = MarkedFont();
};

TEST_F(Overlay, AMessageStandsThreeSecondsThenGoesInOneStep) {
    struct Step {
        const char* show;  // nullptr: only the clock moves
        std::int64_t at;
        bool expires;
        const char* standing;
    };
    const Step steps[] = {
        {"speed 120", 1000, false, "speed 120"},
        {nullptr, 3999, false, "speed 120"},
        {nullptr, 4000, true, ""},
        {nullptr, 4001, false, ""},  // gone once: no second redraw
        {"first", 10000, false, "first"},
        {"second", 12000, false, "second"},  // a new message replaces it and starts its own 3 s
        {nullptr, 13000, false, "second"},
        {nullptr, 15000, true, ""},
    };
    for (const Step& step : steps) {
        if (step.show) Show(step.show, step.at);
        EXPECT_EQ(Expire(step.at), step.expires) << step.at;
        EXPECT_EQ(std::string(Standing()), step.standing) << step.at;
    }
}

// The start hint goes with the title; any other message that stands in for it stays its 3 s.
TEST_F(Overlay, WithdrawTakesAwayOnlyTheMessageNamed) {
    struct Case {
        const char* shown;  // nullptr: nothing stands
        const char* withdrawn;
        bool taken;
        const char* standing;
    };
    const Case cases[] = {
        {"click to start", "click to start", true, ""},
        {"zoom 2x", "click to start", false, "zoom 2x"},
        {"click to start!", "click to start", false, "click to start!"},
        {nullptr, "click to start", false, ""},
        {nullptr, "", false, ""},
    };
    for (const Case& c : cases) {
        Expire(INT64_MAX);
        if (c.shown) Show(c.shown, 0);
        EXPECT_EQ(Withdraw(c.withdrawn), c.taken) << (c.shown ? c.shown : "(none)");
        EXPECT_EQ(std::string(Standing()), c.standing) << (c.shown ? c.shown : "(none)");
        EXPECT_FALSE(Withdraw(c.withdrawn)) << "a second withdrawal redraws nothing";
    }
    Show("speed 60", 0);
    Withdraw("speed 60");
    EXPECT_FALSE(Expire(3000)) << "a withdrawn message does not expire again";
}

TEST_F(Overlay, WithoutAFontNothingStands) {
    SetFont({});
    Show("saved", 0);
    EXPECT_EQ(Standing(), "");
    EXPECT_FALSE(Expire(5000));
}

// Which glyph each character cell of the bitmap shows: the row of its lit pixel.
std::vector<int> GlyphRows(const Bitmap& bitmap, std::size_t characters, int scale) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < characters; ++i) {
        int lit = -1;
        for (int y = 0; y < 8; ++y) {
            const int px = (2 + 8 * static_cast<int>(i)) * scale, py = (2 + y) * scale;
            if (bitmap.pixels[static_cast<std::size_t>(py) * bitmap.width + px] == 0xFFFFFFFFu) lit = y;
        }
        rows.push_back(lit);
    }
    return rows;
}

TEST_F(Overlay, EachByteIsItsGlyphAndOneTheFontCannotShowIsAQuestionMark) {
    struct Case {
        std::string text;
        std::vector<int> rows;  // the glyph's c % 8
    };
    const int q = '?' % 8;
    const Case cases[] = {
        {"Ab", {'A' % 8, 'b' % 8}},
        {std::string("\xe9t\xff", 3), {q, 't' % 8, q}},  // beyond the font's 128 glyphs
        {std::string("\t\r\x1b\x7f", 4), {q, q, q, q}},   // control characters
    };
    for (int scale : {1, 3}) {
        for (const Case& c : cases) {
            const Bitmap bitmap = Render(c.text, scale);
            EXPECT_EQ(bitmap.width, (8 * static_cast<int>(c.text.size()) + 4) * scale);
            EXPECT_EQ(bitmap.height, 12 * scale);
            EXPECT_EQ(GlyphRows(bitmap, c.text.size(), scale), c.rows) << c.text << " at " << scale;
        }
    }
}

TEST_F(Overlay, ALitFontPixelIsASquareOfTheScaleOnTheBlackBox) {
    const Bitmap bitmap = Render("A", 2);  // 'A' % 8 = 1: row 1, leftmost pixel
    int lit = 0;
    for (std::uint32_t pixel : bitmap.pixels) {
        EXPECT_TRUE(pixel == 0xFFFFFFFFu || pixel == 0xFF000000u);
        lit += pixel == 0xFFFFFFFFu;
    }
    EXPECT_EQ(lit, 4);
    EXPECT_EQ(bitmap.pixels[static_cast<std::size_t>(3 * 2 + 1) * bitmap.width + 2 * 2 + 1], 0xFFFFFFFFu);
}

// With the program's own font, a message reads as the program's text does: every pixel
// of the bitmap's text area lit exactly where DrawText lights it on the screen (a glyph
// read from the wrong end is a mirror image, "z" and "2" and every other letter).
class OverlayFont : public ScreenTest {};

TEST_F(OverlayFont, AMessageShowsThePixelsTheProgramsTextDrawingShows) {
    SetFont(screen::Font8x8);
    const std::string text = "zoom 2x: Saved picture life-2.png";
    screen::DrawText(0, 0, 15, 0, text);
    const int scale = 2;
    const Bitmap bitmap = Render(text, scale);
    int lit = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8 * static_cast<int>(text.size()); ++x) {
            const bool drawn = Pixel(x, y) != 0;
            const std::uint32_t pixel =
                bitmap.pixels[static_cast<std::size_t>((2 + y) * scale) * bitmap.width + (2 + x) * scale];
            EXPECT_EQ(pixel == 0xFFFFFFFFu, drawn) << "at " << x << ", " << y;
            lit += drawn;
        }
    }
    EXPECT_GT(lit, 100);
}

TEST(OverlayScale, ALineAFortiethOfTheHeightNarrowedToFitAndNeverBelowOne) {
    struct Case {
        Size output;
        std::size_t characters;
        int scale;
    };
    const Case cases[] = {
        {{960, 720}, 10, 2},  {{1280, 1024}, 10, 3}, {{1920, 1200}, 10, 3}, {{3840, 2160}, 10, 6},
        {{640, 480}, 10, 1},  {{320, 240}, 10, 1},   {{1280, 960}, 60, 2},  {{960, 720}, 60, 1},
        {{160, 120}, 60, 1},  {{0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleFor(c.output, c.characters), c.scale)
            << c.output.width << "x" << c.output.height << ", " << c.characters << " characters";
    }
}

}  // namespace

}  // namespace platform::picture::messages
