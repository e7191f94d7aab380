// The handlers go in while the program loads: a window system takes tens of
// milliseconds to start, and a signal in that time must not kill the program with the
// signal's own status. The handler only notes the signal; the event pump ends the program.
#include "platform/window/termination.hpp"

#include <dlfcn.h>
#include <signal.h>

#include <csignal>

namespace platform::window::termination {
namespace {

volatile std::sig_atomic_t requested = 0;

void Note(int) { requested = 1; }

void Catch(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // Started with the signal ignored (a background job, nohup): it stays ignored.
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

bool CatchBoth() {
    Catch(SIGTERM);
    Catch(SIGINT);
    return true;
}

// Runs while the program loads, before main(); this file is always linked, since the
// event pump asks Requested().
const bool caught = CatchBoth();

}  // namespace

bool Requested() { return caught && requested != 0; }

void IgnoreDisplayErrors() {
    // SDL loads Xlib itself; without it loaded there is no X connection to quiet.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    using ErrorHandler = int (*)(void* display, void* event);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
        set([](void*, void*) { return 0; });
    }
    dlclose(x11);
}

}  // namespace platform::window::termination
