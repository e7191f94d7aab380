// Files handed to the running window (dropped on it, or pasted as a file from the
// clipboard), read without ever blocking it: a file is opened without waiting and read a
// slice at a time from the event loop, whatever it is, so that a FIFO whose writer stays
// silent or a device that never ends costs the window nothing. A file that has not ended
// within a few seconds is refused. (`life FILE`, before the window opens, reads as a
// command-line tool does, and may wait for a pipe.)
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::window::file_reads {

using Clock = std::chrono::steady_clock;

// How long a file may take to give all its bytes.
constexpr std::chrono::seconds kPatience{3};

// What a read ends with: the file's bytes (at most the pattern limit and one byte, so
// that the reader can tell a larger file), or why it could not be read.
struct Outcome {
    std::string bytes;
    std::optional<std::string> failure;
};
using Done = std::function<void(const Outcome& outcome)>;

// Starts reading `path`; `done` is called once, from Start itself when the file is read at
// once (a regular file, a missing one) or from a later Pump.
void Start(const std::string& path, Done done);

// Reads what the files being read have to give, and ends those whose time is up.
void Pump();

// Whether a file is still being read, so that the event loop looks again soon.
bool Busy();

// --- For the tests: one read, stepped by hand at the times given.

class Read {
public:
    Read(const std::string& path, Clock::time_point now);
    ~Read();
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

    // Takes what the file has to give now; whether the read is over (then Result says how).
    bool Step(Clock::time_point now);
    bool Over() const { return fd_ < 0; }
    const Outcome& Result() const { return outcome_; }

private:
    void Finish(std::optional<std::string> failure);

    int fd_ = -1;
    Clock::time_point deadline_;
    Outcome outcome_;
};

}  // namespace platform::window::file_reads
