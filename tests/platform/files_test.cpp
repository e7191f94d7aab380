// The program's files: the standard streams kept open, reading a file a user names within
// a limit, and the shared file writer's contract as a caller sees it.
#include "platform/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace platform::files {
namespace {

// A descriptor of 0-2 that is closed is /dev/null once the program has started, so that
// no file or connection takes its number. Run in a child, whose descriptors are its own.

// Whether `fd` is open on /dev/null.
bool OnDevNull(int fd) {
    struct stat info {}, null {};
    return fstat(fd, &info) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) &&
           info.st_rdev == null.st_rdev;
}

// In a child: closes `closing`, opens the streams, and exits with what it found (0 when
// all is as it should be).
int InAChild(std::vector<int> closing) {
    pid_t pid = fork();
    if (pid == 0) {
        unsigned expected = 0;
        for (int fd : closing) {
            close(fd);
            expected |= 1u << fd;
        }
        if (OpenClosedStandardStreams() != expected) _exit(1);
        for (int fd : closing) {
            if (!OnDevNull(fd)) _exit(2);
        }
        int next = open("/dev/null", O_RDONLY);  // the next file takes no stream's number
        _exit(next > 2 ? 0 : 3);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
}

TEST(StandardStreams, AClosedOneIsDevNullAndTheNextFileTakesAnotherNumber) {
    EXPECT_EQ(InAChild({}), 0);
    EXPECT_EQ(InAChild({1}), 0);
    EXPECT_EQ(InAChild({2}), 0);
    EXPECT_EQ(InAChild({0, 1, 2}), 0);
    EXPECT_EQ(InAChild({0, 2}), 0);
}

// Reading a file a user names: never more than the limit and a byte, never waiting for a
// FIFO's writer that is not there, and the system's reason for what cannot be read.

namespace fs = std::filesystem;

class BoundedFile : public testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeScratchFolder("bounded_file");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BoundedFile, ReadsAWholeFileAndStopsOneBytePastTheLimit) {
    std::ofstream(dir / "small") << "x = 3, y = 1\n3o!\n";
    std::ofstream(dir / "large") << std::string(100, 'b');
    std::string bytes;
    EXPECT_EQ(ReadAtMost((dir / "small").string(), 64, bytes), std::nullopt);
    EXPECT_EQ(bytes, "x = 3, y = 1\n3o!\n");
    EXPECT_EQ(ReadAtMost((dir / "large").string(), 10, bytes), std::nullopt);
    EXPECT_EQ(bytes.size(), 11u);
}

TEST_F(BoundedFile, AFifoWithoutAWriterIsEmptyAtOnce) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string bytes = "left over";
    EXPECT_EQ(ReadAtMost((dir / "fifo").string(), 64, bytes), std::nullopt);
    EXPECT_EQ(bytes, "");
}

TEST_F(BoundedFile, WhatCannotBeReadSaysWhy) {
    std::string bytes;
    EXPECT_EQ(ReadAtMost((dir / "missing").string(), 64, bytes), std::optional<std::string>("No such file or directory"));
    EXPECT_EQ(ReadAtMost(dir.string(), 64, bytes), std::optional<std::string>("Is a directory"));
    EXPECT_EQ(ReadAtMost(std::string("a\0b", 3), 64, bytes), std::optional<std::string>("a file name cannot hold a NUL byte"));
}

}  // namespace

