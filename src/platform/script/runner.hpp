// The run of a loaded script: the machine's state that its directives set, advanced
// only at mouse polls. The backend file answers the program from it.
#pragma once

#include "platform/platform.hpp"
#include "platform/script/parser.hpp"

namespace platform::script::runner {

const parser::Script& Loaded();

// Driver function 3: runs directives while no polls are granted, uses one up, and
// gives the mouse as the script last set it. The end of the script ends the program.
MouseReport NextPoll();

// Counts a request for a grid-sized block; true when the script says this one fails.
bool GridRequestFails();

// Ends the program with `exitCode` after one line on standard error.
[[noreturn]] void Stop(int exitCode, const std::string& message);

}  // namespace platform::script::runner
