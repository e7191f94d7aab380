// Reading a script file: the size limit, at and just past it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/script/script_machine.hpp"

namespace platform::script {
namespace {

namespace fs = std::filesystem;

constexpr off_t kLimit = 64 << 20;  // 67,108,864 bytes

// A file of `size` zero bytes that takes no disk space.
fs::path SparseFile(const std::string& name, off_t size) {
    fs::path path = fs::path(testing::TempDir()) / name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
    return path;
}

TEST(ScriptFile, AScriptOfExactlyTheLimitIsReadAndParsed) {
    fs::path path = SparseFile("script_file_at_limit.txt", kLimit);
    std::optional<std::string> error = LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    // The zero bytes make one line that is not a directive: the whole file was read, and
    // the message shows only the start of it.
    std::string expected = path.string() + ":1: unknown directive \"";
    for (int i = 0; i < 64; ++i) expected += "\\x00";
    EXPECT_EQ(*error, expected + "\"...");
    fs::remove(path);
}

TEST(ScriptFile, AScriptOneByteOverTheLimitIsRefusedWithoutALineNumber) {
    fs::path path = SparseFile("script_file_over_limit.txt", kLimit + 1);
    std::optional<std::string> error = LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, path.string() + ": the script is larger than 64 MiB (67,108,864 bytes)");
    fs::remove(path);
}

TEST(ScriptFile, ReadErrorsEscapeTheFileName) {
    fs::path path = fs::path(testing::TempDir()) / "no\x1b[2Jsuch\xff.txt";
    std::optional<std::string> error = LoadScriptFile(path.string());
    ASSERT_TRUE(error);
    std::string shown = testing::TempDir();
    if (!shown.empty() && shown.back() != '/') shown += '/';
    EXPECT_EQ(*error, shown + "no\\x1b[2Jsuch\\xff.txt: cannot read the script: No such file or directory");
}

}  // namespace
}  // namespace platform::script
