// The two paths behind one set of calls. On the hardware path a whole-number enlargement
// alone would not fill the window, and one smooth scale of the small texture would blur,
// while nearest-pixel scaling by 1.2 makes every fifth row taller: hence the two steps.
// On the software path SDL would put even a window surface on a GPU texture unless told
// not to, and through a software rasteriser that costs what the path saves; the surface
// is asked for at every picture, since a resized window gets a new one. Most destination
// pixels lie inside one enlarged source pixel and copy its colour; only those on a source
// pixel's edge blend two. Rows are scaled across once per source row and then copied, or
// blended in pairs, down the destination. Between two pictures of a run only a few screen
// rows change, each in a few columns: the software path scales again only the destination
// pixels that show them and hands the window system those rectangles alone, and the
// hardware path uploads only the changed rows of the screen texture.
#include "platform/window/video_paths.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/platform.hpp"
#include "platform/text.hpp"

namespace platform::window::video_paths {
namespace {

using picture::view::Rect;
using picture::view::Size;
using picture::view::View;
namespace view = picture::view;

RenderPath active = RenderPath::Hardware;

// --- The hardware path.

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_Texture* enlarged = nullptr;  // the whole-factor enlargement, scaled smoothly
Size enlargedSize{0, 0};
bool targetsWork = false;
bool vsyncCapable = false;  // the renderer has a vsync that waits
bool vsyncTrusted = false;
int maxTextureWidth = 0;
int maxTextureHeight = 0;
std::string name;
std::string glRenderer;
// What the screen texture holds, so that only changed rows are uploaded.
std::uint8_t textureScreen[kScreenBytes];
picture::screen::Palette texturePalette{};
bool textureValid = false;

void DestroyTextures() {
    textureValid = false;
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    enlarged = nullptr;
    screenTexture = nullptr;
    enlargedSize = Size{0, 0};
}

bool CreateScreenTexture() {
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
    if (!screenTexture) return false;
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
    return true;
}

void DestroyRenderer() {
    DestroyTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

// Read from the context the renderer made current; through SDL, so nothing links GL.
std::string ReadGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool CreateRenderer(SDL_Window* window, bool allowVsync) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;

    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    name = info.name ? info.name : "?";
    glRenderer = ReadGlRenderer();
    targetsWork = SDL_RenderTargetSupported(renderer);
    maxTextureWidth = info.max_texture_width;
    maxTextureHeight = info.max_texture_height;

    // A software renderer claims vsync and does not wait. Only the rest is trusted, and
    // the pacing still checks that presents really take a refresh.
    vsyncCapable = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    SetVsync(allowVsync);
    if (!CreateScreenTexture()) {
        DestroyRenderer();
        return false;
    }
    return true;
}

Size RendererOutputSize() {
    Size size{0, 0};
    if (renderer) SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

// The enlargement of the view's part of the screen for the current destination; without
// render targets (or if one cannot be made) the picture is scaled straight from the
// screen texture instead.
SDL_Texture* Enlargement(Rect destination, Rect source, View shown) {
    if (!targetsWork) return nullptr;
    Size factors = view::PrescaleFactors(shown, destination);
    if (maxTextureWidth > 0) factors.width = std::max(1, std::min(factors.width, maxTextureWidth / source.width));
    if (maxTextureHeight > 0) factors.height = std::max(1, std::min(factors.height, maxTextureHeight / source.height));
    Size size{source.width * factors.width, source.height * factors.height};
    if (enlarged && size.width == enlargedSize.width && size.height == enlargedSize.height) return enlarged;
    if (enlarged) SDL_DestroyTexture(enlarged);
    enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    enlargedSize = enlarged ? size : Size{0, 0};
    if (!enlarged) {
        targetsWork = false;
        return nullptr;
    }
    SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    return enlarged;
}

// The screen texture brought up to date: the span of rows that changed since the last
// upload, or all of it after a new palette or a new texture.
void UploadScreen(const std::uint8_t* screen, const picture::screen::Palette& palette) {
    if (!screenTexture) return;
    int first = 0;
    int last = kScreenHeight - 1;
    if (textureValid && palette == texturePalette) {
        ScreenChanges changed = ChangedRows(screen, textureScreen);
        while (first < kScreenHeight && changed[first].Empty()) ++first;
        if (first == kScreenHeight) return;
        while (changed[last].Empty()) --last;
    }
    SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screenTexture, &rows, &pixels, &pitch) != 0) return;
    auto* out = static_cast<std::uint8_t*>(pixels);
    for (int y = first; y <= last; ++y, out += pitch) {
        const std::uint8_t* in = screen + y * kScreenWidth;
        auto* row = reinterpret_cast<std::uint32_t*>(out);
        for (int x = 0; x < kScreenWidth; ++x) row[x] = palette[in[x]];
    }
    SDL_UnlockTexture(screenTexture);
    std::memcpy(textureScreen + first * kScreenWidth, screen + first * kScreenWidth,
                static_cast<std::size_t>(last - first + 1) * kScreenWidth);
    texturePalette = palette;
    textureValid = true;
}

void RendererDraw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shownView) {
    UploadScreen(screen, palette);

    Rect destination = view::PictureRect(RendererOutputSize());
    SDL_Rect where{destination.x, destination.y, destination.width, destination.height};
    Rect shown = view::Source(shownView);
    SDL_Rect part{shown.x, shown.y, shown.width, shown.height};
    SDL_Texture* source = screenTexture;
    const SDL_Rect* sourcePart = &part;
    if (SDL_Texture* big = Enlargement(destination, shown, shownView)) {
        if (SDL_SetRenderTarget(renderer, big) == 0) {
            SDL_RenderCopy(renderer, screenTexture, &part, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = big;
            sourcePart = nullptr;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, sourcePart, &where);
}

void RendererOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
    if (!renderer || bitmap.pixels.empty()) return;
    // Made for each picture the message stands on: a few a second at most, and tiny.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             bitmap.width, bitmap.height);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_Rect to{where.x, where.y, where.width, where.height};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_DestroyTexture(texture);
}

// --- The software path.

SDL_Window* surfaceWindow = nullptr;
// The taps for the destination and view they were made for.
Rect tapsFor{0, 0, 0, 0};
View tapsView = view::Whole();
std::vector<Tap> columns;
std::vector<Tap> rows;
// Where the surface's format is not 32-bit RGB, the picture is made here and converted.
std::vector<std::uint32_t> converted;

// What the surface holds, so that the next picture draws only what changed: its inputs,
// the surface and layout they were drawn for, and where the message went over them.
struct Drawn {
    bool valid = false;
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    Uint32 format = 0;
    Rect picture{0, 0, 0, 0};
    picture::screen::Palette palette{};
    std::uint8_t screen[kScreenBytes];
    Rect overlay{0, 0, 0, 0};  // nothing when empty
};
Drawn drawn;
// What the next present hands the window system: all of the surface, or these rects.
bool updateAll = false;
std::vector<SDL_Rect> updates;

bool CreateSurface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) return false;
    surfaceWindow = window;
    tapsFor = Rect{0, 0, 0, 0};
    drawn.valid = false;
    return true;
}

