// A turn for the browser is an Asyncify unwind and rewind of the program's stack, dear
// next to a generation of a small field: beyond one generation per refresh a run yields
// only about once per refresh, and shows its latest generation then. Slower runs wait on
// the browser's clock, any key or the left button ending the wait.
#include "platform/web/run_speed.hpp"

#include <emscripten.h>

#include <chrono>
#include <string>

#include "platform/keyboard.hpp"
#include "platform/run_pacer.hpp"
#include "platform/speed.hpp"
#include "platform/text.hpp"
#include "platform/web/canvas.hpp"
#include "platform/web/page_events.hpp"
#include "platform/web/pointer_input.hpp"

// clang-format off
EM_JS(double, life_web_refresh_hz, (), { return lifePage.refreshHz(); });
EM_JS(int, life_web_speed_asked, (char* into, int size), {
    var asked = lifePage.speedAsked();
    if (asked === null) return -1;
    stringToUTF8(asked, into, size);
    return lengthBytesUTF8(asked);
});
EM_JS(void, life_web_wake_run, (), { lifePage.wake(); });
EM_JS(void, life_web_count_generations, (double count), { lifePage.countGenerations(count); });
// clang-format on

namespace platform::web::run_speed {
namespace {

using Clock = run_pacing::Clock;

// A value this long is no speed; it is shown cut, as Quoted cuts it anyway.
constexpr int kLongestAsked = 256;

Speed speed{};
// Counts the changes, so that a wait begun at one speed ends when it changes.
unsigned changes = 0;
// The program tested the keyboard since its last poll: it is running generations.
bool keyboardTested = false;
// The left button was down at the last keyboard test: the run is ending, no wait.
bool buttonAtKeyboardTest = false;
// The last run poll reported the left button: a click that is over by the keyboard test
// still ends the run.
bool leftReported = false;
// Generations of runs so far, for the page's statistics.
double generations = 0;
Clock::time_point lastShown{};
Clock::time_point lastYield{};

double RefreshHz() {
    double hz = life_web_refresh_hz();
    return hz > 0 ? hz : 60;
}

Clock::duration FramePeriod() {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / RefreshHz()));
}

// More than one generation per refresh: the pictures cannot keep up, nor should the yields.
bool BeyondRefresh() {
    return speed.kind == Speed::Kind::Max ||
           (speed.kind == Speed::Kind::PerSecond && speed.perSecond > RefreshHz());
}

void Apply(Speed chosen) {
    speed = chosen;
    ++changes;
    if (speed.kind == Speed::Kind::PerSecond) run_pacing::Start(speed.perSecond);
}

// Said on the help line and the picture, and a run waiting for its next generation woken
// to take the new speed.
void Say(const std::string& text) {
    canvas::Announce(text);
    life_web_wake_run();
}

bool LeftButton() { return pointer::LeftHeld(events::Now()); }

// Shows the generation, beyond the refresh only once a refresh has passed.
void ShowLatest(Clock::time_point now) {
    if (BeyondRefresh() && now - lastShown < FramePeriod()) return;
    canvas::ShowIfChanged();
    lastShown = now;
}

// Holds the run back until its next generation is due; the browser has the page
// meanwhile. Any key or the left button ends the wait, so that the program sees them at
// once, and so does a new speed.
void WaitForNextGeneration() {
    Clock::time_point due = run_pacing::NextGeneration(Clock::now());
    unsigned at = changes;
    for (Clock::time_point now = Clock::now(); now < due && at == changes; now = Clock::now()) {
        if (!keyboard::Empty() || LeftButton()) return;
        ShowLatest(now);
        life_web_count_generations(generations);
        events::WaitForInput(std::chrono::duration<double, std::milli>(due - Clock::now()).count());
        lastYield = Clock::now();
    }
}

}  // namespace

void StartFromAddress() {
    char asked[kLongestAsked];
    int length = life_web_speed_asked(asked, sizeof asked);
    if (length < 0) return;
    // Cut short, or by a NUL, it is no speed; what came through is shown.
    std::string text(asked);
    if (length == static_cast<int>(text.size())) {
        if (std::optional<Speed> chosen = ParseSpeed(text)) {
            Apply(*chosen);
            return;
        }
    }
    Say("?speed= takes a whole number from 1 to " + std::to_string(kTopSpeed) + ", or max, not " + text::Quoted(text));
}

void Faster() {
    Apply(Doubled(speed, RefreshHz()));
    Say(DescribeSpeed(speed, RefreshHz()));
}

void Slower() {
    Apply(Halved(speed, RefreshHz(), run_pacing::MeasuredRate()));
    Say(DescribeSpeed(speed, RefreshHz()));
}

void AtKeyboardTest() {
    Clock::time_point now = Clock::now();
    keyboardTested = true;
    ++generations;
    run_pacing::CountGeneration(now);
    bool ending = buttonAtKeyboardTest;
    buttonAtKeyboardTest = leftReported || LeftButton();
    leftReported = false;
    if (speed.kind == Speed::Kind::PerSecond && keyboard::Empty() && !buttonAtKeyboardTest && !ending) {
        WaitForNextGeneration();
    }
}

std::optional<MouseReport> RunPoll() {
    bool running = keyboardTested;
    keyboardTested = false;
    if (!running) return std::nullopt;
    if (speed.kind == Speed::Kind::Refresh) {
        // The usual poll shows the generation and waits for the refresh.
        life_web_count_generations(generations);
        return std::nullopt;
    }
    // The browser's turn: beyond the refresh here, about once a refresh; slower, in the
    // keyboard test's wait, unless generations take longer than their period.
    Clock::time_point now = Clock::now();
    ShowLatest(now);
    if (now - lastYield >= FramePeriod()) {
        life_web_count_generations(generations);
        events::WaitForFrame();
        lastYield = Clock::now();
    }
    MouseReport report = events::ReadMouse();
    leftReported = (report.buttons & 1) != 0;
    return report;
}

}  // namespace platform::web::run_speed

// The page's slower and faster buttons.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_speed(int faster) {
    if (faster) {
        platform::web::run_speed::Faster();
    } else {
        platform::web::run_speed::Slower();
    }
}
