// Window and picture. The picture is the 320 x 200 screen through the palette, enlarged
// by whole factors with sharp edges and scaled smoothly into the 4:3 rectangle, either
// by the renderer (a graphics processor does it for next to nothing) or by the CPU into
// the window's own surface (cheaper than a software rasteriser doing the same).
#include "platform/window/presentation.hpp"

#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.hpp"
#include "platform/machine.hpp"
#include "platform/change_detect.hpp"
#include "platform/magnifier.hpp"
#include "platform/message_overlay.hpp"
#include "platform/window/display_errors.hpp"
#include "platform/window/frame_pacer.hpp"
#include "platform/window/palette_table.hpp"
#include "platform/window/render_path.hpp"
#include "platform/window/renderer_picture.hpp"
#include "platform/window/statistics.hpp"
#include "platform/window/surface_picture.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::presentation {
namespace {

SDL_Window* window = nullptr;
RenderPath path = RenderPath::Hardware;
double refreshHz = 0;  // 0: unknown
bool vsyncAllowed = true;

[[noreturn]] void Fail(const char* what) {
    std::string message = std::string("life: ") + what + ": " + Printable(SDL_GetError());
    Close();
    WriteErrorLine(message);
    EndProgram(1);
}

// A kernel graphics driver's device node, or a vendor's: without any, GL can only be
// a software rasteriser.
bool GraphicsDevicePresent() {
    if (access("/dev/nvidiactl", F_OK) == 0 || access("/dev/dxg", F_OK) == 0) return true;
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = readdir(dri)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0 || std::strncmp(entry->d_name, "card", 4) == 0) found = true;
    }
    closedir(dri);
    return found;
}

double RefreshRate() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

RenderPathChoice Choice() {
    const char* value = std::getenv("LIFE_RENDER_PATH");
    RenderPathChoice choice = ParseRenderPath(value ? value : "");
    if (!choice.problem.empty()) WriteErrorLine("life: " + choice.problem);
    return choice;
}

void CreateWindow(RenderPath first) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    Size size = InitialWindowSize(Size{usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string name(title::kName);
    // Made for GL at once, so that the renderer does not make the window again.
    if (first == RenderPath::Hardware) {
        window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, flags | SDL_WINDOW_OPENGL);
    }
    if (!window) {
        window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, flags);
    }
    if (!window) Fail("cannot open the window");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_errors::WatchWindow(info.info.x11.window);
    }
    SDL_SetWindowMinimumSize(window, kScreenWidth / 2, kScreenHeight * 6 / 10);
    title::Apply();
}

// The hardware path unless the renderer turns out to draw on the CPU; the software path
// unless the window system has no surface to give.
void StartPacing() {
    bool vsync = path == RenderPath::Hardware && renderer_picture::VsyncTrusted() && refreshHz > 0;
    pacing::Start(refreshHz, vsync);
    std::string how = path == RenderPath::Hardware
                          ? "renderer " + renderer_picture::RendererName() +
                                (renderer_picture::GlRenderer().empty() ? "" : " (" + renderer_picture::GlRenderer() + ")")
                          : std::string("window surface, scaled on the CPU");
    stats::SetPacing(how, vsync, RefreshHz());
}

void StartPicture(const RenderPathChoice& choice, RenderPath first) {
    refreshHz = RefreshRate();
    double hz = vsyncAllowed ? refreshHz : 0;  // a display without a refresh rate has nothing to wait for
    path = first;
    if (path == RenderPath::Hardware) {
        if (!renderer_picture::Create(window, hz > 0)) {
            path = RenderPath::Software;
        } else if (!choice.forced &&
                   IsSoftwareRasteriser(renderer_picture::RendererName(), renderer_picture::GlRenderer())) {
            renderer_picture::Destroy();
            path = RenderPath::Software;
        }
    }
    if (path == RenderPath::Software && !surface_picture::Create(window)) {
        if (!renderer_picture::Create(window, hz > 0)) Fail("cannot create a renderer for the window");
        path = RenderPath::Hardware;
    }
    StartPacing();
}