bool Direct(const SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The taps of the view's part of the screen, indexed into the whole screen; true when
// they are new.
bool UpdateTaps(Rect destination, View shown) {
    if (destination.width == tapsFor.width && destination.height == tapsFor.height && shown == tapsView) {
        tapsFor = destination;
        return false;
    }
    Size factors = view::PrescaleFactors(shown, destination);
    Rect source = view::Source(shown);
    columns = AxisTaps(source.width, factors.width, destination.width);
    rows = AxisTaps(source.height, factors.height, destination.height);
    for (Tap& tap : columns) tap.index += source.x;
    for (Tap& tap : rows) tap.index += source.y;
    tapsFor = destination;
    tapsView = shown;
    return true;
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

bool SameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// Scales the given pixels of each destination row into the surface (or through the
// conversion) and queues them for the window system, a rectangle for each run of
// neighbouring rows.
void WriteRows(SDL_Surface* surface, Rect picture, const std::uint8_t* screen,
               const picture::screen::Palette& palette, const std::vector<Span>& write) {
    if (Direct(surface)) {
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch + picture.x * 4;
        ScaleScreenRows(screen, palette, columns, rows, write, origin, surface->pitch);
    } else {
        converted.resize(static_cast<std::size_t>(picture.width) * picture.height);
        ScaleScreenRows(screen, palette, columns, rows, write, converted.data(), picture.width * 4);
    }
    for (int y = 0; y < picture.height;) {
        if (write[static_cast<std::size_t>(y)].Empty()) {
            ++y;
            continue;
        }
        Span across = write[static_cast<std::size_t>(y)];
        int end = y;
        for (; end < picture.height && !write[static_cast<std::size_t>(end)].Empty(); ++end) {
            across.first = std::min(across.first, write[static_cast<std::size_t>(end)].first);
            across.last = std::max(across.last, write[static_cast<std::size_t>(end)].last);
        }
        if (!Direct(surface)) {
            auto* origin = static_cast<std::uint8_t*>(surface->pixels) + (picture.y + y) * surface->pitch +
                           picture.x * surface->format->BytesPerPixel;
            SDL_ConvertPixels(picture.width, end - y, SDL_PIXELFORMAT_ARGB8888,
                              converted.data() + static_cast<std::size_t>(y) * picture.width, picture.width * 4,
                              surface->format->format, origin, surface->pitch);
        }
        if (!updateAll) {
            updates.push_back(SDL_Rect{picture.x + across.first, picture.y + y, across.last - across.first + 1, end - y});
        }
        y = end;
    }
}

// The whole surface drawn again: bars and every row.
void DrawWhole(SDL_Surface* surface, Rect picture, const std::uint8_t* screen,
               const picture::screen::Palette& palette) {
    FillBars(surface, picture);
    updateAll = true;
    updates.clear();
    WriteRows(surface, picture, screen, palette,
              std::vector<Span>(static_cast<std::size_t>(picture.height), Span{0, picture.width - 1}));
}

void Remember(SDL_Surface* surface, Rect picture, const std::uint8_t* screen,
              const picture::screen::Palette& palette) {
    drawn.valid = true;
    drawn.surface = surface;
    drawn.pixels = surface->pixels;
    drawn.width = surface->w;
    drawn.height = surface->h;
    drawn.pitch = surface->pitch;
    drawn.format = surface->format->format;
    drawn.picture = picture;
    drawn.palette = palette;
    std::memcpy(drawn.screen, screen, kScreenBytes);
}

// Whether the surface still holds the last picture as it was drawn, for this layout.
bool StillDrawn(const SDL_Surface* surface, Rect picture, const picture::screen::Palette& palette) {
    return drawn.valid && drawn.surface == surface && drawn.pixels == surface->pixels && drawn.width == surface->w &&
           drawn.height == surface->h && drawn.pitch == surface->pitch && drawn.format == surface->format->format &&
           SameRect(drawn.picture, picture) && drawn.palette == palette;
}

void SurfaceDraw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shown, bool whole) {
    updateAll = false;
    updates.clear();
    SDL_Surface* surface = surfaceWindow ? SDL_GetWindowSurface(surfaceWindow) : nullptr;
    if (!surface) return;
    Rect picture = view::PictureRect(Size{surface->w, surface->h});
    if (picture.width <= 0 || picture.height <= 0) return;
    bool newTaps = UpdateTaps(picture, shown);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (whole || newTaps || !StillDrawn(surface, picture, palette)) {
        DrawWhole(surface, picture, screen, palette);
        drawn.overlay = Rect{0, 0, 0, 0};
    } else {
        WriteRows(surface, picture, screen, palette, PixelsShowing(columns, rows, ChangedRows(screen, drawn.screen)));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Remember(surface, picture, screen, palette);
}

void SurfaceOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
    SDL_Surface* surface = surfaceWindow ? SDL_GetWindowSurface(surfaceWindow) : nullptr;
    if (!surface || !drawn.valid || drawn.surface != surface) return;
    if (bitmap.pixels.empty()) where = Rect{0, 0, 0, 0};
    // A message that goes, or shrinks, leaves picture behind it: the picture is drawn
    // again whole under what stands now.
    Rect before = drawn.overlay;
    bool uncovered = before.width > 0 && before.height > 0 &&
                     !(before.x >= where.x && before.y >= where.y && before.x + before.width <= where.x + where.width &&
                       before.y + before.height <= where.y + where.height);
    if (uncovered && !updateAll) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        DrawWhole(surface, drawn.picture, drawn.screen, drawn.palette);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    drawn.overlay = where;
    if (bitmap.pixels.empty()) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(bitmap.pixels.data()),
                                                             bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to{where.x, where.y, where.width, where.height};
    SDL_BlitSurface(source, nullptr, surface, &to);
    SDL_FreeSurface(source);
    if (!updateAll) updates.push_back(to);
}

void SurfacePresent() {
    if (!surfaceWindow) return;
    if (updateAll) {
        SDL_UpdateWindowSurface(surfaceWindow);
    } else if (!updates.empty()) {
        SDL_UpdateWindowSurfaceRects(surfaceWindow, updates.data(), static_cast<int>(updates.size()));
    }
    updateAll = false;
    updates.clear();
}

Size SurfaceOutputSize() {
    Size size{0, 0};
    if (surfaceWindow) SDL_GetWindowSizeInPixels(surfaceWindow, &size.width, &size.height);
    return size;
}

// --- The CPU's scaling.

// Scaled source rows, two at a time: the one a destination row starts in and the next,
// each for the part of the row it was scaled for.
std::vector<std::uint32_t> scaled[2];
int scaledIndex[2] = {-1, -1};
Span scaledPart[2];

// Blends two ARGB pixels, red and blue in one multiply, green in another.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t w = static_cast<std::uint32_t>(weight);
    std::uint32_t keep = 256 - w;
    std::uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    std::uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

void ScaleRow(const std::uint8_t* source, const picture::screen::Palette& palette, const std::vector<Tap>& across,
              Span part, std::uint32_t* out) {
    for (std::size_t x = static_cast<std::size_t>(part.first); x <= static_cast<std::size_t>(part.last); ++x) {
        const Tap& tap = across[x];
        std::uint32_t left = palette[source[tap.index]];
        out[x] = tap.weight == 0 ? left : Blend(left, palette[source[tap.index + 1]], tap.weight);
    }
}

// --- The choice.

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool HasWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        std::size_t end = at + word.size();
        bool endsWord = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

bool Start(RenderPath path, SDL_Window* window, bool allowVsync) {
    bool started = path == RenderPath::Hardware ? CreateRenderer(window, allowVsync) : CreateSurface(window);
    if (started) active = path;
    return started;
}

void Stop() {
    DestroyRenderer();
    surfaceWindow = nullptr;  // the surface goes with the window
    drawn.valid = false;
}

RenderPath Active() { return active; }

void SetVsync(bool allow) {
    if (!renderer) return;
    vsyncTrusted = allow && vsyncCapable;
    SDL_RenderSetVSync(renderer, vsyncTrusted ? 1 : 0);  // off, else SDL's own simulated wait adds to ours
}

std::string RendererName() { return name; }
std::string GlRenderer() { return glRenderer; }
bool VsyncTrusted() { return vsyncTrusted; }

void Draw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shown, bool whole) {
    if (active == RenderPath::Hardware) {
        RendererDraw(screen, palette, shown);
    } else {
        SurfaceDraw(screen, palette, shown, whole);
    }
}

void DrawOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
    if (active == RenderPath::Hardware) {
        RendererOverlay(bitmap, where);
    } else {
        SurfaceOverlay(bitmap, where);
    }
}

void Present() {
    if (active == RenderPath::Hardware) {
        SDL_RenderPresent(renderer);
    } else {
        SurfacePresent();
    }
}

void DeviceReset() {
    if (active != RenderPath::Hardware) return;
    DestroyTextures();
    CreateScreenTexture();
    targetsWork = SDL_RenderTargetSupported(renderer);
}

Size OutputSize() { return active == RenderPath::Hardware ? RendererOutputSize() : SurfaceOutputSize(); }

// --- The choice.

RenderPathChoice ParseRenderPath(std::string_view value) {
    if (value.empty()) return {};
    if (value == "soft") return {RenderPath::Software, ""};
    if (value == "hard") return {RenderPath::Hardware, ""};
    return {std::nullopt, "LIFE_RENDER_PATH is '" + Printable(value) + "', not soft or hard: ignored"};
}

RenderPath FirstRenderPath(const RenderPathChoice& choice, bool graphicsDevicePresent) {
    if (choice.forced) return *choice.forced;
    return graphicsDevicePresent ? RenderPath::Hardware : RenderPath::Software;
}

bool IsSoftwareRasteriser(std::string_view rendererName, std::string_view glRendererName) {
    if (rendererName == "software") return true;
    std::string gl = Lower(glRendererName);
    // Mesa's llvmpipe, softpipe, swrast and OpenSWR; Windows' WARP behind GL on WSL.
    for (std::string_view known : {"llvmpipe", "softpipe", "swrast", "swr", "software rasterizer", "basic render"}) {
        if (HasWord(gl, known)) return true;
    }
    return false;
}

