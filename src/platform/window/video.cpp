// Window and picture. The picture is the 320 x 200 screen through the palette, enlarged
// by whole factors with sharp edges and scaled smoothly into the 4:3 rectangle, by one of
// the two paths (video_paths); the message standing goes over it. The window is mapped
// once its path has started, and its first picture is the first with anything drawn, so
// the title's words are the first thing it shows. The pacing decision is plain
// arithmetic on time points, so it can be tested with made-up clocks.
#include "platform/window/video.hpp"

#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/machine.hpp"
#include "platform/picture/messages.hpp"
#include "platform/picture/screen.hpp"
#include "platform/platform.hpp"
#include "platform/text.hpp"
#include "platform/window/selections.hpp"
#include "platform/window/session.hpp"
#include "platform/window/video_paths.hpp"

namespace platform::window::video {
namespace {

namespace messages = picture::messages;
namespace screen = picture::screen;
using picture::view::Size;
using video_paths::RenderPath;

// --- The pacing.

// Back-to-back presents this much faster than the refresh, this many times in a row,
// cannot have waited for it.
constexpr int kFastPresentsToDistrust = 8;

Clock::duration period = std::chrono::microseconds(16667);
bool vsyncPaces = false;
Clock::time_point slot{};
Clock::time_point lastPresent{};
int fastPresents = 0;

// --- The window.

SDL_Window* window = nullptr;
double refreshHz = 0;  // 0: unknown
bool vsyncAllowed = true;
// The next picture is drawn and shown whole: the window is new, was exposed or resized.
bool wholeDue = true;
// The program blanks the screen as it opens the window and draws its title a moment
// later: a picture of the blank screen would hold the words back by a refresh, so none is
// shown until something is drawn, or this long after the opening at most.
constexpr auto kLongestBlankHold = std::chrono::milliseconds(200);
bool shownSinceOpen = false;
Clock::time_point openedAt{};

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

video_paths::RenderPathChoice Choice() {
    const char* value = std::getenv("LIFE_RENDER_PATH");
    video_paths::RenderPathChoice choice = video_paths::ParseRenderPath(value ? value : "");
    if (!choice.problem.empty()) WriteErrorLine("life: " + choice.problem);
    return choice;
}

void CreateWindow(RenderPath first) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    Size size = picture::view::InitialWindowSize(Size{usable.w, usable.h});
    // Hidden until its picture can be drawn: a renderer takes tens of milliseconds to start.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    std::string name(session::kName);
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
        session::WatchWindow(info.info.x11.window);
        // The clipboard and drops are read on a connection of their own.
        selections::Attach(XDisplayString(info.info.x11.display), info.info.x11.window);
    }
    SDL_SetWindowMinimumSize(window, kScreenWidth / 2, kScreenHeight * 6 / 10);
    session::ApplyTitle();
}

// The renderer's vsync paces where it can be trusted; otherwise the schedule does.
void PaceThePath() {
    bool hardware = video_paths::Active() == RenderPath::Hardware;
    bool vsync = hardware && video_paths::VsyncTrusted() && refreshHz > 0;
    StartPacing(refreshHz, vsync);
    std::string gl = video_paths::GlRenderer();
    std::string how = hardware ? "renderer " + video_paths::RendererName() + (gl.empty() ? "" : " (" + gl + ")")
                               : std::string("window surface, scaled on the CPU");
    session::SetPacing(how, vsync, RefreshHz());
}

// The hardware path unless the renderer turns out to draw on the CPU; the software path
// unless the window system has no surface to give.
void StartPicture(const video_paths::RenderPathChoice& choice, RenderPath first) {
    refreshHz = RefreshRate();
    bool vsync = vsyncAllowed && refreshHz > 0;  // a display without a refresh rate has nothing to wait for
    RenderPath path = first;
    if (path == RenderPath::Hardware) {
        if (!video_paths::Start(RenderPath::Hardware, window, vsync)) {
            path = RenderPath::Software;
        } else if (!choice.forced &&
                   video_paths::IsSoftwareRasteriser(video_paths::RendererName(), video_paths::GlRenderer())) {
            video_paths::Stop();
            path = RenderPath::Software;
        }
    }
    if (path == RenderPath::Software && !video_paths::Start(RenderPath::Software, window, vsync)) {
        if (!video_paths::Start(RenderPath::Hardware, window, vsync)) Fail("cannot create a renderer for the window");
    }
    PaceThePath();
}

// The message standing, drawn for the output's size, kept while neither changes.
messages::Bitmap messageBitmap;
std::string messageText;
Size messageOutput{0, 0};

