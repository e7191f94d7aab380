// The title is set only when its text changes: each change is a round of window-manager
// work. The count in it is the program's, through the frame main handed over.
// The signal handlers go in while the program loads: a window system takes tens of
// milliseconds to start, and a signal in that time must not kill the program with the
// signal's own status. A handler only notes the signal and arms the watchdog; the event
// pump ends the program, unless it is stuck (in a call to a display that does not answer,
// say), when the watchdog does. Once the window system has shut down the watchdog is
// disarmed for good, so that the rest of the end, whatever it takes, is the program's
// own. The statistics' counters stay cheap when disabled: an increment and nothing else.
#include "platform/window/session.hpp"

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.hpp"
#include "platform/machine.hpp"
#include "platform/picture/messages.hpp"
#include "platform/picture/screen.hpp"
#include "platform/platform.hpp"
#include "platform/window/video.hpp"

namespace platform::window::session {
namespace {

using Clock = std::chrono::steady_clock;
namespace messages = picture::messages;

// --- The title bar.

constexpr std::chrono::seconds kMessageTime{4};
// A run changes the count at every generation: the title bar, whose every change is a
// round of window-manager work, follows it at this pace.
constexpr std::chrono::milliseconds kCountInterval{100};

std::string shown;
bool titleStarted = false;  // the window has opened once: the hint has had its start
std::string message;        // in the count's place until messageEnds; empty when none
Clock::time_point messageEnds{};
Clock::time_point countLooked{};

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void NoteTitle(const std::string& text);

void GiveTitle() {
    SDL_Window* window = video::Window();
    if (window == nullptr) return;
    SDL_SetWindowTitle(window, shown.c_str());
    NoteTitle(shown);
}

void SetTitle(const std::string& text) {
    if (text == shown) return;
    shown = text;
    GiveTitle();
}

// The title as it stands now, the count and the pattern's name looked at afresh.
std::string Compose() {
    countLooked = Clock::now();
    const machine::Frame& frame = machine::CurrentFrame();
    std::optional<machine::FrameCount> count;
    if (frame.count != nullptr) count = frame.count();
    const std::string name = frame.name != nullptr ? frame.name() : std::string();
    const std::string_view hint = messages::HintStands() ? messages::kStartHint : std::string_view();
    return TitleText(count, name, hint, message);
}

void Retitle() { SetTitle(Compose()); }

// --- The end.

// Whole seconds: alarm() is what a signal handler may call.
constexpr unsigned kGraceSeconds = 1;

volatile std::sig_atomic_t requested = 0;
volatile std::sig_atomic_t decided = -1;
volatile std::sig_atomic_t shutDown = 0;     // the window system: the watchdog is no longer armed
volatile std::sig_atomic_t sayWatchdog = 0;  // the statistics are on
Clock::time_point decidedAt{};

void Note(int) {
    requested = 1;
    if (decided < 0) decided = 0;
    if (shutDown == 0) alarm(kGraceSeconds);
}

void Leave(int) {
    if (sayWatchdog != 0) {
        static const char line[] = "window stats: the end was the watchdog's\n";
        ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
        (void)ignored;
    }
    _exit(decided < 0 ? 0 : decided);
}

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
// event pump asks EndRequested().
const bool caught = CatchAll();

// --- The X server's errors.

std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
std::atomic<unsigned long> errors{0};

int OnError(Display*, XErrorEvent* error) {
    errors.fetch_add(1, std::memory_order_relaxed);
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
    int status = DecidedStatus();
    if (status >= 0) _exit(status);
    static const char message[] = "life: the connection to the display was lost\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(1);
}

// --- The statistics.

// Taken while the program loads, as close to its start as this code gets.
const Clock::time_point loaded = Clock::now();

bool enabled = false;
long long pictures = 0;
long long polls = 0;
long long picturesThisSecond = 0;
long long pollsThisSecond = 0;
Clock::time_point secondStarted{};
double firstPictureMs = -1;
// Keyboard tests of the run going on (the title's too): the program tests the keyboard
// once a generation and once more as the run ends (for a key to take), and a poll with
// no test since the one before means the run is over.
long long runTests = 0;
long long runsEnded = 0;
bool testedSincePoll = false;
double firstDrawnMs = -1;
long long titles = 0;
std::string pictureMessage;  // what stood on the last picture shown
long long picturesBeforeDrawn = 0;
std::string firstPictureFile;
std::string pacing = "no window opened";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void TickSecond() {
    Clock::time_point now = Clock::now();
    if (secondStarted == Clock::time_point{}) secondStarted = now;
    if (now - secondStarted < std::chrono::seconds(1)) return;
    std::fprintf(stderr, "window stats: at %.1f s: %lld pictures, %lld polls in %.3f s\n", MsSince(loaded) / 1000,
                 picturesThisSecond, pollsThisSecond,
                 std::chrono::duration<double>(now - secondStarted).count());
    picturesThisSecond = 0;
    pollsThisSecond = 0;
    secondStarted = now;
}

// Each text the title bar is given, with its moment, so that a test can tell how often
// the count changes it.
void NoteTitle(const std::string& text) {
    ++titles;
    if (enabled) std::fprintf(stderr, "window stats: title at %.1f ms: %s\n", MsSince(loaded), text.c_str());
}

// Whole or not at all, so that a reader never finds half of it.
void WriteFirstPicture(const std::uint8_t* screen) {
    const std::string_view bytes(reinterpret_cast<const char*>(screen), kScreenBytes);
    if (files::WriteFile(firstPictureFile, files::FromBytes(bytes))) {
        WriteErrorLine("life: cannot write the first picture to " + firstPictureFile);
    }
}

}  // namespace

// --- The title bar.

void ShowMessage(std::string_view text) {
    message = text;
    messageEnds = Clock::now() + kMessageTime;
    Retitle();
    messages::Show(text, NowMs());
}

void TickTitle() {
    messages::Expire(NowMs());
    const Clock::time_point now = Clock::now();
    if (!message.empty() && now >= messageEnds) {
        message.clear();
        Retitle();
    } else if (now - countLooked >= kCountInterval) {
        Retitle();
    }
}

void MenuBack() { Retitle(); }

void EndStartHint() {
    if (messages::EndStartHint()) Retitle();
}

void ApplyTitle() {
    if (!titleStarted) {
        titleStarted = true;
        messages::StartHint(messages::kStartHint, NowMs());
        // A message given before there was a window (a pattern refused on the command
        // line, from the desktop) stands over the hint, for its whole time from now.
        if (!message.empty()) {
            messageEnds = Clock::now() + kMessageTime;
            messages::Show(message, NowMs());
        }
    }
    shown = Compose();
    GiveTitle();
}

std::string TitleText(std::optional<machine::FrameCount> count, std::string_view name, std::string_view hint,
                      std::string_view message) {
    std::string text(kName);
    if (!name.empty()) text.append(" - ").append(name);
    if (!message.empty()) return text.append(" - ").append(message);
    if (!hint.empty()) return text.append(" - ").append(hint);
    if (!count) return text;
    text.append(" - generation ").append(std::to_string(count->generation)).append(", ");
    text.append(std::to_string(count->population)).append(count->population == 1 ? " cell" : " cells");
    return text;
}

// --- The end.

bool EndRequested() { return caught && requested != 0; }

void DecideEnd(int status) {
    // A signal's end came first: it keeps its status.
    if (decided < 0) decided = status;
    if (decidedAt == Clock::time_point{}) decidedAt = Clock::now();
    if (shutDown == 0) alarm(kGraceSeconds);
}

void WindowSystemShutDown() {
    shutDown = 1;
    alarm(0);
    if (enabled) {
        std::fprintf(stderr, "window stats: the end by the program's own path, %.1f ms after it was decided\n",
                     decidedAt == Clock::time_point{} ? 0.0 : MsSince(decidedAt));
    }
}

int DecidedStatus() { return decided; }

// --- The X server's errors.

void InstallErrorHandlers() {
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void WatchWindow(unsigned long windowId) { watched.store(windowId, std::memory_order_relaxed); }

bool WindowGone() { return gone.load(std::memory_order_relaxed); }

unsigned long ErrorsLetPass() { return errors.load(std::memory_order_relaxed); }

// --- The statistics.

void StartStatistics() {
    const char* value = std::getenv("LIFE_WINDOW_STATS");
    enabled = value != nullptr && std::strcmp(value, "1") == 0;
    sayWatchdog = enabled ? 1 : 0;
    const char* file = std::getenv("LIFE_WINDOW_FIRST_PICTURE");
    firstPictureFile = file != nullptr ? file : "";
}

bool CountPoll() {
    ++polls;
    const bool runEnded = runTests > 0 && !testedSincePoll;
    if (runEnded) {
        ++runsEnded;
        if (enabled) std::fprintf(stderr, "window stats: a run ended after %lld keyboard tests\n", runTests);
        runTests = 0;
    }
    testedSincePoll = false;
    if (enabled) {
        ++pollsThisSecond;
        TickSecond();
    }
    return runEnded;
}

void CountKeyboardTest() {
    ++runTests;
    testedSincePoll = true;
}

void CountKeystroke(std::span<const std::uint8_t> codes) {
    if (!enabled) return;
    std::string line = "window stats: keystroke";
    for (std::uint8_t code : codes) {
        line += ' ';
        line += std::to_string(code);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void CountPicture(const std::uint8_t* screen) {
    ++pictures;
    if (firstPictureMs < 0) firstPictureMs = MsSince(loaded);
    if (firstDrawnMs < 0 && picture::screen::AnythingDrawn(screen)) {
        firstDrawnMs = MsSince(loaded);
        if (!firstPictureFile.empty()) WriteFirstPicture(screen);
    } else if (firstDrawnMs < 0) {
        ++picturesBeforeDrawn;
    }
    if (!enabled) return;
    ++picturesThisSecond;
    if (messages::Standing() != pictureMessage) {
        pictureMessage = messages::Standing();
        std::fprintf(stderr, "window stats: the picture's message: %s\n",
                     pictureMessage.empty() ? "(none)" : pictureMessage.c_str());
    }
    TickSecond();
}

void SetPacing(const std::string& picture, bool vsyncPaces, double refreshHz) {
    char text[160];
    std::snprintf(text, sizeof text, "%s, %s at %.2f Hz", picture.c_str(),
                  vsyncPaces ? "vsync" : "own limiter", refreshHz);
    pacing = text;
}

void ReportStatistics() {
    if (!enabled) return;
    std::fprintf(stderr,
                 "window stats: total %lld pictures, %lld polls in %.3f s; %lld runs ended; %lld titles; first "
                 "picture %.1f ms after start, first with anything drawn %.1f ms (%lld pictures before it); %s\n",
                 pictures, polls, MsSince(loaded) / 1000, runsEnded, titles, firstPictureMs, firstDrawnMs,
                 picturesBeforeDrawn,
                 pacing.c_str());
}

}  // namespace platform::window::session
