// The menu on the text row: four captions, clicks judged where the button is released.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shell/screen_layout.hpp"

namespace shell {

struct MenuEntry {
    std::int16_t X1;
    std::int16_t Y1;
    std::int16_t X2;
    std::int16_t Y2;
    std::string_view Caption;
};

// The box of "fin" ends at x 168, inside its caption: only its first 13 columns answer.
inline constexpr std::array<MenuEntry, 4> MenuTable = {{
    {5, kTextRowTop, 45, kTextRowBottom, "cadre"},
    {50, kTextRowTop, 106, kTextRowBottom, "dessine"},
    {111, kTextRowTop, 151, kTextRowBottom, "lance"},
    {156, kTextRowTop, 168, kTextRowBottom, "fin"},
}};

// 1-4 for the first entry whose box holds (x, y), 0 for none.
std::int16_t HitMenu(std::int16_t x, std::int16_t y);

// Draws the menu and runs commands until "fin"; returns with the pointer hidden.
void MenuLoop();

}  // namespace shell
