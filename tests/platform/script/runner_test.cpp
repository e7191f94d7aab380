// The scripted machine's timing: which poll each directive acts at (the requests made
// and the counts written too), and how a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/script/machine.hpp"
#include "support/files.hpp"

namespace platform::script {
namespace {

using machine::LoadScript;
using machine::LoadScriptFile;
using machine::PollsMade;
using platform::machine::CurrentMode;
using platform::machine::Dac;
using platform::machine::kDefaultPalette;

namespace fs = std::filesystem;

// A failed assertion in here returns from Load only, so the calling test goes on with whatever
// script was running before. The name "t.txt" is what the death tests below look for in the exit
// messages.
void Load(std::string_view text) {
    std::optional<std::string> error = LoadScript(text, "t.txt");
    ASSERT_FALSE(error) << *error;
}

// The directory is named after the running test, so tests don't share files. It is emptied first
// because a failed ASSERT leaves a test before its own remove_all at the end, and the leftovers
// would still be there on the next run.
fs::path FreshDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(testing::TempDir()) / (std::string("script_machine_") + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using testsupport::ReadBytes;

TEST(ScriptMachine, MouseReportsChangeAtThePollAfterTheirGrant) {
    // A poll directive answers that many polls before the next directive runs. Here poll 1 still
    // sees the initial state, polls 2 and 3 see 10 20 1, poll 4 sees 30 40 2 and polls 5 to 7 see
    // 639 199 7: 1 + 2 + 1 + 3 = 7 polls, one for each expected entry.
    Load("poll 1\nmouse 10 20 1\npoll 2\nmouse 30 40 2\npoll 1\nmouse 639 199 7\npoll 3\n");
    struct Expected {
        int x, y, buttons;
    };
    const Expected expected[] = {{0, 0, 0},  {10, 20, 1},   {10, 20, 1},   {30, 40, 2},
                                 {639, 199, 7}, {639, 199, 7}, {639, 199, 7}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        MouseReport report = MouseRead();
        EXPECT_EQ(report.x, expected[i].x) << "poll " << i + 1;
        EXPECT_EQ(report.y, expected[i].y) << "poll " << i + 1;
        EXPECT_EQ(report.buttons, expected[i].buttons) << "poll " << i + 1;
        EXPECT_EQ(PollsMade(), static_cast<long long>(i + 1));
    }
}

TEST(ScriptMachine, KeysAreInTheBufferFromThePollAfterTheirGrant) {
    // The first key directive runs at poll 1 and the second at poll 6, once "poll 5" has answered
    // polls 1 to 5.
    Load("key 1\npoll 5\nkey 0 72\npoll 1\n");
    EXPECT_FALSE(KeyWaiting()) << "keys arrive only at polls";
    MouseRead();
    // This must be fatal: ReadKeyCode on an empty buffer would end the whole test process with
    // status 3 instead of failing one test.
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKeyCode(), 1);
    for (int poll = 2; poll <= 5; ++poll) {
        MouseRead();
        EXPECT_FALSE(KeyWaiting()) << "poll " << poll;
    }
    MouseRead();
    ASSERT_TRUE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting()) << "KeyWaiting removes nothing";
    // One directive put both codes in the buffer, and they come out in the order written.
    EXPECT_EQ(ReadKeyCode(), 0);
    EXPECT_EQ(ReadKeyCode(), 72);
    EXPECT_FALSE(KeyWaiting());
}

TEST(ScriptMachine, DumpsShowTheScreenAtThePollThatRunsThem) {
    fs::path dir = FreshDirectory();
    fs::path first = dir / "first.raw", sixth = dir / "sixth.raw";
    // The first dump runs at poll 1 and the second at poll 6, after the five polls between them.
    Load("dump " + first.string() + "\npoll 5\ndump " + sixth.string() + "\npoll 1\n");
    EXPECT_FALSE(fs::exists(first)) << "nothing runs at load";
    for (int poll = 1; poll <= 6; ++poll) {
        ScreenMemory()[0] = static_cast<std::uint8_t>(poll);  // marks the screen before each poll
        MouseRead();
        // The file must appear at poll 6 exactly, neither with the first dump nor at the end of
        // the fifth poll.
        EXPECT_EQ(fs::exists(sixth), poll == 6) << "poll " << poll;
    }
    std::vector<std::uint8_t> atFirst = ReadBytes(first), atSixth = ReadBytes(sixth);
    ASSERT_EQ(atFirst.size(), kScreenBytes);
    ASSERT_EQ(atSixth.size(), kScreenBytes);
    EXPECT_EQ(atFirst[0], 1);
    EXPECT_EQ(atSixth[0], 6);
    fs::remove_all(dir);
}

TEST(ScriptMachine, LoadingResetsTheMachine) {
    // Each part of the state is made different from its starting value before the second load: a
    // key left unread, a moved mouse, two polls made, another mode, a written screen byte and a
    // changed colour.
    Load("key 5\nmouse 1 2 3\npoll 10\n");
    MouseRead();
    MouseRead();
    SetVideoMode(kModeGraphics);
    ScreenMemory()[5] = 9;
    SetDacRegister(0, 1, 2, 3);

    Load("poll 1\n");
    EXPECT_EQ(PollsMade(), 0);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(CurrentMode(), kModeText);
    EXPECT_EQ(ScreenMemory()[5], 0);
    EXPECT_EQ(Dac()[0].blue, kDefaultPalette[0].blue);
    // This poll comes after the other checks because it would itself raise PollsMade to 1.
    MouseReport report = MouseRead();
    EXPECT_EQ(report.x, 0);
    EXPECT_EQ(report.y, 0);
    EXPECT_EQ(report.buttons, 0);
}

TEST(ScriptMachine, ARejectedScriptLeavesTheRunningOneAlone) {
    Load("mouse 7 8 1\npoll 3\n");
    MouseRead();
    // The first line is valid and the second is not, so the load fails after part of the text has
    // been accepted. Even so, nothing of it may take effect: the old script's mouse stays, and the
    // count goes on from 1 to 2.
    std::optional<std::string> error = LoadScript("poll 1\nbogus\n", "bad.txt");
    ASSERT_TRUE(error);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(error->rfind("bad.txt:2: ", 0), 0u) << *error;
    MouseReport report = MouseRead();
    EXPECT_EQ(report.x, 7);
    EXPECT_EQ(report.buttons, 1);
    EXPECT_EQ(PollsMade(), 2);
}

TEST(ScriptMachine, LoadsFromAFileAndNamesItInErrors) {
    fs::path dir = FreshDirectory();
    fs::path good = dir / "good.txt", bad = dir / "bad.txt", missing = dir / "missing.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the script is loaded.
    std::ofstream(good) << "mouse 3 4 0\npoll 1\n";
    std::ofstream(bad) << "poll 1\n\nmouse 1 2\n";

    ASSERT_FALSE(LoadScriptFile(good.string()));
    EXPECT_EQ(MouseRead().x, 3);

    std::optional<std::string> error = LoadScriptFile(bad.string());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, bad.string() + ":3: mouse needs 3 numbers, got 2");

