// PrintScreen and F12: the picture as a PNG where the user can find it.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace platform::window {

// What a saved file holds: written to the open file, the reason when it cannot be.
using FileContents = std::function<std::optional<std::string>(std::FILE*)>;

// A new file named after the date and time with `extension` (".png"), in the first of the
// folders below that takes it; its full name, or nothing with every folder's reason in
// `failures`.
std::optional<std::string> SaveNewFile(const std::string& extension, const FileContents& contents,
                                       std::string& failures);

// SaveNewFile, then says where (`what` saved as ...) on standard output and in the title
// bar, or what failed on standard error and, briefly, in the title bar.
void SaveNewFileAndSay(const std::string& what, const std::string& extension, const FileContents& contents);

// Saves screen memory through the DAC as the user saw it, a 1600 x 1200 RGB PNG (each
// screen pixel a 5 x 6 block) named after the date and time, never over an existing
// file: in the current directory when it can take the
// file, else in the pictures folder, else in the home directory. Says where on standard
// output and in the title bar, or what failed on standard error and in the title bar.
void SavePicture();

}  // namespace platform::window
