// The handlers go in while the program loads: a window system takes tens of
// milliseconds to start, and a signal in that time must not kill the program with the
// signal's own status. The handler only notes the signal and arms the watchdog; the
// event pump ends the program, unless it is stuck (in a call to a display that does not
// answer, say), when the watchdog does.
#include "platform/window/termination.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace platform::window::termination {
namespace {

// Whole seconds: alarm() is what a signal handler may call.
constexpr unsigned kGraceSeconds = 1;

volatile std::sig_atomic_t requested = 0;
volatile std::sig_atomic_t decided = -1;

void Note(int) {
    requested = 1;
    if (decided < 0) decided = 0;
    alarm(kGraceSeconds);
}

void Leave(int) { _exit(decided < 0 ? 0 : decided); }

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

bool CatchAll() {
    Catch(SIGTERM);
    Catch(SIGINT);
    struct sigaction watchdog {};
    watchdog.sa_handler = Leave;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    return true;
}

// Runs while the program loads, before main(); this file is always linked, since the
// event pump asks Requested().
const bool caught = CatchAll();

}  // namespace

bool Requested() { return caught && requested != 0; }

void Decide(int status) {
    // A signal's end came first: it keeps its status.
    if (decided < 0) decided = status;
    alarm(kGraceSeconds);
}

int DecidedStatus() { return decided; }

}  // namespace platform::window::termination