    error = LoadScriptFile(missing.string());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(missing.string()), std::string::npos) << *error;
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;

    error = LoadScriptFile(dir.string());
    ASSERT_TRUE(error) << "a directory is not a script";
    EXPECT_NE(error->find(dir.string()), std::string::npos) << *error;
    fs::remove_all(dir);
}

// What the machine asked of the program, as a stand-in program's line records it.
struct Made {
    Request request;
    std::uint64_t seed;
    // The count includes the poll in progress: a request made while poll 1 runs is recorded with
    // 1.
    long long atPoll;
};
// These globals outlive a test, so each test that installs Record sets both of them first.
std::vector<Made> made;
bool lineFull = false;

// A refused request is not added to made; its text is what the machine writes to standard error.
RequestAnswer Record(Request request, std::uint64_t seed) {
    if (lineFull) return {false, "too many requests waiting"};
    made.push_back({request, seed, PollsMade()});
    return {true, request == Request::Random ? "random fill, seed " + std::to_string(seed) : ""};
}

// Counted reads this when a status directive runs, so a test can change the count between polls.
platform::machine::FrameCount counted{0, 0};
platform::machine::FrameCount Counted() { return counted; }

TEST(ScriptMachine, RequestsAreMadeAtThePollThatRunsThemInTheirOrder) {
    made.clear();
    lineFull = false;
    SetRequestLine({Record, nullptr});
    // The first step runs at poll 1; the two randoms and the reset all run at poll 3, in script
    // order; the last step runs at poll 4. The long seed is the largest 64-bit value, which a
    // signed type could not hold.
    Load("step\npoll 2\nrandom 18446744073709551615\nreset\nrandom 0\npoll 1\nstep\npoll 1\n");
    for (int poll = 1; poll <= 4; ++poll) MouseRead();
    struct Expected {
        Request request;
        std::uint64_t seed;
        long long atPoll;
    };
    const Expected expected[] = {{Request::Step, 0, 1},
                                 {Request::Random, 18'446'744'073'709'551'615u, 3},
                                 {Request::Reset, 0, 3},
                                 {Request::Random, 0, 3},
                                 {Request::Step, 0, 4}};
    // The sizes must agree before the loop, which indexes expected by the length of made.
    ASSERT_EQ(made.size(), std::size(expected));
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].request, expected[i].request) << i;
        EXPECT_EQ(made[i].seed, expected[i].seed) << i;
        EXPECT_EQ(made[i].atPoll, expected[i].atPoll) << i;
    }
    // Takes Record out again, so that later tests do not call it.
    SetRequestLine({});
}

