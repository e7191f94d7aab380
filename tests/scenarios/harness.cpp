// fork and exec, no shell: the script and the arguments reach the binary exactly as given.
// Standard output and error go to anonymous temporary files, so nothing can block on a pipe.
//
// With LIFE_SCRIPT_TWIN set to a command (words separated by spaces, such as
// "node build/web/life-script.js"), every run is made a second time with that command in a
// directory of its own, and whatever the twin does differently fails the test: exit status,
// standard output and error, the files written (PNG pictures compared by their pixels).
// Runs under a memory limit have no twin: another runtime needs other memory. The twin
// may differ in one way only, which the test names (Options::twinRefuses).
//
// A run that has not ended after kDeadlineSeconds is killed by SIGALRM (status 142), so a
// program that hangs fails its test instead of the whole suite's time.
//
// With LIFE_KEEP_SCENARIOS set to a folder, every run (not its twin) is kept there for a
// look afterwards or for comparing two builds: DIR/<suite>.<test>/<n>/ (n counts the runs of
// that test from 1; a slash in a name becomes '_') holds `script` (as given, before any
// `prepare`), `arguments` (one a line), `stdout`, `stderr`, `status` (the exit status and a
// newline), `files/` (the run's directory as the run left it, script.txt included; symbolic
// links kept as links, anything that is neither a file, a folder nor a link left out) and
// `listing` (each entry of that directory: its type, permissions, hard links, owner and
// path, and a link's target). A run that cannot be kept fails its test.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <map>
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

constexpr unsigned kDeadlineSeconds = 60;
constexpr uid_t kNobody = 65534;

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

// `name` itself when it holds a slash, else the first executable of that name on PATH.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return name;
}

std::vector<std::string> ChildEnvironment([[maybe_unused]] const Options& options) {
    std::vector<std::string> env;
    std::string asan;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = std::string(entry.substr(13));
        } else {
            env.emplace_back(entry);
        }
    }
#ifdef LIFE_SCRIPT_SANITIZED
    // The sanitizer reserves terabytes of address space at start, so an address-space
    // limit would stop it there; its own limits stand in for one.
    if (options.memoryLimitMiB > 0) {
        std::string mib = std::to_string(options.memoryLimitMiB);
        asan += std::string(asan.empty() ? "" : ":") + "hard_rss_limit_mb=" + mib + ":max_allocation_size_mb=" + mib;
    }
#endif
    if (!asan.empty()) env.push_back("ASAN_OPTIONS=" + asan);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A copy of `program` in a folder of its own that every user can reach: the build folder
