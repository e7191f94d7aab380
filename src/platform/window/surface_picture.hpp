// The software path: the CPU scales the picture into the window's own surface, which the
// window system shows as it is (shared memory on X11), with no renderer at all.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/magnifier.hpp"
#include "platform/message_overlay.hpp"
#include "platform/picture_layout.hpp"
#include "platform/window/palette_table.hpp"

namespace platform::window::surface_picture {

// Takes the window's surface; false, with SDL's error set, when the window system has
// none to give without a renderer.
bool Create(SDL_Window* window);
void Destroy();

// Draws the view's part of the screen through the palette into the picture's rectangle.
void Draw(const std::uint8_t* screen, const PaletteTable& table, magnifier::View view);
// Copies the message's bitmap over the picture just drawn (a no-op without one).
void DrawOverlay(const overlay::Bitmap& bitmap, Rect where);
void Present();

Size OutputSize();

}  // namespace platform::window::surface_picture