// The message standing, drawn for the output's size, kept while neither changes.
overlay::Bitmap messageBitmap;
std::string messageText;
int messageScale = 0;

const overlay::Bitmap& MessageBitmap(Size output, int& scale) {
    scale = overlay::ScaleFor(output, overlay::Standing().size());
    if (messageText != overlay::Standing() || messageScale != scale) {
        messageText = overlay::Standing();
        messageScale = scale;
        messageBitmap = messageText.empty() ? overlay::Bitmap{} : overlay::Render(messageText, scale);
    }
    return messageBitmap;
}

void Draw() {
    PaletteTable table = BuildPaletteTable(machine::Dac());
    int scale = 1;
    if (path == RenderPath::Hardware) {
        renderer_picture::Draw(ScreenMemory(), table, magnifier::Current());
        const overlay::Bitmap& message = MessageBitmap(renderer_picture::OutputSize(), scale);
        renderer_picture::DrawOverlay(message, overlay::Placement(message, scale));
    } else {
        surface_picture::Draw(ScreenMemory(), table, magnifier::Current());
        const overlay::Bitmap& message = MessageBitmap(surface_picture::OutputSize(), scale);
        surface_picture::DrawOverlay(message, overlay::Placement(message, scale));
    }
}

void Show() {
    Draw();
    std::this_thread::sleep_until(pacing::PresentSlot(pacing::Clock::now()));
    if (path == RenderPath::Hardware) {
        renderer_picture::Present();
    } else {
        surface_picture::Present();
    }
    pacing::Presented(pacing::Clock::now());
    change::MarkShown(ScreenMemory(), machine::Dac());
    stats::CountPicture(ScreenMemory());
}

}  // namespace

void Open() {
    if (window) return;
    RenderPathChoice choice = Choice();
    RenderPath first = FirstRenderPath(choice, GraphicsDevicePresent());
    CreateWindow(first);
    StartPicture(choice, first);
    SDL_StartTextInput();
    change::RequestRepaint();
    Show();
}

void Close() {
    display_errors::WatchWindow(0);
    renderer_picture::Destroy();
    surface_picture::Destroy();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool IsOpen() { return window != nullptr; }

bool ShowIfChanged() {
    if (!window || !change::PictureDue(ScreenMemory(), machine::Dac())) return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        // Nowhere to show it, and some drivers block presents to hidden windows: keep
        // the pace without presenting; the window is repainted when it comes back.
        std::this_thread::sleep_for(pacing::Period());
        return true;
    }
    Show();
    return true;
}

bool ShowIfDue() {
    if (!window) return false;
    pacing::Clock::time_point now = pacing::Clock::now();
    if (pacing::PresentSlot(now) > now || !change::PictureDue(ScreenMemory(), machine::Dac())) return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return false;
    Show();
    return true;
}

double RefreshHz() { return refreshHz > 0 ? refreshHz : 60.0; }

void AllowVsync(bool allow) {
    if (allow == vsyncAllowed) return;
    vsyncAllowed = allow;
    if (!window || path != RenderPath::Hardware) return;
    renderer_picture::SetVsync(allow && refreshHz > 0);
    StartPacing();
}

void HandleWindowEvent(const SDL_Event& event) {
    if (!window) return;
    if (event.type == SDL_RENDER_DEVICE_RESET && path == RenderPath::Hardware) renderer_picture::DeviceReset();
    change::RequestRepaint();
}

void ToggleFullscreen() {
    if (!window) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    change::RequestRepaint();
}

SDL_Window* Window() { return window; }

Size WindowSize() {
    Size size{0, 0};
    if (window) SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

Size OutputSize() {
    if (!window) return Size{0, 0};
    return path == RenderPath::Hardware ? renderer_picture::OutputSize() : surface_picture::OutputSize();
}

}  // namespace platform::window::presentation
