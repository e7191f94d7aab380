// `life`: the program in a window. SDL's video starts first, so that without a display
// nothing of the program runs and the reason is the one line the user sees. The options
// are the window's own; the program never sees them.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/message_overlay.hpp"
#include "platform/window/speed.hpp"
#include "platform/window/window_platform.hpp"
#include "screen/font8x8.hpp"
#include "shell/program.hpp"

#ifndef LIFE_VERSION
#define LIFE_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage = "usage: life [--help | --version | --speed=N | --speed=max]";
constexpr std::string_view kSpeedOption = "--speed=";

void PrintHelp() {
    std::printf(
        "%s\n"
        "The Game of Life on a 320 x 200 screen, in a window.\n"
        "The title stands for a moment, then comes alive until you click or press a key,\n"
        "as the title bar says meanwhile.\n"
        "Then click a word of the menu on the bottom row: cadre chooses the frame,\n"
        "dessine flips its cells with the left button (the right button ends it), lance\n"
        "runs generations (a key or the left button stops them), fin quits.\n"
        "\n"
        "  --speed=N    runs go at N generations a second (1 to %ld)\n"
        "  --speed=max  runs go as fast as the machine allows, the latest generation\n"
        "               shown at each display refresh\n"
        "Without --speed a run shows one generation per display refresh. During a run,\n"
        "Alt+Up doubles the speed and Alt+Down halves it; the title bar shows it.\n"
        "\n"
        "Alt+Enter switches fullscreen. PrintScreen or F12 saves the picture as seen,\n"
        "a 1600 x 1200 PNG, in the current directory, or if it cannot be written there in the pictures folder\n"
        "(XDG_PICTURES_DIR), else in the home directory; the file's name is printed and\n"
        "shown in the title bar. A held key counts once.\n"
        "The manual page life(6) tells the rest.\n",
        kUsage, platform::window::kTopSpeed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "life: too many arguments; %s\n", kUsage);
        return 2;
    }
    if (argc == 2) {
        std::string_view argument = argv[1];
        if (argument == "--help") {
            PrintHelp();
            return 0;
        }
        if (argument == "--version") {
            std::printf("life %s\n", LIFE_VERSION);
            return 0;
        }
        if (argument == "--speed") {
            std::fprintf(stderr, "life: --speed needs a value, as in --speed=120 or --speed=max; %s\n", kUsage);
            return 2;
        }
        if (argument.starts_with(kSpeedOption)) {
            std::string_view value = argument.substr(kSpeedOption.size());
            auto speed = platform::window::ParseSpeed(value);
            if (!speed) {
                std::fprintf(stderr, "life: --speed takes a whole number from 1 to %ld, or max, not '%.*s'; %s\n",
                             platform::window::kTopSpeed, static_cast<int>(value.size()), value.data(), kUsage);
                return 2;
            }
            platform::window::SetRunSpeed(*speed);
        } else {
            std::fprintf(stderr, "life: unknown argument '%s'; %s\n", argv[1], kUsage);
            return 2;
        }
    }
    platform::overlay::SetFont(screen::Font8x8);
    if (auto reason = platform::window::StartDisplay()) {
        std::fprintf(stderr, "life: cannot open a window, no display available: %s\n", reason->c_str());
        return 1;
    }
    shell::RunProgram();
}
