// The script parser: what it accepts, and the message for each kind of bad line; and
// reading a script file: the size limit, at and just past it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/machine.hpp"
#include "platform/script/parser.hpp"

namespace platform::script::parser {
namespace {

using namespace std::string_view_literals;

// Parses script text and checks either the directives read back from it or the exact error
// message. ParseScript yields an error or a Script whose directives are packed into code;
// Directives() unpacks them by letting NextDirective move a Cursor forward until AtEnd, which is
// why its loop has no step of its own. Bad scripts are tables of text and message fed to one
// parameterised test, ScriptParserError, grouped by kind of fault. The last tests go through
// machine::LoadScriptFile with real paths, for the size limit and for a file that is missing.
std::vector<Directive> Directives(const Script& script) {
    std::vector<Directive> directives;
    for (Cursor cursor; !AtEnd(script, cursor);) directives.push_back(NextDirective(script, cursor));
    return directives;
}

// Twelve lines give eight directives: the comment and the blank line yield nothing, while nomouse
// and nomemory become settings of the Script instead of entries in its code. The last line has no
// line end and still counts.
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
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const Script& script = parsed.script;
    EXPECT_EQ(script.name, "s.txt");
    EXPECT_TRUE(script.noMouse);
    // The script numbers grid requests from 1 and the array from 0, so "nomemory 2" sets element 1
    // and leaves element 0 alone.
    EXPECT_FALSE(script.failingGridRequests[0]);
    EXPECT_TRUE(script.failingGridRequests[1]);

    const std::vector<Directive> d = Directives(script);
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
    EXPECT_EQ(std::vector<std::uint8_t>(d[1].keys.begin(), d[1].keys.end()), (std::vector<std::uint8_t>{0, 72, 255}));
    // The number in the text is 2 to the power 63 minus 1, the largest count accepted; one more is
    // refused in the AllKinds table.
    EXPECT_EQ(d[2].polls, kMaxPolls);
    EXPECT_EQ(d[3].file, "a.raw");
    EXPECT_EQ(d[4].file, "dir/c.bin");
    // A # ends a word even with no space in front of it, so the file name stops at "p.png".
    EXPECT_EQ(d[5].file, "p.png");
    // Leading zeros are allowed and do not mean octal.
    EXPECT_EQ(d[6].polls, 7);
    EXPECT_EQ(d[7].mouse.x, 0);
}

TEST(ScriptParser, ReadsThePlayersRequestsAndStatus) {
    ParseResult parsed = ParseScript(
        "step\n"
        "reset   # back to the start\n"
        "random 0\n"
        "random 18446744073709551615\n"
        "random 007\n"
        "status s.txt\r\n"
        "\tstep\t\n",
        "s.txt");
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const std::vector<Directive> d = Directives(parsed.script);
    ASSERT_EQ(d.size(), 7u);
    const DirectiveKind kinds[] = {DirectiveKind::Step,   DirectiveKind::Reset,  DirectiveKind::Random,
                                   DirectiveKind::Random, DirectiveKind::Random, DirectiveKind::Status,
                                   DirectiveKind::Step};
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].kind, kinds[i]) << "directive " << i;
        // Each line of this script holds a directive, so the line number is just the index plus
        // one.
        EXPECT_EQ(d[i].line, static_cast<int>(i) + 1) << "directive " << i;
    }
    EXPECT_EQ(d[2].seed, 0u);
    EXPECT_EQ(d[3].seed, kMaxSeed);
    // Compared with the written number as well as with kMaxSeed, so a change to the constant
    // cannot slip through. It is the largest 64-bit unsigned value, so seeds cover the full range.
    EXPECT_EQ(d[3].seed, 18'446'744'073'709'551'615u);
    EXPECT_EQ(d[4].seed, 7u);
    EXPECT_EQ(d[5].file, "s.txt");
}

TEST(ScriptParser, EmptyScriptHasNoDirectives) {
    ParseResult parsed = ParseScript("\n  \t\n# only a comment\n", "e.txt");
    ASSERT_FALSE(parsed.error);
    // Blank and comment lines leave no trace in the packed code, not even for the line numbers
    // they use up.
    EXPECT_TRUE(parsed.script.code.empty());
    EXPECT_FALSE(parsed.script.noMouse);
}

// A script may be 64 MiB; what the parser keeps of it is never larger than its text,
// whatever the mix of directives and however far apart they stand.
struct Repeated {
    // Without its line end, which the test adds; the same text is also parsed alone as the
    // reference.
    std::string line;
    int times;
    int blankLinesBetween;
};

class ScriptParserSize : public testing::TestWithParam<Repeated> {};