namespace {

// The shared file writer's contract as a caller sees it: what it leaves when the caller's
// own contents fail, and WriteNewFile's refusal to replace. The hostile targets themselves
// are in tests/scenarios/hostile_targets_scenarios_test.cpp.

namespace fs = std::filesystem;

class FileWriter : public testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeScratchFolder("file_writer");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t Entries() { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

Contents Text(const std::string& text) {
    return [text](std::FILE* file) -> std::optional<std::string> {
        std::fputs(text.c_str(), file);
        return std::nullopt;
    };
}

// Half written, then the caller's own failure.
std::optional<std::string> FailsHalfway(std::FILE* file) {
    std::fputs("half", file);
    std::fflush(file);
    return std::string("the caller gave up");
}

TEST_F(FileWriter, ACallersFailureLeavesTheTargetAsItWasAndNothingBeside) {
    std::ofstream(dir / "kept") << "old";
    EXPECT_EQ(WriteFile((dir / "kept").string(), FailsHalfway), "the caller gave up");
    EXPECT_EQ(WriteFile((dir / "new").string(), FailsHalfway), "the caller gave up");
    EXPECT_EQ(Read("kept"), "old");
    EXPECT_EQ(Entries(), 1u) << "no new file, no temporary file";
}

TEST_F(FileWriter, WriteFileReplacesWholeAndCreates) {
    std::ofstream(dir / "kept") << "a much longer old text";
    EXPECT_EQ(WriteFile((dir / "kept").string(), Text("new")), std::nullopt);
    EXPECT_EQ(WriteFile((dir / "made").string(), Text("made")), std::nullopt);
    EXPECT_EQ(Read("kept"), "new");
    EXPECT_EQ(Read("made"), "made");
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(FileWriter, WriteNewFileNeverReplacesAndSaysWhy) {
    std::ofstream(dir / "taken") << "old";
    bool taken = false;
    EXPECT_EQ(WriteNewFile((dir / "taken").string(), Text("new"), taken), "File exists");
    EXPECT_TRUE(taken);
    EXPECT_EQ(Read("taken"), "old");
    EXPECT_EQ(WriteNewFile((dir / "free").string(), Text("new"), taken), std::nullopt);
    EXPECT_FALSE(taken);
    EXPECT_EQ(Read("free"), "new");
    EXPECT_EQ(WriteNewFile((dir / "failed").string(), FailsHalfway, taken), "the caller gave up");
    EXPECT_FALSE(taken);
    EXPECT_FALSE(fs::exists(dir / "failed")) << "what it created is removed";
    EXPECT_EQ(WriteNewFile((dir / "gone/x").string(), Text("new"), taken), "No such file or directory");
    EXPECT_FALSE(taken);
}

// Written beside its name, the file takes it only once complete: while the contents are
// written, no file stands under the name (a program killed then leaves none).
TEST_F(FileWriter, ANewFileIsNotUnderItsNameUntilItIsComplete) {
    const fs::path made = dir / "made";
    bool seenDuringTheWrite = true;
    bool taken = false;
    auto watching = [&](std::FILE* file) -> std::optional<std::string> {
        std::fputs("half", file);
        std::fflush(file);
        seenDuringTheWrite = fs::exists(fs::symlink_status(made));
        std::fputs(" and whole", file);
        return std::nullopt;
    };
    EXPECT_EQ(WriteNewFile(made.string(), watching, taken), std::nullopt);
    EXPECT_FALSE(seenDuringTheWrite) << "the name stood for a file half written";
    EXPECT_EQ(Read("made"), "half and whole");
    EXPECT_EQ(Entries(), 1u) << "no temporary file left";
}

// Several names: the contents are made once, and take the first free name.
TEST_F(FileWriter, ANewFileTakesTheFirstFreeNameAndIsWrittenOnce) {
    std::ofstream(dir / "a") << "old a";
    std::ofstream(dir / "b") << "old b";
    int writes = 0;
    auto counted = [&](std::FILE* file) -> std::optional<std::string> {
        ++writes;
        std::fputs("new", file);
        return std::nullopt;
    };
    const std::vector<std::string> names = {(dir / "a").string(), (dir / "b").string(), (dir / "c").string(),
                                            (dir / "d").string()};
    std::string made;
    bool taken = true;
    EXPECT_EQ(WriteNewFile(names, counted, made, taken), std::nullopt);
    EXPECT_EQ(made, (dir / "c").string());
    EXPECT_FALSE(taken);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Read("a") + "|" + Read("b") + "|" + Read("c"), "old a|old b|new");
    EXPECT_EQ(Entries(), 3u);

    EXPECT_EQ(WriteNewFile({names[0], names[1]}, counted, made, taken), "File exists");
    EXPECT_TRUE(taken);
    EXPECT_EQ(made, names[1]);
    EXPECT_EQ(Entries(), 3u) << "nothing left of the refused one";
}

// Each way a temporary file takes its name, as a file system without the first (a rename
// that never replaces) or the second (hard links) makes it fall back on the next: none
// ever replaces a file.
TEST_F(FileWriter, EveryWayOfTakingANameLeavesATakenNameAlone) {
    for (Naming way : {Naming::RenameNoReplace, Naming::Link, Naming::Placeholder}) {
        SCOPED_TRACE(static_cast<int>(way));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "temporary") << "written";
        std::ofstream(dir / "taken") << "theirs";
        EXPECT_EQ(GiveName((dir / "temporary").string(), (dir / "taken").string(), way), EEXIST);
        EXPECT_EQ(Read("taken"), "theirs");
        EXPECT_EQ(Read("temporary"), "written");
        EXPECT_EQ(GiveName((dir / "temporary").string(), (dir / "free").string(), way), 0);
        EXPECT_EQ(Read("free"), "written");
        EXPECT_FALSE(fs::exists(dir / "temporary"));
        EXPECT_EQ(Entries(), 2u);
    }
}

TEST_F(FileWriter, ANulInTheNameWritesNothing) {
    bool taken = false;
    std::string name = (dir / "a").string() + std::string(1, '\0') + "b";
    EXPECT_EQ(WriteFile(name, Text("x")), "a file name cannot hold a NUL byte");
    EXPECT_EQ(WriteNewFile(name, Text("x"), taken), "a file name cannot hold a NUL byte");
    EXPECT_EQ(Entries(), 0u);
}

}  // namespace
}  // namespace platform::files
