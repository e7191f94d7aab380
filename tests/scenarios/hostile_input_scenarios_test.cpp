// life-script against what a careless or hostile user can hand it: scripts too large to
// hold, bytes that would drive the terminal, odd file names, a full disk, a closed pipe,
// and standard streams closed before it starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "harness.hpp"
#include "support/files.hpp"

namespace {

namespace fs = std::filesystem;
using harness::Options;
using harness::Result;

constexpr off_t kLimit = 64 << 20;  // 67,108,864 bytes

void MakeSparse(const fs::path& path, off_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

TEST(HostileInput, AScriptOverTheLimitIsRefusedBeforeAnythingRuns) {
    Options options;
    options.prepare = [](const fs::path& dir) { MakeSparse(dir / "script.txt", kLimit + 1); };
    Result run = harness::Run("", options);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, "script.txt: the script is larger than 64 MiB (67,108,864 bytes)\n");
    EXPECT_EQ(run.out, "");
}

TEST(HostileInput, AnEndlessScriptIsReadOnlyUpToTheLimit) {
    Options options;
    options.args = {"/dev/zero"};
    options.memoryLimitMiB = 256;  // the limit and some room, far from what the stream offers
    Result run = harness::Run("", options);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, "/dev/zero: the script is larger than 64 MiB (67,108,864 bytes)\n");
}

TEST(HostileInput, ALargeValidScriptIsHeldInAFewTimesItsSize) {
    // About 60 MB of the shortest directive there is, read whole before the program
    // starts; the program then finds no mouse and ends at once.
    constexpr std::size_t kLines = 10'000'000;
    Options options;
    options.memoryLimitMiB = 5 * (kLines * 6 >> 20);  // the old parser needed over 20 times
    options.prepare = [](const fs::path& dir) {
        std::string text = "nomouse\n";
        text.reserve(kLines * 6 + 8);
        for (std::size_t i = 0; i < kLines; ++i) text += "key 1\n";
        std::ofstream(dir / "script.txt", std::ios::binary) << text;
    };
    Result run = harness::Run("", options);
    EXPECT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.out, "souris non installée\n");
}

struct BadBytes {
    std::string_view script;
    const char* message;
};

class HostileInputMessage : public testing::TestWithParam<BadBytes> {};

TEST_P(HostileInputMessage, ReachesTheTerminalAsPlainText) {
    Result run = harness::RunScript(GetParam().script);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, std::string(GetParam().message) + "\n");
    bool controls = std::any_of(run.err.begin(), run.err.end() - 1, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    EXPECT_FALSE(controls) << run.err;
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostileInputMessage,
    testing::Values(BadBytes{"poll 1\n\x1b[2J\x1b[31mred\n", "script.txt:2: unknown directive \"\\x1b[2J\\x1b[31mred\""},
                    BadBytes{"poll 1\r# the CR is no line end\n", "script.txt:1: \"1\\r\" is not a decimal integer"},
                    BadBytes{"\xef\xbb\xbfpoll 1\n",
                             "script.txt:1: the script begins with a UTF-8 byte-order mark (EF BB BF); save it without one"},
                    BadBytes{"mouse 1 \xff\xfe 0\n", "script.txt:1: \"\\xff\\xfe\" is not a decimal integer"},
                    BadBytes{"mouse 1 \\x41\xe2\x80\xae\xe2\x81\xa9 0\n",
                             "script.txt:1: \"\\\\x41\\u202e\\u2069\" is not a decimal integer"},
                    BadBytes{"poll 1\ndump a\0b.raw\npoll 1\n"sv,
                             "script.txt:2: cannot write \"a\\x00b.raw\": a file name cannot hold a NUL byte"}));

TEST(HostileInput, AnUnknownOptionIsShownEscaped) {
    // Only valid UTF-8 here: node, which runs the WebAssembly twin, hands over arguments as text.
    Result run = harness::RunLifeScript("", {"-\x1b[2J\x7f"});
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, "life-script: unknown option \"-\\x1b[2J\\x7f\"\nusage: life-script SCRIPT\n");
}

TEST(HostileInput, ANulInAFileNameWritesNoFile) {
    Result run = harness::RunScript("poll 1\ndump a\0b.raw\npoll 1\n"sv);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_FALSE(fs::exists(run.dir / "a"));
    EXPECT_EQ(std::distance(fs::directory_iterator(run.dir), fs::directory_iterator()), 1) << "only script.txt";
}

TEST(HostileInput, AScriptOnAPipeIsReadAsAStream) {
    Options options;
    options.args = {"/dev/stdin"};
    options.scriptOnStdin = true;
    Result run = harness::Run("poll 2\n", options);
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(run.err, "/dev/stdin: the script ran out at poll 3 while the program was still running\n");
}

// Any bytes but NUL name a file natively; the WebAssembly build hands names to its host as
// text, so it refuses one that is not UTF-8 rather than write a file of another name.
TEST(HostileInput, AFileNameThatIsNotUtf8IsWrittenNativelyAndRefusedByTheTwin) {
    Options options;
    options.twinRefuses =
        "script.txt:2: cannot write \"\\xff\\xfe.raw\": this build can only write file names that are UTF-8\n";
    Result run = harness::Run("poll 1\ndump \xff\xfe.raw\npoll 1\n", options);
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(run.File("\xff\xfe.raw").size(), 64000u);
}

