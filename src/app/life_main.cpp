// `life`: the program in a window. SDL's video starts first, so that without a display
// nothing of the program runs and the reason is the one line the user sees. The options
// are the window's own; the program never sees them. Whatever of the command line or the
// environment a message quotes is shown as text (Printable), once, where the message is
// made, so it cannot drive the terminal; the answers of the program and of the file
// reader come printable already.
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "platform/machine.hpp"
#include "platform/picture/messages.hpp"
#include "platform/platform.hpp"
#include "platform/speed.hpp"
#include "platform/text.hpp"
#include "platform/window/user_files.hpp"
#include "platform/window/window_platform.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"

#ifndef LIFE_VERSION
// A build can define LIFE_VERSION itself; without that, --version prints "life unknown".
#define LIFE_VERSION "unknown"
#endif

namespace {

// Kept to one line without a newline at its end, since it both heads Help() and closes the message
// of UsageError after "; ".
constexpr std::string_view kUsage =
    "usage: life [--speed=N | --speed=max] [FILE | NAME] | --help | --version | --patterns";
// The "=" belongs to the prefix, so the value is whatever follows it: "--speed=120" leaves "120".
// A bare "--speed" does not match and gets its own message in main.
constexpr std::string_view kSpeedOption = "--speed=";

std::string Help() {
    return std::string(kUsage) +
           "\n"
           "The Game of Life on a 320 x 200 screen, in a window.\n"
           "The title stands for a moment, then comes alive until you click or press a key,\n"
           "as the title bar says meanwhile.\n"
           "Then click a word of the menu on the bottom row: cadre chooses the frame,\n"
           "dessine flips its cells with the left button (the right button ends it), lance\n"
           "runs generations (a key or the left button stops them), fin quits.\n"
           "\n"
           "FILE, a pattern file (RLE, plaintext, Life 1.05 or 1.06), is placed in the frame\n"
           "at the first menu; NAME opens a pattern of the library (--patterns lists them).\n"
           "Drop a pattern file on the window to open it, or paste pattern text with Ctrl+V;\n"
           "Ctrl+S saves the frame's cells as an RLE file where pictures go (see F12 below).\n"
           "\n"
           "  --patterns   lists the library's patterns\n"
           "  --speed=N    runs go at N generations a second (1 to " +
           std::to_string(platform::speed::kTopSpeed) +
           ")\n"
           "  --speed=max  runs go as fast as the machine allows, the latest generation\n"
           "               shown at each display refresh\n"
           "  -h, --help   prints this help; --version prints the version\n"
           "Without --speed a run shows one generation per display refresh. Alt+Up doubles\n"
           "the speed of runs and Alt+Down halves it, during a run or before one; the title\n"
           "bar shows the new speed.\n"
           "\n"
           "Alt+Right computes one generation, Ctrl+R puts the frame back as it was before\n"
           "its first generation, Ctrl+5 (the main row's 5) fills it at random and says the\n"
           "seed; asked for during a run, they are done once the menu is back. The title\n"
           "bar counts the frame's generations and live cells.\n"
           "\n"
           "Alt+= (or Alt+wheel up, keypad +) magnifies the picture 2, 4 or 8 times around\n"
           "the pointer, Alt+- (Alt+wheel down, keypad -) steps back, Alt+0 shows it whole;\n"
           "the view follows the pointer to the picture's edges. Pictures saved are whole.\n"
           "\n"
           "Alt+Enter switches fullscreen. PrintScreen or F12 saves the picture as seen, a\n"
           "1600 x 1200 PNG, in the current directory, or if it cannot be written there in\n"
           "the pictures folder (XDG_PICTURES_DIR), else in the home directory; the file's\n"
           "name is printed and shown in the title bar. A held key counts once.\n"
           "The manual page life(6) tells the rest.";
}

// Which of descriptors 0, 1 and 2 the program was started without (now on /dev/null).
unsigned closedAtStart = 0;

// --help, --version and --patterns: what they print is all they do, so failing to print it
// fails, into a standard output closed at the start as into a broken one.
int Print(const std::string& text) {
    if (closedAtStart & 1u << STDOUT_FILENO) {
        errno = EBADF;
    } else if (platform::machine::WriteWholeLine(STDOUT_FILENO, text)) {
        return 0;
    }
    platform::WriteErrorLine("life: cannot write to standard output: " + platform::text::SystemReason(errno));
    return 1;
}

// Returns 2, which main passes on as the exit status; failures that are not about usage give 1.
// `what` is printed as it stands, so a caller that quotes an argument passes it through Printable
// first.
int UsageError(const std::string& what) {
    platform::WriteErrorLine("life: " + what + "; " + std::string(kUsage));
    return 2;
}

// `life --patterns`: the library's names, one a line.
int ListPatterns(const std::vector<std::string>& folders) {
    std::vector<std::string> names = platform::window::user_files::LibraryNames(folders);
    if (names.empty()) {
        platform::WriteErrorLine("life: the library of patterns is not there (looked in " +
                                 platform::Printable(folders.front()) + ")");
        return 1;
    }
    // A name is any bytes a file name holds: shown as text, one a line.
    std::string list;
    for (const std::string& name : names) {
        if (!list.empty()) list.push_back('\n');
        list.append(platform::Printable(name));
    }
    return Print(list);
}

// The pattern named on the command line, offered before any window opens; why it was
// refused, or nothing when it was taken.
std::optional<std::string> OfferAtStart(const std::string& argument, const std::vector<std::string>& folders) {
    std::optional<std::string> path = platform::window::user_files::ResolvePattern(argument, folders);
    if (!path) {
        return "cannot read " + platform::Printable(argument) +
               ": no such file, nor a pattern of that name in the library (life --patterns lists them)";
    }
    std::string shown = *path == argument ? argument : argument + ".rle";
    if (auto failure = platform::window::user_files::OfferFile(*path, shown)) return *failure;
    return std::nullopt;
}

std::string FrameRle(std::string_view name) { return shell::FrameAsRle(name); }

// The frame's count, for the title bar or the help line.
platform::machine::FrameCount Count() {
    const shell::FrameCount count = shell::CountFrame();
    return {count.Generation, count.Population};
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file or a connection, which would take a closed stream's number.
    closedAtStart = platform::files::OpenClosedStandardStreams();
    platform::SetPatternReader(shell::OfferPattern);
    platform::SetRequestLine({shell::MakeRequest, shell::EntriesWaiting});
    platform::machine::SetFrame({FrameRle, nullptr, Count, shell::PlacedPatternName});
    const std::vector<std::string> folders =
        platform::window::user_files::LibraryFolders(platform::window::user_files::OwnExecutable());
    std::optional<std::string> patternArgument;
    bool speedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        const bool alone = argc == 2;
        if (argument == "--help" || argument == "-h" || argument == "--version" || argument == "--patterns") {
            if (!alone) return UsageError("too many arguments");
            if (argument == "--help" || argument == "-h") return Print(Help());
            if (argument == "--version") return Print(std::string("life ") + LIFE_VERSION);
            return ListPatterns(folders);
        }
        if (argument == "--speed") return UsageError("--speed needs a value, as in --speed=120 or --speed=max");
        if (argument.starts_with(kSpeedOption) && !speedGiven) {
            std::string_view value = argument.substr(kSpeedOption.size());
            auto speed = platform::speed::Parse(value);
            if (!speed) {
                return UsageError("--speed takes a whole number from 1 to " +
                                  std::to_string(platform::speed::kTopSpeed) + ", or max, not '" +
                                  platform::Printable(value) + "'");
            }
            platform::speed::Set(*speed);
            speedGiven = true;
        } else if (argument.starts_with('-') && argument.size() > 1 && !argument.starts_with(kSpeedOption)) {
            return UsageError("unknown argument '" + platform::Printable(argument) + "'");
        } else if (!patternArgument && !argument.starts_with(kSpeedOption)) {
            patternArgument = std::string(argument);
        } else {
            return UsageError("too many arguments");
        }
    }
    platform::picture::messages::SetFont(screen::Font8x8);
    if (patternArgument) {
        auto refusal = OfferAtStart(*patternArgument, folders);
        if (refusal && !platform::window::user_files::RefusedAtStart(*refusal)) return 1;
    }
    if (auto reason = platform::window::StartDisplay()) {
        platform::WriteErrorLine("life: cannot open a window, no display available: " + platform::Printable(*reason));
        return 1;
    }
    shell::RunProgram();
}
