// life-script end to end: exit statuses, messages, and what a dump at the first poll shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.hpp"

namespace {

using harness::Pixel;
using harness::Result;

// Runs the life-script executable and checks what a caller sees: exit status, standard output,
// standard error and dumped files. RunScript supplies a script's text, while RunLifeScript also
// sets the command-line arguments. The statuses checked are 0 for a normal end, 2 for bad input or
// an unwritable file, 3 for a script that runs out and 203 for a failed grid allocation. Groups of
// similar cases are parameterised suites fed from tables, and Lines counts newlines to hold an
// error to one line.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A script that must be refused, and the full error line expected for it, without its newline.
struct BadScript {
    const char* text;
    const char* message;
};

class ScriptContractParseError : public testing::TestWithParam<BadScript> {};

// The faulty line comes after valid ones, so this proves the whole script is checked before its
// first directive takes effect.
TEST_P(ScriptContractParseError, EndsWithStatus2NamingFileAndLineBeforeAnythingRuns) {
    // Each script would show the program running (a dump, the no-mouse line) were it started.
    Result run = harness::RunScript(GetParam().text);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    // Compared whole, so a second message or extra text would fail too.
    EXPECT_EQ(run.err, std::string(GetParam().message) + "\n");
    EXPECT_EQ(run.out, "");
    // Scripts that open with a dump would have left this file behind; those that open with nomouse
    // would have printed to standard output.
    EXPECT_FALSE(run.HasFile("early.raw"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptContractParseError,
    testing::Values(BadScript{"dump early.raw\npoll 1\n# fine so far\nfoo 1\n", "script.txt:4: unknown directive \"foo\""},
                    BadScript{"nomouse\npoll 1\nnomouse\n", "script.txt:3: nomouse is allowed only before the first poll"},
                    BadScript{"dump early.raw\nmouse 640 0 0\n", "script.txt:2: \"640\" is out of range 0-639 for mouse X"},
                    BadScript{"nomouse\npoll 1x\n", "script.txt:2: \"1x\" is not a decimal integer"}));

// An argument list and a piece of the error it must cause. A fragment is enough because the rest
// of the message is not fixed here.
struct Command {
    std::vector<std::string> args;
    const char* errorFragment;
};

class ScriptContractCommandLine : public testing::TestWithParam<Command> {};

TEST_P(ScriptContractCommandLine, BadArgumentsOrUnreadableScriptEndWithStatus2) {
    // The script is valid, so if it were run by mistake it would print the no-mouse line and end
    // with 0 instead of 2.
    Result run = harness::RunLifeScript("nomouse\n", GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_NE(run.err.find(GetParam().errorFragment), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// Covers no argument, one too many, a missing file, and a directory, which exists but cannot be
// read as a script.
INSTANTIATE_TEST_SUITE_P(Arguments, ScriptContractCommandLine,
                         testing::Values(Command{{}, "usage: life-script SCRIPT"},
                                         Command{{"script.txt", "script.txt"}, "usage: life-script SCRIPT"},
                                         Command{{"missing.txt"}, "missing.txt: cannot read the script: No such file"},
                                         Command{{"."}, ".: cannot read the script"}));

TEST(ScriptContract, HelpPrintsUsageAndSucceeds) {
    for (const char* option : {"--help", "-h"}) {
        Result run = harness::RunLifeScript("", {option});
        EXPECT_EQ(run.exitCode, 0) << option << ": " << run.Summary();
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with the usage line; more text may follow.
        EXPECT_EQ(run.out.rfind("usage: life-script SCRIPT\n", 0), 0u) << option << ": " << run.out;
    }
}

TEST(ScriptContract, VersionPrintsTheProjectVersionAndSucceeds) {
    Result run = harness::RunLifeScript("", {"--version"});
    EXPECT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.out, std::string("life-script ") + LIFE_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST(ScriptContract, NoMouseDriverPrintsTheLineAndEndsWithStatus0) {
    // The program must leave without using up its polls, since running out of them would give
    // status 3.
    Result run = harness::RunScript("nomouse\npoll 5\n");
    EXPECT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.out, "souris non installée\n");
    EXPECT_EQ(run.err, "");
}

// The parameter says which memory request fails, counted from 1.
class ScriptContractNoMemory : public testing::TestWithParam<int> {};

TEST_P(ScriptContractNoMemory, EitherGridFailingEndsWithStatus203AndOneLine) {
    // With 1,000 polls to spare, a failure that went unnoticed would let the title run on and end
    // with another status.
    Result run = harness::RunScript("nomemory " + std::to_string(GetParam()) + "\npoll 1000\n");
    EXPECT_EQ(run.exitCode, 203) << run.Summary();
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Requests, ScriptContractNoMemory, testing::Values(1, 2));

TEST(ScriptContract, RunningOutEndsWithStatus3NamingThePoll) {
    Result run = harness::RunScript("poll 3\n");
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    // Three polls are granted, so the fourth request is the one that fails. The space after the 4
    // keeps a number such as 40 from matching.
    EXPECT_NE(run.err.find("script.txt: the script ran out at poll 4 "), std::string::npos) << run.err;
}

TEST(ScriptContract, UnwritableDumpEndsWithStatus2NamingTheFile) {
    // The path's directory does not exist, and the error must name the script line of the dump, 2,
    // as well as the file.
    Result run = harness::RunScript("poll 2\ndump no/such/dir.raw\npoll 1\n");
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_NE(run.err.find("script.txt:2: cannot write \"no/such/dir.raw\": No such file or directory"),
              std::string::npos)
        << run.err;
}

TEST(ScriptContract, DumpAtTheFirstPollShowsOnlyTheTitleAsCells) {
    Result run = harness::RunScript("dump first.raw\ncells first.cells\npoll 1\n");
    // The title is still running after its single poll, so status 3 is the expected end and both
    // files are already written.
    ASSERT_EQ(run.exitCode, 3) << run.Summary();
    std::vector<std::uint8_t> screen = run.File("first.raw"), cells = run.File("first.cells");
    // Both files hold one byte per position, 320 * 200 = 64,000, but the screen is stored by rows
    // and the cells by columns.
    ASSERT_EQ(screen.size(), 64000u);
    ASSERT_EQ(cells.size(), 64000u);

    // The title covers x 108-211, y 96-103; a generation reaches one cell further.
    int lit = 0, strayOutside = 0, differFromCells = 0;
    // No label is drawn before the first poll, so the stray-pixel count can take in the text row
    // as well.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            std::uint8_t pixel = Pixel(screen, x, y);
            bool nearTitle = x >= 107 && x <= 212 && y >= 95 && y <= 104;
            lit += pixel != 0;
            strayOutside += pixel != 0 && !nearTitle;
            // Inside the title's frame the screen shows the cells (cell (x, y) at x * 200 + y).
            bool inFrame = x >= 60 && x <= 260 && y >= 60 && y <= 140;
            differFromCells += inFrame && pixel != cells[x * 200 + y];
        }
    }
    // A blank screen would pass the stray-pixel check, so some lit pixels are required first.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(strayOutside, 0);
    EXPECT_EQ(differFromCells, 0);
}

}  // namespace