TEST_P(ScriptParserSize, KeepsNoMoreBytesThanTheTextAndReadsBackEveryDirective) {
    const Repeated& r = GetParam();
    std::string text;
    for (int i = 0; i < r.times; ++i) text += std::string(static_cast<std::size_t>(r.blankLinesBetween), '\n') + r.line + "\n";
    ParseResult parsed = ParseScript(text, "s.txt");
    ASSERT_FALSE(parsed.error) << *parsed.error;
    // The budget is tightest for short lines: "step" with its line end allows five bytes per
    // directive, for the kind, its values and whatever is needed to recover its line number.
    EXPECT_LE(parsed.script.code.size(), text.size());
    std::vector<Directive> d = Directives(parsed.script);
    ASSERT_EQ(d.size(), static_cast<std::size_t>(r.times));
    EXPECT_EQ(d.back().line, r.times * (r.blankLinesBetween + 1));
    // The line parsed alone tells what the last copy must read back as. The line number is left
    // out of this comparison because here it is 1; it was checked above by calculation.
    ParseResult alone = ParseScript(r.line, "s.txt");
    Directive one = Directives(alone.script).at(0);
    EXPECT_EQ(d.back().kind, one.kind);
    EXPECT_EQ(d.back().polls, one.polls);
    EXPECT_EQ(d.back().mouse.x, one.mouse.x);
    EXPECT_EQ(d.back().mouse.y, one.mouse.y);
    EXPECT_EQ(d.back().mouse.buttons, one.mouse.buttons);
    // The form of std::equal with four iterators also compares the lengths, so a key list cut
    // short does not pass as a prefix. Fields that a directive does not use are compared too, so
    // they must read back the same each time.
    EXPECT_TRUE(std::equal(d.back().keys.begin(), d.back().keys.end(), one.keys.begin(), one.keys.end()));
    EXPECT_EQ(d.back().file, one.file);
    EXPECT_EQ(d.back().seed, one.seed);
}

// The mix covers the shortest lines, the largest numbers, a long file name, a long key list and
// wide gaps. With 20,000 blank lines between dumps, the distance from one directive to the next is
// itself a large number that has to be kept.
INSTANTIATE_TEST_SUITE_P(
    Directives, ScriptParserSize,
    testing::Values(Repeated{"key 1", 100000, 0}, Repeated{"key 1", 2000, 200}, Repeated{"poll 1", 100000, 0},
                    Repeated{"poll 9223372036854775807", 1000, 0}, Repeated{"mouse 639 199 7", 1000, 3},
                    Repeated{"png a", 100000, 0}, Repeated{"dump " + std::string(300, 'f'), 100, 20000},
                    Repeated{"key 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 255", 1000, 0}, Repeated{"step", 100000, 0},
                    Repeated{"reset", 1000, 7}, Repeated{"random 18446744073709551615", 1000, 0},
                    Repeated{"random 0", 100000, 0}, Repeated{"status s", 100000, 0}));

// The text is a string_view so that it can contain a NUL: the case with "a\0b" uses the sv suffix
// to keep its full length of three, where a plain literal would stop after the "a".
struct BadScript {
    std::string_view text;
    const char* message;
};

class ScriptParserError : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptParserError, NamesFileLineAndFault) {
    ParseResult parsed = ParseScript(GetParam().text, "s.txt");
    ASSERT_TRUE(parsed.error) << "accepted: " << GetParam().text;
    // The whole message is compared, so a change of wording, line number or escaping in the parser
    // has to be matched in these tables.
    EXPECT_EQ(*parsed.error, GetParam().message);
}

// A carriage return is dropped only right before a line's end; anywhere else it is part
// of a word, so it cannot hide the rest of a line or join a number.
INSTANTIATE_TEST_SUITE_P(
    CarriageReturns, ScriptParserError,
    testing::Values(BadScript{"poll 1\r# comment\n", "s.txt:1: \"1\\r\" is not a decimal integer"},
                    BadScript{"poll 1\r\r\n", "s.txt:1: \"1\\r\" is not a decimal integer"},
                    BadScript{"poll 1\r \n", "s.txt:1: \"1\\r\" is not a decimal integer"},
                    BadScript{"poll\r 1\r\n", "s.txt:1: unknown directive \"poll\\r\""},
                    BadScript{"poll 1\n\r\n\rkey 1", "s.txt:3: unknown directive \"\\rkey\""}));

