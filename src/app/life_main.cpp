// `life`: the program in a window. SDL's video starts first, so that without a display
// nothing of the program runs and the reason is the one line the user sees.
#include <cstdio>
#include <cstring>

#include "platform/window/window_platform.hpp"
#include "shell/program.hpp"

#ifndef LIFE_VERSION
#define LIFE_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage = "usage: life [--help | --version]";

void PrintHelp() {
    std::printf(
        "%s\n"
        "The Game of Life on a 320 x 200 screen, in a window.\n"
        "Click a word of the menu on the bottom row: cadre chooses the frame, dessine\n"
        "flips cells with the left button (the right button ends it), lance runs\n"
        "generations (a key or the left button stops them), fin quits.\n"
        "Alt+Enter switches fullscreen. PrintScreen or F12 saves the picture as a PNG in\n"
        "the current directory, or if it cannot be written there in the pictures folder\n"
        "(XDG_PICTURES_DIR), else in the home directory; the file's name is printed and\n"
        "shown in the title bar. A held key counts once.\n"
        "The manual page life(6) tells the rest.\n",
        kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintHelp();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("life %s\n", LIFE_VERSION);
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "life: too many arguments; %s\n", kUsage);
        return 2;
    }
    if (argc == 2) {
        std::fprintf(stderr, "life: unknown argument '%s'; %s\n", argv[1], kUsage);
        return 2;
    }
    if (auto reason = platform::window::StartDisplay()) {
        std::fprintf(stderr, "life: cannot open a window, no display available: %s\n", reason->c_str());
        return 1;
    }
    shell::RunProgram();
}
