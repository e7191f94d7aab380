// The hardware path: SDL's renderer draws the picture, the screen texture enlarged by
// whole factors with sharp edges into a target texture and scaled smoothly from there.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/window/palette_table.hpp"
#include "platform/magnifier.hpp"
#include "platform/message_overlay.hpp"
#include "platform/picture_layout.hpp"

namespace platform::window::renderer_picture {

// Makes the renderer and its textures for the window; false, with SDL's error set, when
// no renderer can be had. `allowVsync`: let the renderer's vsync pace presents (not
// when the display has no refresh rate to wait for, or presents must never wait).
bool Create(SDL_Window* window, bool allowVsync);
void Destroy();

// Turns the renderer's vsync on (where it can be trusted) or off.
void SetVsync(bool allow);

std::string RendererName();  // SDL's name for it
std::string GlRenderer();    // the GL_RENDERER string, empty when not a GL renderer
bool VsyncTrusted();         // presents wait for the refresh (as far as can be told)

// Draws the screen through the palette into the frame being built, the view's part of it
// in the picture's rectangle; Present shows it.
void Draw(const std::uint8_t* screen, const PaletteTable& table, magnifier::View view);
// Copies the message's bitmap over the picture just drawn (a no-op without one).
void DrawOverlay(const overlay::Bitmap& bitmap, Rect where);
void Present();

// Every texture is gone with the device; make the screen texture again.
void DeviceReset();

Size OutputSize();

}  // namespace platform::window::renderer_picture
