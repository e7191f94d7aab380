// Files read for the running window: at once when they can be, a slice at a time when
// they are streams, never waiting, and refused once their time is up.
#include "platform/window/file_reads.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.hpp"

namespace platform::window::file_reads {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty directory of its own, removed again when it ends. Several tests make a
// FIFO named "fifo", and mkfifo fails if the name is taken, so nothing may be left from one test
// to the next.
class FileReads : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir = fs::path(testing::TempDir()) / ("file_reads_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(FileReads, ARegularFileIsReadWhereItStarts) {
    // The length 4 is given because a plain C string would stop at the NUL after "a". The unnamed
    // stream closes at the end of the statement, so the bytes are in the file before Read opens
    // it.
    std::ofstream(Path("glider.cells"), std::ios::binary) << std::string("a\0b\n", 4);
    Read read(Path("glider.cells"), Clock::now());
    ASSERT_TRUE(read.Over());
    EXPECT_EQ(read.Result().bytes, std::string("a\0b\n", 4));
    EXPECT_FALSE(read.Result().failure);
}

TEST_F(FileReads, ALargerFileStopsOneBytePastTheLimit) {
    std::ofstream(Path("large"), std::ios::binary) << std::string(files::kPatternBytes + 5000, '#');
    Read read(Path("large"), Clock::now());
    ASSERT_TRUE(read.Over());
    // The one byte too many lets a caller tell a file over the limit from one of exactly
    // kPatternBytes; passing the limit is no failure here.
    EXPECT_EQ(read.Result().bytes.size(), files::kPatternBytes + 1);
    EXPECT_FALSE(read.Result().failure);
}

TEST_F(FileReads, WhatCannotBeOpenedOrReadSaysWhy) {
    Read missing(Path("missing"), Clock::now());
    ASSERT_TRUE(missing.Over());
    EXPECT_EQ(missing.Result().failure, std::string("No such file or directory"));
    Read folder(dir.string(), Clock::now());
    ASSERT_TRUE(folder.Over());
    EXPECT_EQ(folder.Result().failure, std::string("Is a directory"));
    // As a C string this path would be just "a", so the embedded NUL has to end in a failure. Its
    // wording is left open.
    Read nul(std::string("a\0b", 3), Clock::now());
    ASSERT_TRUE(nul.Over());
    EXPECT_TRUE(nul.Result().failure);
}

TEST_F(FileReads, AFifoWithoutAWriterIsEmptyAtOnce) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    Read read(Path("fifo"), Clock::now());
    ASSERT_TRUE(read.Over());
    EXPECT_EQ(read.Result().bytes, "");
    EXPECT_FALSE(read.Result().failure);
}

TEST_F(FileReads, AFifoIsReadAsItsWriterWritesUntilItCloses) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    int writer = open(Path("fifo").c_str(), O_RDWR);  // a writer that never waits for a reader
    ASSERT_GE(writer, 0);
    Clock::time_point start = Clock::now();
    Read read(Path("fifo"), start);
    EXPECT_FALSE(read.Over());
    ASSERT_EQ(write(writer, "x = 1", 5), 5);
    // Five bytes have come, but the writer is still open, so the read isn't over and must keep
    // them for the next step.
    EXPECT_FALSE(read.Step(start + std::chrono::seconds(1)));
    ASSERT_EQ(write(writer, ", y = 1\no!\n", 11), 11);
    // Closing the last writer is what gives the stream its end: the step below takes the remaining
    // 11 bytes, meets the end and holds all 16.
    close(writer);
    EXPECT_TRUE(read.Step(start + std::chrono::seconds(2)));
    EXPECT_EQ(read.Result().bytes, "x = 1, y = 1\no!\n");
    EXPECT_FALSE(read.Result().failure);
}

TEST_F(FileReads, ASilentWriterIsGivenUpWhenTheTimeIsUp) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    int writer = open(Path("fifo").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    Clock::time_point start = Clock::now();
    Read silent(Path("fifo"), start);
    // The times are handed in, so the test runs through the whole patience without sleeping; the
    // limit itself, start + kPatience, already counts as too late.
    EXPECT_FALSE(silent.Step(start + kPatience - std::chrono::milliseconds(1)));
    EXPECT_TRUE(silent.Step(start + kPatience));
    EXPECT_EQ(silent.Result().failure, std::string("it gave no data in 3 seconds"));

    Read partial(Path("fifo"), start);
    ASSERT_EQ(write(writer, "x = 1", 5), 5);
    // The first step comes only at the deadline, yet the five bytes written before it change the
    // message from "no data" to "did not end". The unfinished text is dropped, not handed over as
    // a result.
    EXPECT_TRUE(partial.Step(start + kPatience));
    EXPECT_EQ(partial.Result().failure, std::string("it did not end within 3 seconds"));
    EXPECT_EQ(partial.Result().bytes, "");
    close(writer);
}

TEST_F(FileReads, StartedReadsEndThroughPump) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    int writer = open(Path("fifo").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    std::ofstream(Path("plain")) << "O\n";
    int calls = 0;
    Outcome fifo;
    Outcome plain;
    Start(Path("plain"), [&](const Outcome& outcome) {
        plain = outcome;
        ++calls;
    });
    EXPECT_EQ(calls, 1) << "a regular file is read at once";
    EXPECT_EQ(plain.bytes, "O\n");
    Start(Path("fifo"), [&](const Outcome& outcome) {
        fifo = outcome;
        ++calls;
    });
    // The open but silent writer leaves this read pending, so Pump returns without calling back.
    Pump();
    EXPECT_TRUE(Busy());
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(write(writer, "OO\n", 3), 3);
    close(writer);
    Pump();
    EXPECT_FALSE(Busy());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(fifo.bytes, "OO\n");
}

}  // namespace
}  // namespace platform::window::file_reads