// may be out of reach of nobody. One per program, for the whole test binary.
std::string ReachableCopy(const std::string& program) {
    static std::map<std::string, std::string> copies;
    auto known = copies.find(program);
    if (known != copies.end()) return known->second;
    std::string folder = (fs::temp_directory_path() / "life-script-bin-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) Fail("mkdtemp " + folder);
    fs::path copy = fs::path(folder) / fs::path(program).filename();
    fs::copy_file(program, copy);
    fs::permissions(copy, static_cast<fs::perms>(0755));
    // A script (life-script.js) loads the builds beside it: they come too.
    if (fs::path(program).extension() == ".js") {
        std::string stem = fs::path(program).stem().string();
        for (const auto& entry : fs::directory_iterator(fs::path(program).parent_path())) {
            std::string name = entry.path().filename().string();
            bool sibling = name.starts_with(stem) && name != fs::path(program).filename().string() &&
                           (entry.path().extension() == ".js" || entry.path().extension() == ".wasm");
            if (!sibling) continue;
            fs::copy_file(entry.path(), fs::path(folder) / name);
            fs::permissions(fs::path(folder) / name, static_cast<fs::perms>(0644));
        }
    }
    fs::permissions(folder, static_cast<fs::perms>(0755));
    std::atexit([] {
        std::error_code ignored;
        for (const auto& [original, path] : copies) fs::remove_all(fs::path(path).parent_path(), ignored);
    });
    return copies[program] = copy.string();
}

// Runs `words` (the first searched on PATH) with the options' arguments in `dir` and waits
// for it; returns its status as a shell would show it. Between fork and exec the child
// makes only async-signal-safe calls.
int Spawn(std::vector<std::string> words, const fs::path& dir, const Options& options, int out, int err) {
    words[0] = FindProgram(words[0]);
    bool dropPrivileges = options.unprivileged && geteuid() == 0;
    if (dropPrivileges) {
        // The binary, or the twin's script (its first .js word), copied where nobody reaches it.
        auto script = std::find_if(words.begin(), words.end(), [](const std::string& w) { return w.ends_with(".js"); });
        std::string& program = script != words.end() ? *script : words[0];
        program = ReachableCopy(program);
        if (chown(dir.c_str(), kNobody, kNobody) != 0) Fail("chown " + dir.string());
    }
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(words), envp = Pointers(env);
    std::string where = dir.string();
    rlim_t addressSpace = RLIM_INFINITY;
#ifndef LIFE_SCRIPT_SANITIZED
    if (options.memoryLimitMiB > 0) addressSpace = static_cast<rlim_t>(options.memoryLimitMiB) << 20;
#endif

    int scriptPipe[2] = {-1, -1};
    if (options.scriptOnStdin) {
        std::vector<std::uint8_t> script = testsupport::ReadBytes(dir / "script.txt");
        // A pipe holds 64 KiB unread: enough for the scripts given this way.
        if (pipe(scriptPipe) != 0) Fail("pipe");
        if (write(scriptPipe[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) Fail("write");
        close(scriptPipe[1]);
    }

    pid_t pid = fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
        int in = options.scriptOnStdin ? scriptPipe[0] : open("/dev/null", O_RDONLY);
        // A stream given as -1 is left closed.
        bool ready = chdir(where.c_str()) == 0 && in >= 0 && dup2(in, 0) == 0 &&
                     (out < 0 ? close(1) == 0 : dup2(out, 1) == 1) && (err < 0 ? close(2) == 0 : dup2(err, 2) == 2);
        if (ready && dropPrivileges) {
            ready = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
        }
        if (ready && addressSpace != RLIM_INFINITY) {
            rlimit limit{addressSpace, addressSpace};
            ready = setrlimit(RLIMIT_AS, &limit) == 0;
        }
        if (ready && options.fileSizeLimit >= 0) {
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            // Ignored, the signal lets the write fail with EFBIG as on a full disk.
            ready = setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                    (options.keepFileSizeSignal || signal(SIGXFSZ, SIG_IGN) != SIG_ERR);
        }
        alarm(kDeadlineSeconds);  // kept across exec
        if (ready) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (options.scriptOnStdin) close(scriptPipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) Fail("waitpid");
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

Result Run(const std::vector<std::string>& command, std::string_view script, const Options& options) {
    Result run;
    run.dir = FreshDirectory();
    std::ofstream(run.dir / "script.txt", std::ios::binary) << script;
    if (options.prepare) options.prepare(run.dir);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) Fail("tmpfile");
    int outFd = fileno(out);
    if (options.output == Options::Output::ClosedPipe) {
        int ends[2];
        if (pipe(ends) != 0) Fail("pipe");
        close(ends[0]);
        outFd = ends[1];
    } else if (options.output == Options::Output::Full) {
        outFd = open("/dev/full", O_WRONLY);
        if (outFd < 0) Fail("open /dev/full");
    } else if (options.output == Options::Output::Closed) {
        outFd = -1;
    }
    run.prepared = FileNames(run.dir);
    run.exitCode = Spawn(command, run.dir, options, outFd, options.errorClosed ? -1 : fileno(err));
    if (outFd >= 0 && outFd != fileno(out)) close(outFd);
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

void WriteText(const fs::path& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) Fail("write " + path.string());
}

const char* TypeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::regular: return "file";
        case fs::file_type::directory: return "folder";
        case fs::file_type::symlink: return "link";
        case fs::file_type::fifo: return "fifo";
        case fs::file_type::socket: return "socket";
        case fs::file_type::block: return "block-device";
        case fs::file_type::character: return "character-device";
        default: return "other";
    }
}

// `from`'s tree copied into `to` (which must not exist), and its listing as text.
std::string CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const fs::path& path : entries) {
        const fs::path relative = path.lexically_relative(from);
        const fs::file_status status = fs::symlink_status(path);
        struct stat about {};
        if (lstat(path.c_str(), &about) != 0) Fail("lstat " + path.string());
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(about.st_mode) & 07777u);
        listing += std::string(TypeName(status.type())) + " " + mode + " " +
                   std::to_string(about.st_nlink) + " " + std::to_string(about.st_uid) + ":" +
                   std::to_string(about.st_gid) + " " + relative.string();
        if (status.type() == fs::file_type::symlink) {
            listing += " -> " + fs::read_symlink(path).string();
            fs::copy_symlink(path, to / relative);
        } else if (status.type() == fs::file_type::directory) {
            fs::create_directory(to / relative);
        } else if (status.type() == fs::file_type::regular) {
            fs::copy_file(path, to / relative);
        }
        listing += "\n";
    }
    return listing;
}

