// For bench/window_measure.sh: an X client beside `life` that times, from outside, how
// long after the window is mapped the title's words are on it. It sees the MapNotify on
// the root window (the window manager's frame, or the window itself without one), finds
// the window by its name, then reads back the band of the picture where the words stand
// every millisecond until a pixel there is lit. It prints both moments as wall-clock
// nanoseconds, for the script to set against the start it took:
//   mapped NS words NS
// Built by the script with the system's compiler: c++ -O2 words_watch.cpp -lX11.
//   words_watch TITLE TIMEOUT_SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

long long WallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Named(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || name == nullptr) return false;
    bool match = std::strncmp(name, title.c_str(), title.size()) == 0;
    XFree(name);
    return match;
}

// The window with the title at or under `window`, a few levels down (a frame holds it).
Window Find(Display* display, Window window, const std::string& title, int depth) {
    if (Named(display, window, title)) return window;
    if (depth == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = Find(display, children[i], title, depth - 1);
    if (children) XFree(children);
    return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether the band of the 4:3 picture where the words stand (screen rows 96-103,
// columns 108-211) has a lit pixel.
bool WordsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    int width = attributes.width, height = attributes.height;
    int pw = width, ph = height;
    if (width * 3 >= height * 4) pw = (height * 4 + 1) / 3; else ph = (width * 3 + 2) / 4;
    int px = (width - pw) / 2, py = (height - ph) / 2;
    int x0 = px + 108 * pw / 320, x1 = px + 212 * pw / 320;
    int y0 = py + 96 * ph / 200, y1 = py + 104 * ph / 200;
    if (x1 <= x0 || y1 <= y0) return false;
    XImage* image = XGetImage(display, window, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < y1 - y0 && !lit; ++y) {
        for (int x = 0; x < x1 - x0 && !lit; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            lit = ((pixel >> 16) & 0xFF) > 0x40 || ((pixel >> 8) & 0xFF) > 0x40 || (pixel & 0xFF) > 0x40;
        }
    }
    XDestroyImage(image);
    return lit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: words_watch TITLE TIMEOUT_SECONDS\n");
        return 2;
    }
    const std::string title = argv[1];
    const long long deadline = WallNs() + std::atoll(argv[2]) * 1000000000LL;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "words_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);  // a window may go while it is looked at
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    long long mapped = 0;
    Window window = 0;
    while (window == 0) {
        if (WallNs() > deadline) return 1;
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        long long at = WallNs();
        window = Find(display, event.xmap.window, title, 3);
        if (window != 0) mapped = at;
    }
    while (!WordsShown(display, window)) {
        if (WallNs() > deadline) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("mapped %lld words %lld\n", mapped, WallNs());
    XCloseDisplay(display);
    return 0;
}
