// The script parser: what it accepts, and the message for each kind of bad line.
#include <gtest/gtest.h>

#include "platform/script/script_parser.hpp"

namespace platform::script {
namespace {

// Feeds script text to ParseScript and checks both results it can give: a filled Script, or an
// error message. For good input, the setup words nomouse and nomemory end up as flags of the
// Script, while the other words become directives in source order, each with its line number. Bad
// input goes through a parameterized suite whose rows pair one text with the exact message it must
// produce.
TEST(ScriptParser, ReadsEveryDirectiveWithCommentsBlanksTabsAndDosLineEnds) {
    ParseResult parsed = ParseScript(
        "# a comment line\n"
        "\n"
        "nomouse\n"
        "nomemory 2   # trailing comment\n"
        "\tmouse  639\t199 7\n"
        "key 0 72 255\r\n"
        "poll 9223372036854775807\n"
        "dump a.raw\n"
        "cells dir/c.bin\n"
        "png\tp.png# no space before the comment\n"
        "poll 007\n"
        "mouse 0 0 0",
        "s.txt");
    // The error tests as false when there is none and otherwise holds the message, so a refused
    // script stops here with its reason before any field is read.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const Script& script = parsed.script;
    EXPECT_EQ(script.name, "s.txt");
    EXPECT_TRUE(script.noMouse);
    // Requests count from 1 in the script and from 0 in the array: "nomemory 2" sets index 1 and
    // must leave index 0 clear.
    EXPECT_FALSE(script.failingGridRequests[0]);
    EXPECT_TRUE(script.failingGridRequests[1]);

    const std::vector<Directive>& d = script.directives;
    // Of the 12 lines, one is a comment, one is blank and two are setup words, which leaves 8
    // directives. This has to be an ASSERT, because the loop and the checks below index by
    // position and would run out of bounds on another count.
    ASSERT_EQ(d.size(), 8u);
    const DirectiveKind kinds[] = {DirectiveKind::Mouse, DirectiveKind::Key,   DirectiveKind::Poll,
                                   DirectiveKind::Dump,  DirectiveKind::Cells, DirectiveKind::Png,
                                   DirectiveKind::Poll,  DirectiveKind::Mouse};
    const int lines[] = {5, 6, 7, 8, 9, 10, 11, 12};
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].kind, kinds[i]) << "directive " << i;
        EXPECT_EQ(d[i].line, lines[i]) << "directive " << i;
    }
    EXPECT_EQ(d[0].mouse.x, 639);
    EXPECT_EQ(d[0].mouse.y, 199);
    EXPECT_EQ(d[0].mouse.buttons, 7);
    // This line ends in \r\n, so a carriage return left on the last word would spoil the 255.
    EXPECT_EQ(d[1].keys, (std::vector<std::uint8_t>{0, 72, 255}));
    // The count in the text is 2^63 - 1, the largest signed 64-bit value. It must still be
    // accepted; one more is a range error in the table of bad scripts.
    EXPECT_EQ(d[2].polls, kMaxPolls);
    EXPECT_EQ(d[3].file, "a.raw");
    EXPECT_EQ(d[4].file, "dir/c.bin");
    // The # ends the word it touches, so "p.png#" gives p.png.
    EXPECT_EQ(d[5].file, "p.png");
    EXPECT_EQ(d[6].polls, 7);
    // The last line has no newline after it and must still give a directive.
    EXPECT_EQ(d[7].mouse.x, 0);
}

// Blank, whitespace-only and comment-only lines are no error, so a script with nothing to do
// parses to an empty list instead of a message.
TEST(ScriptParser, EmptyScriptHasNoDirectives) {
    ParseResult parsed = ParseScript("\n  \t\n# only a comment\n", "e.txt");
    ASSERT_FALSE(parsed.error);
    EXPECT_TRUE(parsed.script.directives.empty());
    EXPECT_FALSE(parsed.script.noMouse);
}

// The message is the whole expected text, with file name and line number. Both pointers refer to
// string literals, so they stay valid in the copies the test framework keeps.
struct BadScript {
    const char* text;
    const char* message;
};

class ScriptParserError : public testing::TestWithParam<BadScript> {};

// Parses each row under the name s.txt, which is why the messages in the table start with it. The
// comparison is exact, so a change to a wording or a range in the parser needs the same change in
// the table.
TEST_P(ScriptParserError, NamesFileLineAndFault) {
    ParseResult parsed = ParseScript(GetParam().text, "s.txt");
    ASSERT_TRUE(parsed.error) << "accepted: " << GetParam().text;
    EXPECT_EQ(*parsed.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, ScriptParserError,
    testing::Values(
        BadScript{"poll 1\nfoo\n", "s.txt:2: unknown directive \"foo\""},
        BadScript{"Poll 1", "s.txt:1: unknown directive \"Poll\" (directives are lower case)"},
        BadScript{"poll 1\r\nbad\r\n", "s.txt:2: unknown directive \"bad\""},
        BadScript{"poll", "s.txt:1: poll needs 1 number, got 0"},
        BadScript{"poll 1 2", "s.txt:1: poll needs 1 number, got 2"},
        BadScript{"poll 0", "s.txt:1: \"0\" is out of range 1-9223372036854775807 for poll count"},
        BadScript{"poll 9223372036854775808",
                  "s.txt:1: \"9223372036854775808\" is out of range 1-9223372036854775807 for poll count"},
        BadScript{"poll 1x", "s.txt:1: \"1x\" is not a decimal integer"},
        BadScript{"poll +1", "s.txt:1: \"+1\" is not a decimal integer"},
        BadScript{"poll -", "s.txt:1: \"-\" is not a decimal integer"},
        BadScript{"poll 1.5", "s.txt:1: \"1.5\" is not a decimal integer"},
        BadScript{"mouse 640 0 0", "s.txt:1: \"640\" is out of range 0-639 for mouse X"},
        BadScript{"mouse -1 0 0", "s.txt:1: \"-1\" is out of range 0-639 for mouse X"},
        BadScript{"mouse 0 200 0", "s.txt:1: \"200\" is out of range 0-199 for mouse Y"},
        BadScript{"mouse 0 0 8", "s.txt:1: \"8\" is out of range 0-7 for mouse buttons"},
        BadScript{"mouse 1 2", "s.txt:1: mouse needs 3 numbers, got 2"},
        BadScript{"mouse 1 2 3 4", "s.txt:1: mouse needs 3 numbers, got 4"},
        BadScript{"key", "s.txt:1: key needs at least 1 number, got 0"},
        BadScript{"key 1 256", "s.txt:1: \"256\" is out of range 0-255 for key code"},
        BadScript{"key 0x10", "s.txt:1: \"0x10\" is not a decimal integer"},
        BadScript{"dump", "s.txt:1: dump needs 1 file name, got 0"},
        BadScript{"cells", "s.txt:1: cells needs 1 file name, got 0"},
        BadScript{"png a b", "s.txt:1: png needs 1 file name, got 2"},
        BadScript{"nomemory", "s.txt:1: nomemory needs 1 number, got 0"},
        BadScript{"nomemory 3", "s.txt:1: \"3\" is out of range 1-2 for nomemory request"},
        BadScript{"nomouse 1", "s.txt:1: nomouse takes no words after it, got 1"},
        BadScript{"mouse 1 1 1\npoll 2\n\n# later\nnomouse",
                  "s.txt:5: nomouse is allowed only before the first poll"},
        BadScript{"poll 1\nnomemory 1", "s.txt:2: nomemory is allowed only before the first poll"}));

}  // namespace
}  // namespace platform::script