// Bytes from the script reach the terminal only as text: control bytes, DEL, C1 controls
// and bytes that are not UTF-8 are escaped; valid UTF-8 is shown as it is.
INSTANTIATE_TEST_SUITE_P(
    EscapedBytes, ScriptParserError,
    testing::Values(
        BadScript{"poll 1\nfoo\x1b[2J\n", "s.txt:2: unknown directive \"foo\\x1b[2J\""},
        BadScript{"poll \xff", "s.txt:1: \"\\xff\" is not a decimal integer"},
        BadScript{"\x7f", "s.txt:1: unknown directive \"\\x7f\""},
        BadScript{"a\0b"sv, "s.txt:1: unknown directive \"a\\x00b\""},
        BadScript{"\x01\x08\x0b\x0c\x1f", "s.txt:1: unknown directive \"\\x01\\x08\\x0b\\x0c\\x1f\""},
        BadScript{"x\xc2\x9b" "2J", "s.txt:1: unknown directive \"x\\u009b2J\""},
        BadScript{"\xc2\x80\xc2\x9f\xc2\xa0", "s.txt:1: unknown directive \"\\u0080\\u009f\xc2\xa0\""},
        BadScript{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", "s.txt:1: unknown directive \"caf\xc3\xa9\""},
        BadScript{"key \xe2\x82\xac", "s.txt:1: \"\xe2\x82\xac\" is not a decimal integer"},
        BadScript{"key \xf0\x9d\x84\x9e", "s.txt:1: \"\xf0\x9d\x84\x9e\" is not a decimal integer"},
        BadScript{"\xc0\xaf", "s.txt:1: unknown directive \"\\xc0\\xaf\""},
        BadScript{"\xe0\x80\xaf", "s.txt:1: unknown directive \"\\xe0\\x80\\xaf\""},
        BadScript{"\xf0\x80\x80\xaf", "s.txt:1: unknown directive \"\\xf0\\x80\\x80\\xaf\""},
        BadScript{"\xed\xa0\x80", "s.txt:1: unknown directive \"\\xed\\xa0\\x80\""},
        BadScript{"\xf4\x90\x80\x80", "s.txt:1: unknown directive \"\\xf4\\x90\\x80\\x80\""},
        BadScript{"\xf8\x88\x80\x80\x80", "s.txt:1: unknown directive \"\\xf8\\x88\\x80\\x80\\x80\""},
        BadScript{"\x80" "a", "s.txt:1: unknown directive \"\\x80a\""},
        BadScript{"\xe2\x82 1", "s.txt:1: unknown directive \"\\xe2\\x82\""},
        BadScript{"\xe2\x82" "a", "s.txt:1: unknown directive \"\\xe2\\x82a\""},
        BadScript{"\xf4\x8f\xbf\xbf", "s.txt:1: unknown directive \"\xf4\x8f\xbf\xbf\""}));

// A byte-order mark is named as what it is, not shown as part of the first word.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, ScriptParserError,
    testing::Values(
        BadScript{"\xef\xbb\xbfpoll 1\n",
                  "s.txt:1: the script begins with a UTF-8 byte-order mark (EF BB BF); save it without one"},
        BadScript{"\xef\xbb\xbf\npoll 1\n",
                  "s.txt:1: the script begins with a UTF-8 byte-order mark (EF BB BF); save it without one"},
        BadScript{"\xef\xbb\xbf",
                  "s.txt:1: the script begins with a UTF-8 byte-order mark (EF BB BF); save it without one"}));

// The end of the text counts as a line end, so the final carriage return is dropped although no
// newline follows. Otherwise the word would be "2\r", which is not a number.
TEST(ScriptParser, DropsACarriageReturnAtTheEndOfTheLastLine) {
    ParseResult parsed = ParseScript("poll 1\r\npoll 2\r", "s.txt");
    ASSERT_FALSE(parsed.error) << *parsed.error;
}

TEST(ScriptParser, MessagesEscapeTheScriptNameAndCutLongWords) {
    ParseResult parsed = ParseScript("poll 1\nnope\n", "a\x1b]0;x\x07\xff.txt");
    ASSERT_TRUE(parsed.error);
    // The script name follows the same escaping as words from the script: control bytes and the
    // invalid 0xff are written out, and the printable "]0;x" between them stays.
    EXPECT_EQ(*parsed.error, "a\\x1b]0;x\\x07\\xff.txt:2: unknown directive \"nope\"");

    // A word can be as long as the script; the message shows its first 64 characters.
    std::string shown = "\xc3\xa9" + std::string(63, 'x');
    // The first character takes two bytes, so the 64 characters shown are 65 bytes long: the limit
    // counts characters, and a cut by bytes would lose the last x. The dots stand outside the
    // quotes, which keeps them apart from the word itself.
    parsed = ParseScript("poll " + shown + std::string(100000, 'y'), "s.txt");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, "s.txt:1: \"" + shown + "\"... is not a decimal integer");

    // Exactly 64 characters, so there are no dots. Each one becomes four when escaped, 256 in all,
    // which shows that the limit applies before escaping.
    parsed = ParseScript(std::string(64, '\x1b'), "s.txt");
    ASSERT_TRUE(parsed.error);
    std::string escaped;
    for (int i = 0; i < 64; ++i) escaped += "\\x1b";
    EXPECT_EQ(*parsed.error, "s.txt:1: unknown directive \"" + escaped + "\"") << "64 characters are shown whole";
}

