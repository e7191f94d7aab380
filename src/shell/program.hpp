// The program's entry: start-up, title, menu, shutdown. A backend's main() calls it.
#pragma once

namespace shell {

// Runs the whole program and ends it with its exit code; never returns.
[[noreturn]] void RunProgram();

}  // namespace shell
