// Runs the life-script binary on a script in a fresh temporary directory and hands back
// its exit status, its output and the files it wrote. The environment can add to every
// run (harness.cpp says how): LIFE_SCRIPT_TWIN runs it again on another build and wants the
// same, and LIFE_KEEP_SCENARIOS=DIR keeps each run's script, output, status and files there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace harness {

struct Result {
    int exitCode = -1;          // the exit status; 128 + the signal number when killed by one
    std::string out;            // all of standard output
    std::string err;            // all of standard error
    std::filesystem::path dir;  // where it ran; removed with the Result
    std::set<std::string> prepared;  // the names in it before the run (script.txt, prepare's)

    bool HasFile(const std::string& name) const;
    // Bytes of a file it wrote, relative to its directory; empty when there is none.
    std::vector<std::uint8_t> File(const std::string& name) const;
    // "exit N, stderr: ..." for failure messages.
    std::string Summary() const;

    Result() = default;
    Result(Result&& other) noexcept;
    Result& operator=(Result&& other) noexcept;
    ~Result();
};

// How a run is set up beyond its script.
struct Options {
    std::vector<std::string> args{"script.txt"};
    // Called with the fresh directory after script.txt is written, before the run.
    std::function<void(const std::filesystem::path&)> prepare;
    // Where standard output goes: a file read back into Result::out, a pipe whose reading
    // end is already closed, /dev/full, or nowhere (the descriptor closed).
    enum class Output { Captured, ClosedPipe, Full, Closed } output = Output::Captured;
    bool errorClosed = false;  // standard error's descriptor closed, not captured
    std::size_t memoryLimitMiB = 0;   // 0: none; else the run may hold about that much memory
    long long fileSizeLimit = -1;     // -1: none; else RLIMIT_FSIZE, with SIGXFSZ ignored
    bool keepFileSizeSignal = false;  // with fileSizeLimit: SIGXFSZ left as it is, not ignored
    // Run as a user without privileges: as root, as nobody, on a copy of the binary that
    // nobody can reach, in a directory that user owns; as anyone else, as that user.
    bool unprivileged = false;
    bool scriptOnStdin = false;  // standard input is a pipe that holds the script
    // The one way the WebAssembly twin may differ: a file name that is not UTF-8 is refused
    // there (status 2, this line on standard error, no file written) rather than changed.
    std::string twinRefuses;
};

// The user an unprivileged run runs as.
uid_t UnprivilegedUser();
gid_t UnprivilegedGroup();

// Writes `script` to script.txt in a fresh directory and runs life-script there.
Result Run(std::string_view script, const Options& options);

// Writes `script` to script.txt in a fresh directory and runs `life-script script.txt` there.
Result RunScript(std::string_view script);

// As RunScript, with `args` in place of "script.txt" (script.txt is written all the same).
Result RunLifeScript(std::string_view script, const std::vector<std::string>& args);

// Pixel (x, y) of a 64,000-byte screen dump; throws std::out_of_range on a bad size or point.
std::uint8_t Pixel(const std::vector<std::uint8_t>& dump, int x, int y);

}  // namespace harness