TEST(ScriptMachine, ARefusedRequestIsSaidOnStandardErrorAndTheRunGoesOn) {
    made.clear();
    lineFull = true;
    SetRequestLine({Record, nullptr});
    // Both requests are refused at poll 1, giving the message twice. The script still moves on to
    // the mouse directive at poll 3.
    Load("step\nrandom 5\npoll 2\nmouse 9 9 0\npoll 1\n");
    testing::internal::CaptureStderr();
    MouseRead();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "too many requests waiting\ntoo many requests waiting\n");
    MouseRead();
    EXPECT_EQ(MouseRead().x, 9);
    SetRequestLine({});
    lineFull = false;
}

TEST(ScriptMachine, StatusWritesTheFramesCountAtThatPollReplacingTheFile) {
    fs::path dir = FreshDirectory();
    fs::path file = dir / "status.txt";
    std::ofstream(file) << "an older and much longer status that must not be left behind\n";
    // The frame is process-wide state: only its count is replaced, and the saved copy is put back
    // at the end.
    const platform::machine::Frame before = platform::machine::CurrentFrame();
    platform::machine::Frame frame = before;
    frame.count = Counted;
    platform::machine::SetFrame(frame);
    Load("status " + file.string() + "\npoll 1\nstatus " + file.string() + "\npoll 1\n");
    struct Case {
        platform::machine::FrameCount count;
        const char* line;
    };
    // Each case uses up one poll and one status directive. A case added here needs both added to
    // the script, or the run ends with status 3.
    const Case cases[] = {{{0, 0}, "generation 0, population 0\n"},
                          {{18'446'744'073'709'551'615u, 64000}, "generation 18446744073709551615, population 64000\n"}};
    for (const Case& c : cases) {
        counted = c.count;
        MouseRead();
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.line);
    }
    platform::machine::SetFrame(before);
    fs::remove_all(dir);
}

