// The shipped library of patterns and names on the command line. Pure but for looking
// at the file system, so it is tested without a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::window::library {

// Where the library may be, for a program at `executable`: share/life/patterns beside
// it (a build folder) and beside its bin/ (an installed program).
std::vector<std::string> Folders(std::string_view executable);

// This process's own executable, as the system names it; empty when it cannot say.
std::string OwnExecutable();

// The names (file names without ".rle") in the first of `folders` that holds any, sorted.
std::vector<std::string> Names(const std::vector<std::string>& folders);

// What `life ARGUMENT` opens: ARGUMENT itself when something is there, else the library
// file ARGUMENT.rle when ARGUMENT is a plain name; nothing when neither exists.
std::optional<std::string> Resolve(const std::string& argument, const std::vector<std::string>& folders);

}  // namespace platform::window::library
