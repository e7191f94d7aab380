// The scripted machine's own controls, for its main and for tests. The program itself
// sees only platform/platform.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::script::machine {

// Parses a whole script and makes it the machine's script, with the machine reset to
// its state at load (text mode, no keys, mouse 0 0 0, no polls made, no grid requested).
// Returns the error "NAME:LINE: what is wrong" instead when a line cannot be parsed;
// the machine is then left as it was.
std::optional<std::string> LoadScript(std::string_view text, std::string_view name);

// Reads FILE and loads it; the error names the file when it cannot be read.
std::optional<std::string> LoadScriptFile(const std::string& path);

// Number of driver function 3 calls made since the script was loaded.
long long PollsMade();

// `cells`, `save` and `status` find the present generation, the frame's cells and its
// count in what main handed over with machine::SetFrame (platform/machine.hpp); without
// them they fail.

// For running the program in-process many times (fuzzing, storms): a handler the end of
// the program calls instead of exiting (it must not return; it may throw or jump back),
// nullptr for the exit again.
using EndHandler = void (*)(int exitCode);
void SetEndHandler(EndHandler handler);

}  // namespace platform::script::machine
