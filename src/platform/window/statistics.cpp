// The counters stay cheap when disabled: an increment and nothing else.
#include "platform/window/statistics.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/change_detect.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"

namespace platform::window::stats {
namespace {

using Clock = std::chrono::steady_clock;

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

// Whole or not at all, so that a reader never finds half of it.
void WriteFirstPicture(const std::uint8_t* screen) {
    if (files::WriteFile(firstPictureFile, files::FromBytes({reinterpret_cast<const char*>(screen), kScreenBytes}))) {
        WriteErrorLine("life: cannot write the first picture to " + firstPictureFile);
    }
}

}  // namespace

void Start() {
    const char* value = std::getenv("LIFE_WINDOW_STATS");
    enabled = value != nullptr && std::strcmp(value, "1") == 0;
    const char* file = std::getenv("LIFE_WINDOW_FIRST_PICTURE");
    firstPictureFile = file != nullptr ? file : "";
}

void CountPoll() {
    ++polls;
    if (runTests > 0 && !testedSincePoll) {
        ++runsEnded;
        if (enabled) std::fprintf(stderr, "window stats: a run ended after %lld keyboard tests\n", runTests);
        runTests = 0;
    }
    testedSincePoll = false;
    if (!enabled) return;
    ++pollsThisSecond;
    TickSecond();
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
    if (firstDrawnMs < 0 && change::AnythingDrawn(screen)) {
        firstDrawnMs = MsSince(loaded);
        if (!firstPictureFile.empty()) WriteFirstPicture(screen);
    }
    if (!enabled) return;
    ++picturesThisSecond;
    TickSecond();
}

void SetPacing(const std::string& picture, bool vsyncPaces, double refreshHz) {
    char text[160];
    std::snprintf(text, sizeof text, "%s, %s at %.2f Hz", picture.c_str(),
                  vsyncPaces ? "vsync" : "own limiter", refreshHz);
    pacing = text;
}

void Report() {
    if (!enabled) return;
    std::fprintf(stderr,
                 "window stats: total %lld pictures, %lld polls in %.3f s; %lld runs ended; first picture %.1f ms "
                 "after start, first with anything drawn %.1f ms; %s\n",
                 pictures, polls, MsSince(loaded) / 1000, runsEnded, firstPictureMs, firstDrawnMs, pacing.c_str());
}

}  // namespace platform::window::stats
