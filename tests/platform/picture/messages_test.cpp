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

TEST_F(Overlay, EachCharacterIsOneGlyphAndOneTheFontCannotShowIsAQuestionMark) {
    struct Case {
        std::string text;
        std::vector<int> rows;  // the glyph's c % 8
    };
    const int q = '?' % 8;
    const Case cases[] = {
        {"Ab", {'A' % 8, 'b' % 8}},
        {std::string("\xe9t\xff", 3), {q, 't' % 8, q}},  // bytes that begin no UTF-8 character
        {std::string("\t\r\x1b\x7f", 4), {q, q, q, q}},   // control characters
        {"\xc3\xa9t\xc3\xa9", {'e' % 8, 't' % 8, 'e' % 8}},  // "été": two bytes, one glyph
        {"\xe2\x9c\x93!", {q, '!' % 8}},                    // a check mark: three bytes, one '?'
    };
    for (int scale : {1, 3}) {
        for (const Case& c : cases) {
            const Bitmap bitmap = Render(c.text, scale);
            EXPECT_EQ(bitmap.width, (8 * static_cast<int>(c.rows.size()) + 4) * scale) << c.text;
            EXPECT_EQ(bitmap.height, 12 * scale);
            EXPECT_EQ(bitmap.scale, scale);
            EXPECT_EQ(GlyphRows(bitmap, c.rows.size(), scale), c.rows) << c.text << " at " << scale;
        }
    }
}

// The font has ASCII only: an accented Latin letter is drawn as its letter, anything else
// as one '?' a character, whatever its length in bytes.
TEST_F(Overlay, AnAccentedLetterIsItsBaseLetterAndAnyOtherCharacterOneQuestionMark) {
    struct Case {
        const char* text;
        const char* glyphs;
    };
    const Case cases[] = {
        {"caf\xc3\xa9", "cafe"},
        {"\xc3\x89\xc3\xa9\xc3\xa8\xc3\xaa\xc3\xab", "Eeeee"},
        {"\xc3\x80\xc3\x85\xc3\xa7\xc3\xb1\xc3\xbc\xc3\xbf\xc3\x9d", "AAcnuyY"},
        {"\xc3\x98rb\xc3\xa6k", "Orb?k"},                            // Ø as O; æ is no accented letter
        {"Stra\xc3\x9f" "e", "Stra?e"},                               // nor is ß
        {"\xc5\x81\xc3\xb3\x64\xc5\xba", "Lodz"},                     // Łódź
        {"\xc4\x8c\x65sk\xc3\xbd", "Cesky"},                          // Český
        {"\xc5\x92uvre", "?uvre"},                                    // Œ
        {"\xc8\x98\x74i\xc8\x9b", "Stit"},                            // Știț
        {"n\xc7\x9a", "nu"},                                          // pinyin's ǚ
        {"Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t", "Tieng Viet"},           // Vietnamese
        {"e\xcc\x81t\xcc\x81\xcc\x88", "et"},                         // letters and combining accents
        {"\xcc\x81", "?"},                                            // an accent with no letter
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},                           // 日本
        {"\xd0\x96\xce\xa9", "??"},                                   // Cyrillic, Greek
        {"\xf0\x9f\x98\x80 ok", "? ok"},                              // four bytes, one character
        {"\xc2\x85\xc2\xa0", "??"},                                   // a C1 control, a no-break space
        {"\xe2\x80", "??"},                                           // a sequence cut short: bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> glyphs = Glyphs(c.text);
        EXPECT_EQ(std::string(glyphs.begin(), glyphs.end()), c.glyphs) << c.text;
    }
}

// A font in which glyph c's top row is c's bits, so that a bitmap reads back as text.
std::array<std::uint8_t, 1024> CodedFont() {
    std::array<std::uint8_t, 1024> font{};
    for (int c = 0; c < 128; ++c) font[8 * c] = static_cast<std::uint8_t>(c);
    return font;
}

// The bitmap's lines, read back through CodedFont (a cell with nothing lit ends a line).
std::vector<std::string> ReadLines(const Bitmap& bitmap) {
    std::vector<std::string> lines;
    const int scale = bitmap.scale;
    for (int top = 2; (top + 8) * scale <= bitmap.height; top += 10) {
        std::string line;
        for (int left = 2; (left + 8) * scale <= bitmap.width; left += 8) {
            int c = 0;
            for (int x = 0; x < 8; ++x) {
                const std::size_t at = static_cast<std::size_t>(top * scale) * bitmap.width + (left + x) * scale;
                if (bitmap.pixels[at] == 0xFFFFFFFFu) c |= 1 << x;
            }
            if (c == 0) break;
            line += static_cast<char>(c);
        }
        lines.push_back(line);
    }
    return lines;
}

using Lined = std::vector<std::string>;

std::string Text(const std::vector<std::uint8_t>& glyphs) { return std::string(glyphs.begin(), glyphs.end()); }