const messages::Bitmap& MessageBitmap(Size output) {
    if (messageText != messages::Standing() || messageOutput.width != output.width ||
        messageOutput.height != output.height) {
        messageText = messages::Standing();
        messageOutput = output;
        messageBitmap = messageText.empty() ? messages::Bitmap{} : messages::RenderFor(messageText, output);
    }
    return messageBitmap;
}

void Draw() {
    screen::Palette palette = screen::Colours(machine::Dac(), screen::Order::Argb);
    video_paths::Draw(ScreenMemory(), palette, picture::view::Current(), wholeDue);
    const messages::Bitmap& message = MessageBitmap(video_paths::OutputSize());
    video_paths::DrawOverlay(message, messages::Placement(message));
}

// Nothing drawn yet on a window just opened: its first picture waits.
bool HeldBlank() {
    return !shownSinceOpen && Clock::now() - openedAt < kLongestBlankHold && !screen::AnythingDrawn(ScreenMemory());
}

void Show() {
    Draw();
    std::this_thread::sleep_until(PresentSlot(Clock::now()));
    video_paths::Present();
    wholeDue = false;
    shownSinceOpen = true;
    Presented(Clock::now());
    screen::MarkShown(ScreenMemory(), machine::Dac());
    session::CountPicture(ScreenMemory());
}

}  // namespace

void Open() {
    if (window) return;
    video_paths::RenderPathChoice choice = Choice();
    RenderPath first = video_paths::FirstRenderPath(choice, GraphicsDevicePresent());
    CreateWindow(first);
    StartPicture(choice, first);
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    // The first picture waits for the first look at the window that finds something
    // drawn (the title's words).
    wholeDue = true;
    shownSinceOpen = false;
    openedAt = Clock::now();
    screen::RequestRepaint();
}

void Close() {
    session::WatchWindow(0);
    selections::Detach();
    video_paths::Stop();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool ShowIfChanged() {
    if (!window || !screen::PictureDue(ScreenMemory(), machine::Dac()) || HeldBlank()) return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        // Nowhere to show it, and some drivers block presents to hidden windows: keep
        // the pace without presenting; the window is repainted when it comes back.
        std::this_thread::sleep_for(PacingPeriod());
        return true;
    }
    Show();
    return true;
}

bool ShowIfDue() {
    if (!window) return false;
    Clock::time_point now = Clock::now();
    if (PresentSlot(now) > now || !screen::PictureDue(ScreenMemory(), machine::Dac()) || HeldBlank()) return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return false;
    Show();
    return true;
}

double RefreshHz() { return refreshHz > 0 ? refreshHz : 60.0; }

void AllowVsync(bool allow) {
    if (allow == vsyncAllowed) return;
    vsyncAllowed = allow;
    if (!window || video_paths::Active() != RenderPath::Hardware) return;
    video_paths::SetVsync(allow && refreshHz > 0);
    PaceThePath();
}

void HandleWindowEvent(const SDL_Event& event) {
    if (!window) return;
    if (event.type == SDL_RENDER_DEVICE_RESET) video_paths::DeviceReset();
    wholeDue = true;
    screen::RequestRepaint();
}

void ToggleFullscreen() {
    if (!window) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    wholeDue = true;
    screen::RequestRepaint();
}

SDL_Window* Window() { return window; }

Size WindowSize() {
    Size size{0, 0};
    if (window) SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

Size OutputSize() { return window ? video_paths::OutputSize() : Size{0, 0}; }

// --- The pacing.

void StartPacing(double hz, bool vsyncTrusted) {
    double rate = hz > 0 ? hz : 60.0;
    period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    vsyncPaces = vsyncTrusted;
    slot = Clock::time_point{};
    lastPresent = Clock::time_point{};
    fastPresents = 0;
}

Clock::time_point PresentSlot(Clock::time_point now) {
    if (vsyncPaces) return now;
    // After a pause or a late frame the schedule starts again from now; a frame less
    // than a period late is shown at once and the schedule catches up.
    if (now - slot > period) slot = now;
    return slot;
}

void Presented(Clock::time_point after) {
    if (vsyncPaces) {
        bool fast = lastPresent != Clock::time_point{} && after - lastPresent < period / 2;
        fastPresents = fast ? fastPresents + 1 : 0;
        if (fastPresents >= kFastPresentsToDistrust) {
            vsyncPaces = false;
            slot = after;
        }
    }
    lastPresent = after;
    if (!vsyncPaces) slot += period;
}

bool VsyncPaces() { return vsyncPaces; }
Clock::duration PacingPeriod() { return period; }

}  // namespace platform::window::video
