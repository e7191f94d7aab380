// The program's files: reading a file a user names within a limit, and the shared file
// writer's contract as a caller sees it.
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.hpp"

namespace platform::files {
namespace {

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

TEST_F(FileWriter, ANulInTheNameWritesNothing) {
    bool taken = false;
    std::string name = (dir / "a").string() + std::string(1, '\0') + "b";
    EXPECT_EQ(WriteFile(name, Text("x")), "a file name cannot hold a NUL byte");
    EXPECT_EQ(WriteNewFile(name, Text("x"), taken), "a file name cannot hold a NUL byte");
    EXPECT_EQ(Entries(), 0u);
}

}  // namespace
}  // namespace platform::files
