// The menu on the text row: four captions, clicks judged where the button is released.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
    {5, 190, 45, 199, "cadre"},
    {50, 190, 106, 199, "dessine"},
    {111, 190, 151, 199, "lance"},
    {156, 190, 168, 199, "fin"},
}};

// 1-4 for the first entry whose box holds (x, y), 0 for none.
std::int16_t HitMenu(std::int16_t x, std::int16_t y);

// Draws the menu and runs commands until "fin"; returns with the pointer hidden.
void MenuLoop();

}  // namespace shell
