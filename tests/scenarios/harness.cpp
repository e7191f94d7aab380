// posix_spawn, no shell: the script and the arguments reach the binary exactly as given.
// Standard output and error go to anonymous temporary files, so nothing can block on a pipe.
//
// With LIFE_SCRIPT_TWIN set to a command (words separated by spaces, such as
// "node build/web/life-script.js"), every run is made a second time with that command in a
// directory of its own, and whatever the twin does differently fails the test: exit status,
// standard output and error, the files written (PNG pictures compared by their pixels).
#include "harness.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "support/files.hpp"
#include "support/png_reader.hpp"

extern char** environ;

namespace harness {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void Fail(const std::string& what, int error = errno) {
    throw std::system_error(error, std::generic_category(), "harness: " + what);
}

fs::path FreshDirectory() {
    std::string pattern = (fs::temp_directory_path() / "life-script-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
    return pattern;
}

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// Runs `command` (searched on PATH) with `args` in `dir` and waits for it; returns its
// status as a shell would show it.
int Spawn(std::vector<std::string> words, const fs::path& dir, const std::vector<std::string>& args, std::FILE* out,
          std::FILE* err) {
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) Fail(std::string("cannot start ") + argv[0], failed);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) Fail("waitpid");
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

Result Run(const std::vector<std::string>& command, std::string_view script, const std::vector<std::string>& args) {
    Result run;
    run.dir = FreshDirectory();
    std::ofstream(run.dir / "script.txt", std::ios::binary) << script;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) Fail("tmpfile");
    run.exitCode = Spawn(command, run.dir, args, out, err);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

std::vector<std::string> TwinCommand() {
    const char* text = std::getenv("LIFE_SCRIPT_TWIN");
    std::vector<std::string> words;
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

bool IsPng(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0; }

// Whatever `twin` did differently from `run`, as test failures.
void ExpectSameRun(const Result& run, const Result& twin, std::string_view script) {
    const std::string context = "the twin differs on the script:\n" + std::string(script);
    EXPECT_EQ(twin.exitCode, run.exitCode) << context;
    EXPECT_EQ(twin.out, run.out) << context;
    EXPECT_EQ(twin.err, run.err) << context;
    const std::set<std::string> names = FileNames(run.dir);
    EXPECT_EQ(FileNames(twin.dir), names) << context;
    for (const std::string& name : names) {
        if (!twin.HasFile(name)) continue;
        if (IsPng(name)) {
            testsupport::RgbImage mine = testsupport::ReadPng((run.dir / name).string());
            testsupport::RgbImage theirs = testsupport::ReadPng((twin.dir / name).string());
            EXPECT_FALSE(theirs.rgb.empty()) << name << " does not decode; " << context;
            EXPECT_TRUE(theirs.width == mine.width && theirs.height == mine.height && theirs.rgb == mine.rgb)
                << name << " has other pixels; " << context;
        } else {
            EXPECT_TRUE(twin.File(name) == run.File(name)) << name << " has other bytes; " << context;
        }
    }
}

}  // namespace

Result RunLifeScript(std::string_view script, const std::vector<std::string>& args) {
    Result run = Run({LIFE_SCRIPT_BINARY}, script, args);
    static const std::vector<std::string> twinCommand = TwinCommand();
    if (!twinCommand.empty()) ExpectSameRun(run, Run(twinCommand, script, args), script);
    return run;
}

Result RunScript(std::string_view script) { return RunLifeScript(script, {"script.txt"}); }

bool Result::HasFile(const std::string& name) const { return fs::is_regular_file(dir / name); }

std::vector<std::uint8_t> Result::File(const std::string& name) const {
    return testsupport::ReadBytes(dir / name);
}

std::string Result::Summary() const { return "exit " + std::to_string(exitCode) + ", stderr: " + err; }

Result::Result(Result&& other) noexcept
    : exitCode(other.exitCode), out(std::move(other.out)), err(std::move(other.err)),
      dir(std::exchange(other.dir, {})) {}

Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
        exitCode = other.exitCode;
        out = std::move(other.out);
        err = std::move(other.err);
        dir = std::exchange(other.dir, {});
    }
    return *this;
}

Result::~Result() {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
}

std::uint8_t Pixel(const std::vector<std::uint8_t>& dump, int x, int y) {
    if (dump.size() != 64000) throw std::out_of_range("harness: a dump has 64000 bytes, this one " +
                                                      std::to_string(dump.size()));
    if (x < 0 || x >= 320 || y < 0 || y >= 200) {
        throw std::out_of_range("harness: no pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
    return dump[x + 320 * y];
}

}  // namespace harness