// --- The CPU's scaling.

std::vector<Tap> AxisTaps(int sourceSize, int factor, int destinationSize) {
    std::vector<Tap> taps;
    if (sourceSize <= 0 || factor <= 0 || destinationSize <= 0) return taps;
    taps.reserve(static_cast<std::size_t>(destinationSize));
    const int enlargedSize = sourceSize * factor;
    for (int d = 0; d < destinationSize; ++d) {
        // Where the destination pixel's centre falls among the enlarged pixels' centres.
        double position = (d + 0.5) * enlargedSize / destinationSize - 0.5;
        int first = static_cast<int>(std::floor(position));
        double fraction = position - first;
        if (first < 0) {
            first = 0;
            fraction = 0;
        }
        if (first >= enlargedSize - 1) {
            first = enlargedSize - 1;
            fraction = 0;
        }
        int index = first / factor;
        bool acrossEdge = (first + 1) / factor != index;  // the next enlarged pixel is the next source pixel
        int weight = acrossEdge ? static_cast<int>(std::lround(fraction * 256)) : 0;
        if (weight >= 256) {
            ++index;
            weight = 0;
        }
        taps.push_back(Tap{index, weight});
    }
    return taps;
}

void ScaleScreen(const std::uint8_t* screen, const picture::screen::Palette& palette, const std::vector<Tap>& across,
                 const std::vector<Tap>& down, void* pixels, int pitchBytes) {
    const Span all{0, static_cast<int>(across.size()) - 1};
    ScaleScreenRows(screen, palette, across, down, std::vector<Span>(down.size(), all), pixels, pitchBytes);
}

