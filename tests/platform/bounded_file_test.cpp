// Reading a file a user names: never more than the limit and a byte, never waiting for a
// FIFO's writer that is not there, and the system's reason for what cannot be read.
#include "platform/bounded_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.hpp"

namespace platform::files {
namespace {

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
}  // namespace platform::files
