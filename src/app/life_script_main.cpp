// life-script: the program on the scripted machine, fed by the script named on the command line.
#include <string>
#include <string_view>

#include "life/engine.hpp"
#include "platform/files.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/script/machine.hpp"
#include "platform/text.hpp"
#include "shell/shell.hpp"

#ifndef LIFE_VERSION
#define LIFE_VERSION "unknown"
#endif

namespace {

// Printed alone after a bad command line, and ahead of kHelp for --help.
constexpr std::string_view kUsage = "usage: life-script SCRIPT";

constexpr std::string_view kHelp =
    "       life-script -h | --help | --version\n"
    "Runs the Game of Life on a scripted machine: SCRIPT feeds the mouse and the keyboard\n"
    "and asks for dumps of the screen and the cells; it may open pattern files, save\n"
    "the frame's cells as RLE, step, reset or fill the frame at random, and write its\n"
    "generation and population; nothing is shown.\n"
    "Exit status: the program's own (0, or 203 when a grid cannot be allocated),\n"
    "3 when the script runs out while the program still runs, 2 for a bad script\n"
    "(unreadable, over 64 MiB or unparsable) or a file that cannot be written or opened.\n"
    "The manual page life-script(6) lists the directives.";

// What `cells` writes: the generation the program holds at that moment.
const std::uint8_t* PresentGeneration() { return life::CurrentGrid ? life::CurrentGrid->data() : nullptr; }

// What `save` writes: the frame's live cells.
std::string FrameRle(std::string_view name) { return shell::FrameAsRle(name); }

// What `status` writes: the frame's generation and population.
platform::machine::FrameCount Count() {
    const shell::FrameCount count = shell::CountFrame();
    return {count.Generation, count.Population};
}


}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file, which would take a closed stream's number and get the
    // console's lines with its own bytes.
    platform::files::OpenClosedStandardStreams();
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        platform::WriteConsoleLine(kUsage);
        platform::WriteConsoleLine(kHelp);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        platform::WriteConsoleLine(std::string("life-script ") + LIFE_VERSION);
        return 0;
    }
    if (argc != 2) {
        platform::WriteErrorLine(kUsage);
        return 2;
    }
    std::string_view argument = argv[1];
    if (argument.size() > 1 && argument[0] == '-') {
        platform::WriteErrorLine("life-script: unknown option " + platform::text::Quoted(argument));
        platform::WriteErrorLine(kUsage);
        return 2;
    }
    platform::machine::SetFrame({FrameRle, PresentGeneration, Count, shell::PlacedPatternName});
    platform::SetPatternReader(shell::OfferPattern);
    platform::SetRequestLine({shell::MakeRequest, shell::EntriesWaiting});
    if (auto error = platform::script::machine::LoadScriptFile(std::string(argument))) {
        platform::WriteErrorLine(*error);
        return 2;
    }
    shell::RunProgram();
}
