// The whole program run in-process on a script, many times over: for the storms and the
// program fuzz target. The end of the program comes back here as an exception instead
// of an exit, and each run starts from the modules' load state.
#pragma once

#include <signal.h>

#include <functional>
#include <string>
#include <string_view>

#include "life/engine.hpp"
#include "platform/platform.hpp"
#include "platform/script/machine.hpp"
#include "shell/shell.hpp"
#include "support/program_state.hpp"

namespace testsupport {

struct ProgramEnd {
    int exitCode;
};

[[noreturn]] inline void ThrowProgramEnd(int exitCode) { throw ProgramEnd{exitCode}; }

struct ProgramRun {
    int exitCode = -1;    // as the process would have ended; 2 also for a script that does not parse
    long long polls = 0;  // mouse polls made
};

inline void FreeGridBlock(life::CellGrid*& grid) {
    if (grid != nullptr) platform::FreeBlock(reinterpret_cast<std::uint8_t*>(grid));
    grid = nullptr;
}

// `prepare` runs after the reset, right before the program: to force an engine path, say.
inline ProgramRun RunWholeProgram(std::string_view script, std::string_view name,
                                  const std::function<void()>& prepare = {}) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    ResetProgramState();
    if (prepare) prepare();
    ProgramRun run;
    if (platform::script::machine::LoadScript(script, name)) {
        run.exitCode = 2;
        return run;
    }
    platform::script::machine::SetEndHandler(ThrowProgramEnd);
    try {
        shell::RunProgram();
    } catch (const ProgramEnd& end) {
        run.exitCode = end.exitCode;
    }
    platform::script::machine::SetEndHandler(nullptr);
    run.polls = platform::script::machine::PollsMade();
    // A run that ended before the program's own shutdown leaves its grids behind, and may
    // have ended with signals masked.
    FreeGridBlock(life::CurrentGrid);
    FreeGridBlock(life::NextGrid);
    ResetProgramState();
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    return run;
}

}  // namespace testsupport