// Any bytes but NUL name a file natively; the WebAssembly build refuses to read one that is
// not UTF-8, as it refuses to write one, rather than read another file.
TEST(HostileInput, AnOpenedFileNameThatIsNotUtf8IsReadNativelyAndRefusedByTheTwin) {
    Options options;
    options.prepare = [](const fs::path& dir) { std::ofstream(dir / "\xff.rle") << "x = 3, y = 1\n3o!\n"; };
    options.twinRefuses =
        "script.txt:2: cannot read \"\\xff.rle\": this build can only read file names that are UTF-8\n";
    Result run = harness::Run("poll 1\nopen \xff.rle\npoll 1\n", options);
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(run.err, "script.txt: the script ran out at poll 3 while the program was still running\n");
}

// Started with standard output or error closed, the program loses what it says there and
// nothing else: the descriptor is no file of its own (here /dev/stdout or /dev/stderr
// names nowhere) and the status is the run's own.
struct ClosedStream {
    bool output;  // else standard error
    const char* name;
};

class HostileInputClosedStream : public testing::TestWithParam<ClosedStream> {};

TEST_P(HostileInputClosedStream, LosesTheLinesAndNothingElse) {
    const ClosedStream& c = GetParam();
    Options options;
    if (c.output) {
        options.output = Options::Output::Closed;
    } else {
        options.errorClosed = true;
    }
    options.prepare = [](const fs::path& dir) { std::ofstream(dir / "junk.rle") << "junk\n"; };
    const std::string stream = c.output ? "/dev/stdout" : "/dev/stderr";
    Result run = harness::Run("poll 1\nopen junk.rle\ndump a.raw\ndump " + stream + "\ndump b.raw\npoll 1\n", options);
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(run.File("a.raw").size(), 64000u);
    EXPECT_EQ(run.File("b.raw").size(), 64000u);
    if (c.output) {
        EXPECT_EQ(run.err, "junk.rle: not a pattern file: expected RLE (a line `x = ..., y = ...`), plaintext (rows of "
                           "`.` and `O`), `#Life 1.05` or `#Life 1.06`\n"
                           "script.txt: the script ran out at poll 3 while the program was still running\n");
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, HostileInputClosedStream,
                         testing::Values(ClosedStream{true, "Output"}, ClosedStream{false, "Error"}),
                         [](const testing::TestParamInfo<ClosedStream>& info) { return std::string(info.param.name); });

struct FullDisk {
    const char* directive;
    bool targetExists;
};

class HostileInputFullDisk : public testing::TestWithParam<FullDisk> {};

TEST_P(HostileInputFullDisk, LeavesTheNamedFileCompleteOrUntouched) {
    const FullDisk& c = GetParam();
    Options options;
    options.fileSizeLimit = 100;  // fewer bytes than any of the three files needs
    if (c.targetExists) {
        options.prepare = [](const fs::path& dir) { std::ofstream(dir / "out.bin", std::ios::binary) << "old\n"; };
    }
    // The first dump of the same name fits nowhere, the second would never run.
    Result run = harness::Run(std::string("poll 1\n") + c.directive + " out.bin\npoll 1\n", options);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, "script.txt:2: cannot write \"out.bin\": File too large\n");
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.dir)) {
        files[entry.path().filename().string()] = testsupport::ReadBytes(entry.path());
    }
    files.erase("script.txt");
    std::map<std::string, std::vector<std::uint8_t>> expected;
    if (c.targetExists) expected["out.bin"] = {'o', 'l', 'd', '\n'};
    EXPECT_EQ(files, expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, HostileInputFullDisk,
                         testing::Values(FullDisk{"dump", true}, FullDisk{"dump", false}, FullDisk{"cells", true},
                                         FullDisk{"cells", false}, FullDisk{"png", true}, FullDisk{"png", false}));

struct DeadOutput {
    Options::Output output;
    std::vector<std::string> args;
    const char* name;
};

class HostileInputDeadOutput : public testing::TestWithParam<DeadOutput> {};

TEST_P(HostileInputDeadOutput, AFailedConsoleWriteKeepsTheStatus) {
    Options options;
    options.output = GetParam().output;
    options.args = GetParam().args;
    Result run = harness::Run("nomouse\n", options);
    EXPECT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, HostileInputDeadOutput,
    testing::Values(DeadOutput{Options::Output::ClosedPipe, {"script.txt"}, "ClosedPipe"},
                    DeadOutput{Options::Output::Full, {"script.txt"}, "Full"},
                    DeadOutput{Options::Output::ClosedPipe, {"--help"}, "HelpIntoClosedPipe"},
                    DeadOutput{Options::Output::Full, {"--help"}, "HelpIntoFull"}),
    [](const testing::TestParamInfo<DeadOutput>& info) { return std::string(info.param.name); });

}  // namespace
