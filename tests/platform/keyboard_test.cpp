// The keyboard: the buffer bounds a user's keystrokes as on the PC, a script's codes
// not; typed text becomes PC keyboard codes through code page 437.
#include "platform/keyboard.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <string>
#include <vector>

namespace platform::keyboard {
namespace {

// The keyboard buffer: a user's keystrokes are bounded as on the PC, a script's codes not.

using Codes = std::vector<std::uint8_t>;

// Reads through Pop until Empty, so it returns the codes in the order they come out and leaves the
// buffer with no codes. The tests compare whole sequences this way, which catches a code left
// behind as well as one lost.
Codes Drain() {
    Codes codes;
    while (!Empty()) codes.push_back(Pop());
    return codes;
}

struct FullCase {
    const char* name;
    // One or two codes: a key without a character sends 0 and then a second code, as in {0, 72},
    // yet takes one place.
    Codes keystroke;     // typed kMaxKeystrokes times, then once more after `codesRead` reads
    // Counts codes, not keystrokes. It must not exceed the number of codes typed, as the test
    // takes the front of its own list for each read.
    int codesRead;
    bool lastAccepted;
};

const FullCase kFullCases[] = {
    {"a character key", {97}, 0, false},
    {"a key without a character takes one place", {0, 72}, 0, false},
    {"reading a code frees its keystroke's place", {97}, 1, true},
    {"reading the 0 of a two-code keystroke frees its place", {0, 72}, 1, true},
    {"reading both codes frees one place", {0, 72}, 2, true},
};

class KeyBufferFull : public testing::TestWithParam<FullCase> {
protected:
    // The buffer is shared by the whole process, so each case clears it before and after itself.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
};

TEST_P(KeyBufferFull, HoldsFifteenKeystrokesAndDropsTheNextWhole) {
    const FullCase& c = GetParam();
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) ASSERT_TRUE(PushKeystroke(c.keystroke)) << n;
    Codes expected;
    // What the buffer should hold, code by code. For {0, 72} that is two codes per keystroke,
    // although the limit counts keystrokes.
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) expected.insert(expected.end(), c.keystroke.begin(), c.keystroke.end());
    for (int n = 0; n < c.codesRead; ++n) {
        ASSERT_EQ(Pop(), expected.front());
        expected.erase(expected.begin());
    }
    EXPECT_EQ(PushKeystroke(c.keystroke), c.lastAccepted);
    // With {0, 72} and one read, the list now starts with the 72 left over from the first
    // keystroke and ends with a new 0, 72. A refused keystroke adds nothing, not even its 0.
    if (c.lastAccepted) expected.insert(expected.end(), c.keystroke.begin(), c.keystroke.end());
    EXPECT_EQ(Drain(), expected) << "in order, and nothing of a dropped keystroke";
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyBufferFull, testing::ValuesIn(kFullCases),
                         [](const testing::TestParamInfo<FullCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces and apostrophes are replaced. The cast is needed
                             // because isalnum is undefined for negative values. Names must still
                             // differ after the replacement.
                             for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(KeyBuffer, ScriptCodesAreAllKeptAndClearEmptiesTheBuffer) {
    Clear();
    Codes typed;
    for (int n = 0; n < 40; ++n) {
        // Push takes single codes without the keystroke limit; the 0 pushed first counts as an
        // ordinary code.
        Push(static_cast<std::uint8_t>(n));
        typed.push_back(static_cast<std::uint8_t>(n));
    }
    EXPECT_EQ(Drain(), typed);

    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) ASSERT_TRUE(PushKeystroke(Codes{0, 80}));
    // Clear has to give back the places as well as drop the codes. If it left the keystroke count
    // standing, the pushes below would be refused.
    Clear();
    EXPECT_TRUE(Empty());
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) EXPECT_TRUE(PushKeystroke(Codes{27})) << "cleared places are free";
    EXPECT_FALSE(PushKeystroke(Codes{27}));
    Clear();
}

}  // namespace

namespace {

// Typed text into PC keyboard codes, through code page 437.

using Codes = std::vector<std::uint8_t>;

struct TextCase {
    const char* name;
    std::string utf8;
    Codes expected;
};

// Bytes that form no valid character give no code, but the text after them is kept: a stray 0x80
// before "b" leaves {98}. Some literals are split because a hex escape takes in every hex digit
// that follows, so "\x80b" would be read as one escape.
const TextCase kTextCases[] = {
    {"lower case", "a", {97}},
    {"Shift or Caps Lock", "A", {65}},
    {"digit", "7", {55}},
    {"space and tilde", " ~", {32, 126}},
    {"e acute", "\xC3\xA9", {130}},
    {"u umlaut", "\xC3\xBC", {129}},
    {"sharp s", "\xC3\x9F", {225}},
    {"pound", "\xC2\xA3", {156}},
    {"degree", "\xC2\xB0", {248}},
    {"micro", "\xC2\xB5", {230}},
    {"Greek mu, drawn the same", "\xCE\xBC", {230}},
    {"section, a low glyph", "\xC2\xA7", {21}},
    {"full block", "\xE2\x96\x88", {219}},
    {"euro: not in the code page", "\xE2\x82\xAC", {}},
    {"emoji: not in the code page", "\xF0\x9F\x98\x80", {}},
    {"several, the missing one dropped", "a\xC3\xA9\xE2\x82\xAC" "Z", {97, 130, 90}},
    {"control characters are not text", "\t\r\x1B\x7F", {}},
    {"stray continuation byte", "\x80" "b", {98}},
    {"truncated sequence", "\xC3", {}},
    {"overlong slash", "\xC0\xAF", {}},
    {"surrogate", "\xED\xA0\x80", {}},
    {"invalid lead byte", "\xFF" "c", {99}},
};

TEST(CodesForText, Table) {
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(CodesForText(c.utf8), c.expected) << c.name;
    }
}

// The C library's own code page 437 is an independent account of the upper half.
TEST(Cp437Code, AgreesWithTheSystemsCodePageForTheUpperHalf) {
    // UTF-32LE writes four bytes and no byte order mark, so the result can be read straight from a
    // char32_t on a little-endian machine.
    iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter in this C library";
    for (int code = 0x80; code <= 0xFF; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        // iconv advances both pointers and lowers both counts, so they are set afresh for each
        // code.
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
        std::optional<std::uint8_t> back = Cp437Code(out);
        // Stops here if there is no code, since the next line dereferences the result.
        ASSERT_TRUE(back.has_value()) << "code " << code;
        EXPECT_EQ(*back, code) << "U+" << std::hex << static_cast<unsigned>(out);
    }
    iconv_close(converter);
}

TEST(Cp437Code, LowGlyphsAndAbsentCharacters) {
    EXPECT_EQ(Cp437Code(0x263A), std::optional<std::uint8_t>(1));   // white smiling face
    EXPECT_EQ(Cp437Code(0x25BC), std::optional<std::uint8_t>(31));  // down triangle
    EXPECT_EQ(Cp437Code(0x2302), std::optional<std::uint8_t>(127)); // house
    EXPECT_EQ(Cp437Code(0x00B6), std::optional<std::uint8_t>(20));  // pilcrow
    // The absence of a code is an empty optional, not code 0.
    EXPECT_EQ(Cp437Code(0), std::nullopt);
    EXPECT_EQ(Cp437Code(0x20AC), std::nullopt);  // euro
    EXPECT_EQ(Cp437Code(0x0153), std::nullopt);  // oe ligature
}

}  // namespace
}  // namespace platform::keyboard
