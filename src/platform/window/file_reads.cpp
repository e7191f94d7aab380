// The descriptor stays non-blocking for the whole read: a read that would wait returns
// at once and is tried again at the next pump. A regular file never makes a read wait, so
// it is read whole where it is started. Reading stops one byte past the pattern limit.
#include "platform/window/file_reads.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <utility>

#include "platform/files.hpp"

namespace platform::window::file_reads {
namespace {

struct Pending {
    Pending(const std::string& path, Clock::time_point now, Done whenDone)
        : read(path, now), done(std::move(whenDone)) {}
    Read read;
    Done done;
};

std::list<Pending>& PendingReads() {
    static std::list<Pending> reads;
    return reads;
}

}  // namespace

Read::Read(const std::string& path, Clock::time_point now) : deadline_(now + kPatience) {
    if (path.find('\0') != std::string::npos) {
        outcome_.failure = "a file name cannot hold a NUL byte";
        return;
    }
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        outcome_.failure = std::strerror(errno);
        return;
    }
    Step(now);
}

Read::~Read() {
    if (fd_ >= 0) close(fd_);
}

void Read::Finish(std::optional<std::string> failure) {
    close(fd_);
    fd_ = -1;
    if (failure) outcome_.bytes.clear();
    outcome_.failure = std::move(failure);
}

bool Read::Step(Clock::time_point now) {
    if (Over()) return true;
    char buffer[65536];
    const std::size_t limit = files::kPatternBytes + 1;
    while (outcome_.bytes.size() < limit) {
        std::size_t wanted = std::min(sizeof buffer, limit - outcome_.bytes.size());
        ssize_t got = read(fd_, buffer, wanted);
        if (got > 0) {
            outcome_.bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            Finish(std::nullopt);
            return true;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        Finish(std::string(std::strerror(errno)));
        return true;
    }
    if (outcome_.bytes.size() >= limit) {
        Finish(std::nullopt);  // the reader refuses it for its size
        return true;
    }
    if (now < deadline_) return false;
    const auto seconds = std::to_string(kPatience.count());
    Finish(outcome_.bytes.empty() ? "it gave no data in " + seconds + " seconds"
                                  : "it did not end within " + seconds + " seconds");
    return true;
}

void Start(const std::string& path, Done done) {
    PendingReads().emplace_back(path, Clock::now(), std::move(done));
    // Pump calls it for the reads that are not over yet.
    Pump();
}

void Pump() {
    auto& reads = PendingReads();
    const Clock::time_point now = Clock::now();
    for (auto read = reads.begin(); read != reads.end();) {
        if (!read->read.Step(now)) {
            ++read;
            continue;
        }
        // Taken off the list first: what `done` does may start another read.
        std::list<Pending> over;
        over.splice(over.begin(), reads, read++);
        over.front().done(over.front().read.Result());
    }
}

bool Busy() { return !PendingReads().empty(); }

}  // namespace platform::window::file_reads
