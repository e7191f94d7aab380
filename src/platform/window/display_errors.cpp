#include "platform/window/display_errors.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

#include "platform/window/termination.hpp"

namespace platform::window::display_errors {
namespace {

std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
std::atomic<unsigned long> count{0};

int OnError(Display*, XErrorEvent* error) {
    count.fetch_add(1, std::memory_order_relaxed);
    unsigned long window = watched.load(std::memory_order_relaxed);
    // A missing window or drawable, or an extension's error (GL's bad drawable), on our
    // own window: it no longer exists. A mismatch (focus on an unmapped window) does not say so.
    bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code >= 128;
    if (window != 0 && error->resourceid == window && aboutWindow) gone.store(true, std::memory_order_relaxed);
    return 0;
}

// The connection itself is lost: nothing more can be drawn or read. Xlib ends the
// program when this returns, so it ends it here, with the status already decided if
// there is one, else 1.
int OnConnectionLost(Display*) {
    int decided = termination::DecidedStatus();
    if (decided >= 0) _exit(decided);
    static const char message[] = "life: the connection to the display was lost\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(1);
}

}  // namespace

void Install() {
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void WatchWindow(unsigned long windowId) { watched.store(windowId, std::memory_order_relaxed); }

bool WindowGone() { return gone.load(std::memory_order_relaxed); }

unsigned long Count() { return count.load(std::memory_order_relaxed); }

}  // namespace platform::window::display_errors