TEST(ScriptMachineDeathTest, StatusWithoutACountEndsWithStatus2NamingTheFile) {
    // The statement runs in a child process, so clearing the frame does not reach the other tests.
    // The status directive runs at the second poll, which is why the first one passes.
    EXPECT_EXIT(
        {
            platform::machine::SetFrame({});
            Load("poll 1\nstatus here.txt\npoll 1\n");
            MouseRead();
            MouseRead();
        },
        testing::ExitedWithCode(2), "t\\.txt:2: cannot write \"here\\.txt\": the program has no frame to count");
}

TEST(ScriptMachine, MouseDriverIsPresentUnlessNomouse) {
    Load("poll 1\n");
    EXPECT_EQ(MouseReset(), kMousePresent);
    Load("nomouse\npoll 1\n");
    // No poll has been made yet: unlike key and mouse, nomouse is in force as soon as the script
    // is loaded.
    EXPECT_NE(MouseReset(), kMousePresent);
}

struct MemoryCase {
    const char* script;
    // Whether the first and the second request for 64000 bytes must return null; the third must
    // succeed in every case.
    bool firstFails, secondFails;
};

class ScriptMemory : public testing::TestWithParam<MemoryCase> {};

// The number after nomemory counts 64000-byte requests from the load. With "nomemory 2" the
// 16-byte block is passed over, the first grid is granted, the second is null and the third is
// granted again. No poll is needed for this to act.
TEST_P(ScriptMemory, OnlyTheChosenGridRequestFails) {
    Load(GetParam().script);
    std::uint8_t* small = AllocateBlock(16);  // not a grid: neither counted nor failed
    std::uint8_t* first = AllocateBlock(64000);
    std::uint8_t* second = AllocateBlock(64000);
    std::uint8_t* third = AllocateBlock(64000);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(first == nullptr, GetParam().firstFails);
    EXPECT_EQ(second == nullptr, GetParam().secondFails);
    EXPECT_NE(third, nullptr);
    if (first != nullptr) first[63999] = 1;  // the whole block is usable
    // A refused block is null, so in three of the four cases FreeBlock is handed at least one
    // null.
    for (std::uint8_t* block : {small, first, second, third}) FreeBlock(block);
}

INSTANTIATE_TEST_SUITE_P(Requests, ScriptMemory,
                         testing::Values(MemoryCase{"poll 1", false, false},
                                         MemoryCase{"nomemory 1\npoll 1", true, false},
                                         MemoryCase{"nomemory 2\npoll 1", false, true},
                                         MemoryCase{"nomemory 1\nnomemory 2\npoll 1", true, true}));

TEST(ScriptMachineDeathTest, RunningOutEndsWithStatus3NamingThePoll) {
    // Two polls are granted, so the third MouseRead ends the process.
    EXPECT_EXIT(
        {
            Load("poll 2\n");
            for (int i = 0; i < 3; ++i) MouseRead();
        },
        testing::ExitedWithCode(3), "t\\.txt: the script ran out at poll 3 ");
    // A script holding only a comment loads without error but grants no polls, so the very first
    // one runs out.
    EXPECT_EXIT(
        {
            Load("# nothing\n");
            MouseRead();
        },
        testing::ExitedWithCode(3), "ran out at poll 1 ");
}

TEST(ScriptMachineDeathTest, WaitingForAKeyThatCannotComeEndsWithStatus3) {
    // The first read takes the 9 and the second finds the buffer empty. Nine polls remain, but
    // keys arrive only at polls and a program blocked in a read makes none, so the machine ends
    // the run rather than hang.
    EXPECT_EXIT(
        {
            Load("key 9\npoll 10\n");
            MouseRead();
            ReadKeyCode();
            ReadKeyCode();
        },
        testing::ExitedWithCode(3), "t\\.txt: the program waits for a key after poll 1");
}

}  // namespace
}  // namespace platform::script
