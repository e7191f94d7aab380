// Writes on standard output the screen as the title's words alone leave it: 64,000
// bytes, pixel (x, y) at x + 320 y, "JEU DE LA VIE" from the font at (108, 96) in colour
// 15 on the black of the mode switch. The window's and the page's tests compare the
// first picture they show with it.
#include <cstdio>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

int main() {
    constexpr std::string_view kTitle = "JEU DE LA VIE";
    std::vector<unsigned char> screen(320 * 200, 0);
    for (std::size_t k = 0; k < kTitle.size(); ++k) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (screen::Font8x8[8 * static_cast<unsigned char>(kTitle[k]) + row] >> column & 1) {
                    screen[108 + 8 * k + column + 320 * (96 + row)] = 15;
                }
            }
        }
    }
    return std::fwrite(screen.data(), 1, screen.size(), stdout) == screen.size() ? 0 : 1;
}
