// Typed text into PC keyboard codes, through code page 437.
#include "platform/code_page.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Codes = std::vector<std::uint8_t>;

struct TextCase {
    const char* name;
    std::string utf8;
    // Empty when nothing in the text has a code. Such characters are dropped without a substitute,
    // and the rest keep their order.
    Codes expected;
};

// Some literals are split in two because a hex escape takes in all the hex digits that follow:
// "\x80b" would be one escape, while "\x80" "b" is the stray byte and then a letter.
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
    // iconv_open takes the target first and the source second. Naming the byte order keeps a byte
    // order mark out of the output, so one character fills exactly the four bytes of out on a
    // little-endian machine.
    iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter in this C library";
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0x80; code <= 0xFF; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(&out);
        // iconv moves the pointers and lowers the counts as it converts, so all four are set up
        // again for each code.
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
        // The system turns the code into a character and Cp437Code turns it back, so a wrong entry
        // shows up as a different code.
        std::optional<std::uint8_t> back = Cp437Code(out);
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
    // Zero has no code: the answer is an empty optional, which differs from an optional holding
    // code 0.
    EXPECT_EQ(Cp437Code(0), std::nullopt);
    EXPECT_EQ(Cp437Code(0x20AC), std::nullopt);  // euro
    EXPECT_EQ(Cp437Code(0x0153), std::nullopt);  // oe ligature
}

}  // namespace
}  // namespace platform
