// Where a saved picture goes: the current directory when it can take the file, else the
// user's pictures folder as the desktop names it, else the home directory. Pure, so the
// choice can be tested without a desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::window {

// The home folder: $HOME when it is an absolute path, else the password database's entry
// when that is; empty when neither is (then there is no home to fall back on).
std::string HomeFolder(std::string_view homeVariable, std::string_view passwordEntry);

// The user-dirs file's text, up to 64 KiB; empty unless it is a regular file. Never
// waits: a FIFO or a device in its place is not opened for reading.
std::string ReadUserDirs(const std::string& path);

// The file in which the desktop names the user's folders: $XDG_CONFIG_HOME/user-dirs.dirs,
// or ~/.config/user-dirs.dirs when that variable is unset, empty or not absolute. Empty
// when neither gives an absolute path.
std::string UserDirsFile(std::string_view xdgConfigHome, std::string_view home);

// The pictures folder that a user-dirs.dirs file names (XDG_PICTURES_DIR="$HOME/..." or
// an absolute path; the last such line counts), read the way the desktop reads it;
// nothing when the file names none, or names it relative to an unknown home.
std::optional<std::string> PicturesFolder(std::string_view userDirs, std::string_view home);

// The folders to try, in order: "." first, then the pictures folder, then home; each
// named once, empty ones left out.
std::vector<std::string> PictureFolders(const std::optional<std::string>& pictures, std::string_view home);

}  // namespace platform::window
