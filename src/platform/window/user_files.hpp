// The user's files, in and out of the window: a pattern named on the command line (a
// file, or a name of the shipped library; from a terminal or from the desktop), dropped
// on the window or pasted from the clipboard; and what the user saves, the picture (PrintScreen, F12) and the frame's
// cells (Ctrl+S), where the user can find them: the current directory when it can take
// the file, else the user's pictures folder as the desktop names it, else the home
// directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::window::user_files {

// --- Patterns in.

// Offers the file at `path`, shown as `shown`; the reason it cannot be read or was
// refused (a printable line), after which nothing is waiting. What was taken is said on
// standard output, and in the title bar and on the picture once the window opens. A
// termination signal while the read waits (on a pipe, a FIFO) ends the program with its
// status instead.
std::optional<std::string> OfferFile(const std::string& path, const std::string& shown);

// Says why the pattern named on the command line was refused, before any window opens:
// on standard error, and when that is no terminal (a launch from the desktop's "Open
// with", where nobody reads it) on the title bar and the picture as well. True when the
// program should go on to open its window all the same; false from a terminal, where the
// message is read and the program ends with 1.
bool RefusedAtStart(std::string_view refusal);

// A file dropped on the window (or pasted as a file), and text dropped or pasted: offered,
// and the answer said in the title bar (a refusal on standard error too). A file is read
// from the event loop, never waiting on it (platform/window/file_reads.hpp), so its answer
// may come later. Ctrl+V asks for the clipboard (platform/window/selections.hpp on X),
// whose answer comes later too.
void OfferDropped(const char* path);
void OfferText(std::string_view text, std::string_view shown);
void PasteClipboard();

// --- Files saved, named after the date and time and never over another file; the name
// on standard output and in the title bar, or what failed on standard error and in the
// title bar.

// Ctrl+S: the frame's cells as a new .rle file.
void SavePattern();

// Screen memory through the DAC as the user saw it, a 1600 x 1200 RGB PNG (each screen
// pixel a 5 x 6 block).
void SavePicture();

// --- The shipped library of patterns, and names on the command line. Pure but for
// looking at the file system, so it is tested without a window.

// Where the library may be, for a program at `executable`: share/life/patterns beside
// it (a build folder) and beside its bin/ (an installed program).
std::vector<std::string> LibraryFolders(std::string_view executable);

// This process's own executable, as the system names it; empty when it cannot say.
std::string OwnExecutable();

// The names (file names without ".rle") in the first of `folders` that holds any, sorted.
std::vector<std::string> LibraryNames(const std::vector<std::string>& folders);

// What `life ARGUMENT` opens: ARGUMENT itself when it leads to a file, a FIFO or a
// character device; else the library file ARGUMENT.rle when ARGUMENT is a plain name and
// the library has it; else ARGUMENT when anything else is there (a directory, a looping
// link: the read then says why it cannot be read); nothing when nothing is there, or a
// link to nothing.
std::optional<std::string> ResolvePattern(const std::string& argument, const std::vector<std::string>& folders);

// --- For the tests: where a saved file goes, as pure choices.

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

}  // namespace platform::window::user_files