ScreenChanges ChangedRows(const std::uint8_t* screen, const std::uint8_t* before) {
    ScreenChanges changes{};
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* now = screen + y * kScreenWidth;
        const std::uint8_t* then = before + y * kScreenWidth;
        if (std::memcmp(now, then, kScreenWidth) == 0) continue;
        int first = 0;
        int last = kScreenWidth - 1;
        while (now[first] == then[first]) ++first;
        while (now[last] == then[last]) --last;
        changes[y] = Span{first, last};
    }
    return changes;
}

std::vector<Span> PixelsShowing(const std::vector<Tap>& across, const std::vector<Tap>& down,
                                const ScreenChanges& changes) {
    std::vector<Span> write(down.size());
    auto join = [](Span a, Span b) {
        if (a.Empty()) return b;
        if (b.Empty()) return a;
        return Span{std::min(a.first, b.first), std::max(a.last, b.last)};
    };
    for (std::size_t d = 0; d < down.size(); ++d) {
        const Tap& tap = down[d];
        Span source = changes[tap.index];
        if (tap.weight > 0) source = join(source, changes[tap.index + 1]);
        if (source.Empty()) continue;
        // The taps go forward only: the columns that show the span are one run of them.
        auto from = std::partition_point(across.begin(), across.end(), [&](const Tap& column) {
            return column.index + (column.weight > 0 ? 1 : 0) < source.first;
        });
        auto to = std::partition_point(from, across.end(), [&](const Tap& column) { return column.index <= source.last; });
        if (from != to) write[d] = Span{static_cast<int>(from - across.begin()), static_cast<int>(to - across.begin()) - 1};
    }
    return write;
}

void ScaleScreenRows(const std::uint8_t* screen, const picture::screen::Palette& palette,
                     const std::vector<Tap>& across, const std::vector<Tap>& down, const std::vector<Span>& write,
                     void* pixels, int pitchBytes) {
    if (across.empty()) return;
    for (auto& row : scaled) row.resize(across.size());
    scaledIndex[0] = scaledIndex[1] = -1;
    // The slot holding source row `index` scaled over `part`, never the one in `keep`.
    auto scaledRow = [&](int index, Span part, int keep) -> int {
        for (int k = 0; k < 2; ++k) {
            if (scaledIndex[k] == index && scaledPart[k].first <= part.first && scaledPart[k].last >= part.last) return k;
        }
        int k = scaledIndex[0] == index ? 0 : scaledIndex[1] == index ? 1 : -1;
        // Rows only move down, so the lower-numbered one is no longer needed.
        if (k < 0) k = keep >= 0 ? 1 - keep : scaledIndex[0] < scaledIndex[1] ? 0 : 1;
        ScaleRow(screen + index * kScreenWidth, palette, across, part, scaled[k].data());
        scaledIndex[k] = index;
        scaledPart[k] = part;
        return k;
    };

    auto* outRow = static_cast<std::uint8_t*>(pixels);
    for (std::size_t d = 0; d < down.size(); ++d, outRow += pitchBytes) {
        const Span part = write[d];
        if (part.Empty()) continue;
        const Tap& tap = down[d];
        auto* out = reinterpret_cast<std::uint32_t*>(outRow);
        const int topSlot = scaledRow(tap.index, part, -1);
        const std::uint32_t* top = scaled[topSlot].data();
        if (tap.weight == 0) {
            std::memcpy(out + part.first, top + part.first,
                        static_cast<std::size_t>(part.last - part.first + 1) * sizeof(std::uint32_t));
        } else {
            const std::uint32_t* bottom = scaled[scaledRow(tap.index + 1, part, topSlot)].data();
            for (int x = part.first; x <= part.last; ++x) out[x] = Blend(top[x], bottom[x], tap.weight);
        }
    }
}

}  // namespace platform::window::video_paths