// The run kept under LIFE_KEEP_SCENARIOS, when that is set.
void Keep(const Result& run, std::string_view script, const Options& options) {
    static const char* const keepIn = std::getenv("LIFE_KEEP_SCENARIOS");
    if (keepIn == nullptr || *keepIn == '\0') return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
    std::replace(name.begin(), name.end(), '/', '_');
    static std::map<std::string, int> runsOfTest;
    const fs::path where = fs::path(keepIn) / name / std::to_string(++runsOfTest[name]);
    try {
        fs::remove_all(where);
        fs::create_directories(where);
        WriteText(where / "script", script);
        std::string arguments;
        for (const std::string& argument : options.args) arguments += argument + "\n";
        WriteText(where / "arguments", arguments);
        WriteText(where / "stdout", run.out);
        WriteText(where / "stderr", run.err);
        WriteText(where / "status", std::to_string(run.exitCode) + "\n");
        WriteText(where / "listing", CopyTree(run.dir, where / "files"));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the run could not be kept in " << where << ": " << error.what();
    }
}

}  // namespace

Result Run(std::string_view script, const Options& options) {
    Result run = Run({LIFE_SCRIPT_BINARY}, script, options);
    Keep(run, script, options);
    static const std::vector<std::string> twinCommand = TwinCommand();
    if (!twinCommand.empty() && options.memoryLimitMiB == 0) {
        Result twin = Run(twinCommand, script, options);
        if (options.twinRefuses.empty()) {
            ExpectSameRun(run, twin, script);
        } else {
            EXPECT_EQ(twin.exitCode, 2) << twin.Summary();
            EXPECT_EQ(twin.err, options.twinRefuses);
            EXPECT_EQ(FileNames(twin.dir), twin.prepared);
        }
    }
    return run;
}

uid_t UnprivilegedUser() { return geteuid() == 0 ? kNobody : geteuid(); }
gid_t UnprivilegedGroup() { return geteuid() == 0 ? kNobody : getegid(); }

Result RunLifeScript(std::string_view script, const std::vector<std::string>& args) {
    Options options;
    options.args = args;
    return Run(script, options);
}

Result RunScript(std::string_view script) { return Run(script, Options{}); }

bool Result::HasFile(const std::string& name) const {
    std::error_code error;  // a looping link is no file
    return fs::is_regular_file(dir / name, error);
}

std::vector<std::uint8_t> Result::File(const std::string& name) const {
    return testsupport::ReadBytes(dir / name);
}

std::string Result::Summary() const { return "exit " + std::to_string(exitCode) + ", stderr: " + err; }

Result::Result(Result&& other) noexcept
    : exitCode(other.exitCode), out(std::move(other.out)), err(std::move(other.err)),
      dir(std::exchange(other.dir, {})), prepared(std::move(other.prepared)) {}

Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
        exitCode = other.exitCode;
        out = std::move(other.out);
        err = std::move(other.err);
        dir = std::exchange(other.dir, {});
        prepared = std::move(other.prepared);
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
