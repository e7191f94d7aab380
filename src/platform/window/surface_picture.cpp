// SDL would put even a window surface on a GPU texture unless told not to; through a
// software rasteriser that costs what this path saves. The surface is asked for at every
// picture: a resized window gets a new one.
#include "platform/window/surface_picture.hpp"

#include <vector>

#include "platform/platform.hpp"
#include "platform/window/picture_scale.hpp"

namespace platform::window::surface_picture {
namespace {

SDL_Window* window = nullptr;
// The taps for the destination and view they were made for.
Rect tapsFor{0, 0, 0, 0};
magnifier::View tapsView = magnifier::Whole();
std::vector<Tap> columns;
std::vector<Tap> rows;
// Where the surface's format is not 32-bit RGB, the picture is made here and converted.
std::vector<std::uint32_t> converted;

bool Direct(const SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The taps of the view's part of the screen, indexed into the whole screen.
void UpdateTaps(Rect destination, magnifier::View view) {
    if (destination.width == tapsFor.width && destination.height == tapsFor.height && view == tapsView) {
        tapsFor = destination;
        return;
    }
    Size factors = magnifier::PrescaleFactors(view, destination);
    Rect source = magnifier::Source(view);
    columns = AxisTaps(source.width, factors.width, destination.width);
    rows = AxisTaps(source.height, factors.height, destination.height);
    for (Tap& tap : columns) tap.index += source.x;
    for (Tap& tap : rows) tap.index += source.y;
    tapsFor = destination;
    tapsView = view;
}

// Black around the picture: the bars above, below, left and right of it.
void FillBars(SDL_Surface* surface, Rect picture) {
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.height, surface->w, surface->h - picture.y - picture.height},
        {0, picture.y, picture.x, picture.height},
        {picture.x + picture.width, picture.y, surface->w - picture.x - picture.width, picture.height},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
}

}  // namespace

bool Create(SDL_Window* target) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(target)) return false;
    window = target;
    tapsFor = Rect{0, 0, 0, 0};
    return true;
}

void Destroy() { window = nullptr; }  // the surface goes with the window

void Draw(const std::uint8_t* screen, const PaletteTable& table, magnifier::View view) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return;
    Rect picture = PictureRect(Size{surface->w, surface->h});
    if (picture.width <= 0 || picture.height <= 0) return;
    UpdateTaps(picture, view);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    FillBars(surface, picture);
    if (Direct(surface)) {
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch + picture.x * 4;
        ScaleScreen(screen, table, columns, rows, origin, surface->pitch);
    } else {
        converted.resize(static_cast<std::size_t>(picture.width) * picture.height);
        ScaleScreen(screen, table, columns, rows, converted.data(), picture.width * 4);
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch +
                       picture.x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_ARGB8888, converted.data(), picture.width * 4,
                          surface->format->format, origin, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void DrawOverlay(const overlay::Bitmap& bitmap, Rect where) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || bitmap.pixels.empty()) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(bitmap.pixels.data()),
                                                             bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to{where.x, where.y, where.width, where.height};
    SDL_BlitSurface(source, nullptr, surface, &to);
    SDL_FreeSurface(source);
}

void Present() {
    if (window) SDL_UpdateWindowSurface(window);
}

Size OutputSize() {
    Size size{0, 0};
    if (window) SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
    return size;
}

}  // namespace platform::window::surface_picture