// Numbers are tried just outside their range, such as 640 for mouse X and 256 for a key. A value
// too big for 64 bits is reported as out of range and must not wrap around; "-1" is an integer out
// of range, while "+1", "-" and "0x10" are not integers at all. The hint about lower case appears
// only if the word would be a directive in lower case, so "foo" gets none.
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
        BadScript{"poll 1\nnomemory 1", "s.txt:2: nomemory is allowed only before the first poll"},
        BadScript{"step 1", "s.txt:1: step takes no words after it, got 1"},
        BadScript{"reset frame now", "s.txt:1: reset takes no words after it, got 2"},
        BadScript{"random", "s.txt:1: random needs 1 number, got 0"},
        BadScript{"random 1 2", "s.txt:1: random needs 1 number, got 2"},
        BadScript{"random 18446744073709551616",
                  "s.txt:1: \"18446744073709551616\" is out of range 0-18446744073709551615 for random seed"},
        BadScript{"random -1", "s.txt:1: \"-1\" is out of range 0-18446744073709551615 for random seed"},
        BadScript{"random 0x5", "s.txt:1: \"0x5\" is not a decimal integer"},
        BadScript{"random +5", "s.txt:1: \"+5\" is not a decimal integer"},
        BadScript{"status", "s.txt:1: status needs 1 file name, got 0"},
        BadScript{"status a b", "s.txt:1: status needs 1 file name, got 2"},
        BadScript{"Step", "s.txt:1: unknown directive \"Step\" (directives are lower case)"},
        BadScript{"RANDOM 5", "s.txt:1: unknown directive \"RANDOM\" (directives are lower case)"}));

}  // namespace

// Reading a script file: the size limit, at and just past it.
namespace {

namespace fs = std::filesystem;

// Has to agree with the loader's own limit, which the refusal message below spells out in figures.
constexpr off_t kLimit = 64 << 20;  // 67,108,864 bytes

// A file of `size` zero bytes that takes no disk space.
fs::path SparseFile(const std::string& name, off_t size) {
    fs::path path = fs::path(testing::TempDir()) / name;
    // Truncating first matters: growing an empty file leaves a hole that reads as zeros, while old
    // content from an earlier run would stay in place.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a path.
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
    return path;
}

TEST(ScriptFile, AScriptOfExactlyTheLimitIsReadAndParsed) {
    fs::path path = SparseFile("script_file_at_limit.txt", kLimit);
    // An error is expected here too, but one from the parser, with a line number; a refusal for
    // size has none. That difference is what shows the file was let through.
    std::optional<std::string> error = machine::LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    // The zero bytes make one line that is not a directive: the whole file was read, and
    // the message shows only the start of it.
    std::string expected = path.string() + ":1: unknown directive \"";
    // Each zero byte is shown as \x00, and after 64 of them the closing quote is followed by dots
    // because the word goes on.
    for (int i = 0; i < 64; ++i) expected += "\\x00";
    EXPECT_EQ(*error, expected + "\"...");
    fs::remove(path);
}

TEST(ScriptFile, AScriptOneByteOverTheLimitIsRefusedWithoutALineNumber) {
    // A single byte more than the previous test's file, so the two together fix the limit exactly
    // and show that it is inclusive.
    fs::path path = SparseFile("script_file_over_limit.txt", kLimit + 1);
    std::optional<std::string> error = machine::LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, path.string() + ": the script is larger than 64 MiB (67,108,864 bytes)");
    fs::remove(path);
}

TEST(ScriptFile, ReadErrorsEscapeTheFileName) {
    // This file is never created, so opening it fails. The name holds an escape sequence and a
    // byte that is not UTF-8, and both must be written out in the message.
    fs::path path = fs::path(testing::TempDir()) / "no\x1b[2Jsuch\xff.txt";
    std::optional<std::string> error = machine::LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    // The temporary directory may or may not end in a slash. Joining paths adds one only where it
    // is missing, so the expected text is built the same way.
    std::string shown = testing::TempDir();
    if (!shown.empty() && shown.back() != '/') shown += '/';
    EXPECT_EQ(*error, shown + "no\\x1b[2Jsuch\\xff.txt: cannot read the script: No such file or directory");
}

}  // namespace
}  // namespace platform::script::parser