TEST(OverlayLines, BrokenAtSpacesInsideLongWordsAndEndedWithDotsWhenTheRowsRunOut) {
    struct Case {
        const char* text;
        std::size_t columns, rows;
        Lined lines;
    };
    const Case cases[] = {
        {"short", 10, 5, {"short"}},
        {"exactly 10", 10, 5, {"exactly 10"}},
        {"one two three four", 10, 5, {"one two", "three four"}},
        {"one two  three", 7, 5, {"one two", "three"}},          // the spaces at a break go
        {"one   two", 4, 5, {"one", "two"}},
        {"abcdefghijklmnop", 6, 5, {"abcdef", "ghijkl", "mnop"}},  // a word longer than a line is cut
        {"a bcdefghij k", 4, 5, {"a", "bcde", "fghi", "j k"}},
        {"words: ending ", 6, 5, {"words:", "ending"}},
        {"one two three four five", 8, 2, {"one two", "three..."}},
        {"abcdefghijklmnop", 4, 2, {"abcd", "e..."}},
        {"one two three", 2, 1, {".."}},
        {"", 10, 5, {""}},
        {"abc", 0, 0, {"."}},  // at least one column and one row
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::vector<std::uint8_t> glyphs(text.begin(), text.end());
        Lined lines;
        for (const auto& line : Lines(glyphs, c.columns, c.rows)) lines.push_back(Text(line));
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.columns << " x " << c.rows;
    }
}

// Long messages on as many lines as the output needs, never wider than it; the box for
// every line, two font pixels between lines.
TEST(OverlayLines, ALongMessageIsWrappedToTheOutputsWidthAndCutNowhere) {
    const std::array<std::uint8_t, 1024> font = CodedFont();
    SetFont(font);
    const std::string refusal =
        "bad.rle:3: not a pattern file: a line of RLE, plaintext (!), Life 1.06 or 1.05 (#Life 1.06 or #Life 1.05)";
    struct Case {
        view::Size output;
        Lined lines;
    };
    const Case cases[] = {
        {{960, 720}, {refusal}},  // 105 characters fit at scale 1
        {{640, 480}, {"bad.rle:3: not a pattern file: a line of RLE, plaintext (!), Life 1.06 or 1.05",
                      "(#Life 1.06 or #Life 1.05)"}},
        {{320, 240}, {"bad.rle:3: not a pattern file: a line", "of RLE, plaintext (!), Life 1.06 or",
                      "1.05 (#Life 1.06 or #Life 1.05)"}},
    };
    for (const Case& c : cases) {
        const Bitmap bitmap = RenderFor(refusal, c.output);
        EXPECT_EQ(ReadLines(bitmap), c.lines) << c.output.width;
        const view::Rect where = Placement(bitmap);
        EXPECT_LE(where.x + bitmap.width, c.output.width) << c.output.width;
        const int count = static_cast<int>(c.lines.size());
        EXPECT_EQ(bitmap.height, (10 * count + 2) * bitmap.scale) << c.output.width;
    }
    // A short one keeps its one line at the output's scale, as it always had.
    const Bitmap zoom = RenderFor("zoom 2x", {1280, 1024});
    EXPECT_EQ(zoom.scale, 3);
    EXPECT_EQ(ReadLines(zoom), Lined{"zoom 2x"});
    EXPECT_EQ(Placement(zoom).x, 6);
    // Every length, on outputs of every shape: inside the output, every character there
    // but the spaces at breaks while the rows hold them.
    for (view::Size output : {view::Size{960, 720}, view::Size{320, 240}, view::Size{200, 600}, view::Size{3840, 2160}}) {
        for (std::size_t length = 1; length <= 400; length += 7) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += i % 9 == 8 ? ' ' : static_cast<char>('a' + i % 26);
            const Bitmap bitmap = RenderFor(text, output);
            const view::Rect where = Placement(bitmap);
            ASSERT_LE(where.x + bitmap.width, output.width) << output.width << " x " << output.height << ", " << length;
            ASSERT_LE(where.y + bitmap.height, output.height) << output.width << " x " << output.height << ", " << length;
            std::string joined;
            for (const std::string& line : ReadLines(bitmap)) joined += (joined.empty() ? "" : " ") + line;
            // (A space at the end of the message stays, on its line, when no line breaks there.)
            std::string expected = text;
            while (!expected.empty() && expected.back() == ' ') expected.pop_back();
            while (!joined.empty() && joined.back() == ' ') joined.pop_back();
            ASSERT_EQ(joined, expected) << output.width << " x " << output.height << ", " << length;
        }
    }
    SetFont({});
}

TEST(OverlayLines, TheRoomForColumnsAndRowsAtAScale) {
    struct Case {
        view::Size output;
        int scale;
        std::size_t columns, rows;
    };
    const Case cases[] = {
        {{960, 720}, 1, 119, 71}, {{960, 720}, 2, 59, 35}, {{320, 240}, 1, 39, 23},
        {{20, 20}, 1, 1, 1},      {{0, 0}, 1, 1, 1},       {{100, 100}, 0, 11, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnsFor(c.output, c.scale), c.columns) << c.output.width << " at " << c.scale;
        EXPECT_EQ(RowsFor(c.output, c.scale), c.rows) << c.output.height << " at " << c.scale;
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
