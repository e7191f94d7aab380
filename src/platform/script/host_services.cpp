// The timer and the program's end: real waits, and an exit that loses no output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/platform.hpp"

namespace platform {

void WaitMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void EndProgram(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exitCode);
}

}  // namespace platform
