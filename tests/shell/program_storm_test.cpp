// Storms: random whole-program scripts run in-process under the sanitizers for a fixed
// time, each kind of storm with its own mix: every button mask anywhere, positions at and
// near every edge, random keys, and long runs past where the counter once wrapped; the
// player's requests come in every kind, at the menu and in the middle of commands. Each
// run must end as life-script would (0, 3, or 203 when a grid was refused) within the polls
// its script grants. The time in all is LIFE_STORM_SECONDS (60 by default), shared by the
// kinds; LIFE_STORM_SEED repeats a storm. Each kind prints the scripts and polls it ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/script_builder.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKinds = 4;
constexpr int kCounterWrap = 32768;  // where a 16-bit counter would wrap

double EnvNumber(const char* name, double otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atof(text) > 0 ? std::atof(text) : otherwise;
}

// One storm script as it is built: the text, and the polls it grants in all.
class StormScript {
public:
    StormScript(std::uint64_t seed, fs::path files) : rng_(seed), files_(std::move(files)) {}

    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void Mouse(int x, int y, int buttons) {
        text_ += "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons) + "\n";
    }
    void Poll(long long polls) {
        text_ += "poll " + std::to_string(polls) + "\n";
        granted_ += polls;
    }
    void At(int x, int y, int buttons, long long polls) {
        Mouse(x, y, buttons);
        Poll(polls);
    }
    // A user's click: move there, rest, press, release, resting at every step.
    void Click(int x, int y, int buttons = 1) {
        At(x, y, 0, 2);
        At(x, y, buttons, 2);
        At(x, y, 0, 2);
    }
    void MenuClick(int column) { Click(2 * column, testsupport::kMenuRow); }
    void RandomKeys() {
        text_ += "key";
        if (Chance(0.3)) {
            text_ += " 0 " + std::to_string(Number(0, 255));  // a key without a character
        } else {
            for (int n = Number(1, 12); n > 0; --n) {
                text_ += ' ';
                text_ += std::to_string(Number(0, 255));
            }
        }
        text_ += "\n";
    }
    void SomeFile() {
        const char* kinds[] = {"dump", "cells", "png", "status"};
        const char* kind = kinds[Number(0, 3)];
        text_ += std::string(kind) + " " + (files_ / kind).string() + "\n";
    }
    // The player's requests, now and then a burst past the line's 256.
    void RandomRequests() {
        for (int n = Chance(0.005) ? Number(256, 258) : Number(1, 3); n > 0; --n) {
            switch (Number(0, 2)) {
            case 0:
                text_ += "step\n";
                break;
            case 1:
                text_ += "reset\n";
                break;
            default:
                text_ += "random " + std::to_string(rng_()) + "\n";
                break;
            }
        }
    }
    void Raw(const std::string& line) { text_ += line + "\n"; }

    const std::string& Text() const { return text_; }
    long long Granted() const { return granted_; }
    bool RefusesAGrid() const { return text_.find("nomemory") != std::string::npos; }

private:
    std::mt19937_64 rng_;
    fs::path files_;
    std::string text_;
    long long granted_ = 0;
};

// Positions: anywhere, or at and near the screen's edges, the menu row's and the text
// row's edges, and the captions' ends.
int AnyX(StormScript& s) { return s.Number(0, 639); }
int AnyY(StormScript& s) { return s.Number(0, 199); }
int EdgeX(StormScript& s) {
    static const int edges[] = {0, 1, 2, 3, 4, 5, 318, 319, 320, 321, 632, 633, 634, 635, 636, 637, 638, 639};
    return s.Chance(0.8) ? edges[s.Number(0, std::size(edges) - 1)] : AnyX(s);
}
int EdgeY(StormScript& s) {
    static const int edges[] = {0, 1, 2, 3, 99, 100, 186, 187, 188, 189, 190, 191, 192, 196, 197, 198, 199};
    return s.Chance(0.8) ? edges[s.Number(0, std::size(edges) - 1)] : AnyY(s);
}

enum class Kind { Buttons, Edges, Keys, LongRuns };

// A user at work in the menu with the kind's habits: frames, drawings and runs.
void Session(StormScript& s, Kind kind) {
    auto x = [&] { return kind == Kind::Edges ? EdgeX(s) : AnyX(s); };
    auto y = [&] { return kind == Kind::Edges ? EdgeY(s) : AnyY(s); };
    auto buttons = [&] { return kind == Kind::Buttons ? s.Number(0, 7) : 1; };
    auto maybeKeys = [&] {
        if (s.Chance(kind == Kind::Keys ? 0.6 : 0.05)) s.RandomKeys();
        if (s.Chance(0.1)) s.RandomRequests();  // in the middle of a drag, a drawing, a run
    };
    switch (s.Number(0, 5)) {
    case 0: {  // cadre: press, drag with pauses, release
        s.MenuClick(testsupport::kCadre);
        s.At(x(), y(), 0, 2);
        s.At(x(), y(), buttons(), s.Number(1, 3));
        for (int n = s.Number(0, 4); n > 0; --n) s.At(x(), y(), buttons(), s.Number(1, 3));
        maybeKeys();
        s.At(x(), y(), 0, s.Number(1, 3));
        break;
    }
    case 1: {  // dessine: clicks, then the right button
        s.MenuClick(testsupport::kDessine);
        for (int n = s.Number(1, 12); n > 0; --n) {
            s.Click(x(), y(), buttons());
            maybeKeys();
        }
        s.At(x(), y(), 2, 2);
        s.At(x(), y(), 0, 2);
        break;
    }
    case 2: {  // lance, stopped by a key or the left button
        s.MenuClick(testsupport::kLance);
        s.Poll(s.Number(1, kind == Kind::LongRuns ? 3000 : 60));
        if (s.Chance(0.2)) s.RandomRequests();
        if (s.Chance(0.5)) {
            s.RandomKeys();
            s.Poll(s.Number(1, 3));
        } else {
            s.At(x(), y(), 1, s.Number(1, 3));
            s.At(x(), y(), 0, 1);
        }
        break;
    }
    case 3:  // the mouse wanders with any buttons
        for (int n = s.Number(1, 20); n > 0; --n) {
            s.At(x(), y(), kind == Kind::Buttons ? s.Number(0, 7) : s.Number(0, 1) * 2, s.Number(1, 4));
            maybeKeys();
        }
        break;
    case 4:  // requests at the menu, taken one a poll
        s.RandomRequests();
        s.At(x(), y(), 0, s.Number(1, 8));
        if (s.Chance(0.3)) s.SomeFile();
        break;
    default:
        maybeKeys();
        if (s.Chance(0.1)) s.SomeFile();
        s.At(x(), y(), buttons(), s.Number(1, 5));
        break;
    }
}

// A run past where the counter once wrapped: a small frame (so a generation is cheap), a few cells
// drawn in it, then lance for more than 32,768 generations, stopped by a key.
void LongRun(StormScript& s) {
    int left = s.Number(0, 300), top = s.Number(0, 170);
    int right = left + s.Number(2, 19), bottom = top + s.Number(2, 19);
    s.MenuClick(testsupport::kCadre);
    s.At(2 * left, top, 0, 2);
    s.At(2 * left, top, 1, 2);
    s.At(2 * right, bottom, 1, 2);
    s.At(2 * right, bottom, 0, 2);
    s.MenuClick(testsupport::kDessine);
    for (int n = s.Number(3, 10); n > 0; --n) s.Click(2 * s.Number(left, right), s.Number(top, bottom));
    s.At(0, 0, 2, 2);
    s.At(0, 0, 0, 2);
    if (s.Chance(0.3)) s.Raw("random " + std::to_string(s.Number(0, 1 << 30)));
    s.MenuClick(testsupport::kLance);
    s.Poll(kCounterWrap + s.Number(1, 40000));
    s.RandomKeys();
    s.Poll(3);
    if (s.Chance(0.5)) s.Raw("reset");
}

StormScript BuildStorm(std::uint64_t seed, Kind kind, const fs::path& files) {
    StormScript s(seed, files);
    if (s.Chance(0.03)) s.Raw(s.Chance(0.5) ? "nomouse" : "nomemory " + std::to_string(s.Number(1, 2)));
    // The title: a few generations, then the left button (or, for Buttons, any mask).
    s.Poll(s.Number(1, 30));
    if (kind == Kind::Keys && s.Chance(0.5)) s.RandomKeys();
    if (s.Chance(0.2)) s.RandomRequests();
    s.At(AnyX(s), AnyY(s), kind == Kind::Buttons ? s.Number(0, 7) | 1 : 1, s.Number(1, 2));
    s.At(AnyX(s), AnyY(s), 0, 1);
    if (kind == Kind::LongRuns && s.Chance(0.7)) LongRun(s);
    for (int n = s.Number(5, 60); n > 0; --n) Session(s, kind);
    if (s.Chance(0.5)) s.MenuClick(testsupport::kFin);
    return s;
}

struct StormTotals {
    long long scripts = 0, polls = 0, mostPolls = 0, pastTheWrap = 0;
    long long ended[3] = {};  // with 0, 3, 203
};

const char* TestName(Kind kind) {
    const char* names[] = {"Buttons", "Edges", "Keys", "LongRuns"};
    return names[static_cast<int>(kind)];
}

class Storm : public testing::TestWithParam<Kind> {};

TEST_P(Storm, EveryRunEndsAsTheMachineSays) {
    const Kind kind = GetParam();
    const char* names[] = {"buttons", "edges", "keys", "long runs"};
    const char* name = names[static_cast<int>(kind)];
    const double seconds = EnvNumber("LIFE_STORM_SECONDS", 60) / kKinds;
    const std::uint64_t seed = static_cast<std::uint64_t>(EnvNumber("LIFE_STORM_SEED", 0)) != 0
                                   ? static_cast<std::uint64_t>(EnvNumber("LIFE_STORM_SEED", 0))
                                   : std::random_device{}();
    // A folder of this run's own: two suites on one machine would otherwise share it.
    const fs::path files = testsupport::MakeScratchFolder("storm_" + std::to_string(static_cast<int>(kind)));

    StormTotals totals;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const std::uint64_t scriptSeed = seed + static_cast<std::uint64_t>(totals.scripts);
        const StormScript storm = BuildStorm(scriptSeed, kind, files);
        const std::string scriptName = "storm-" + std::string(TestName(kind)) + "-" + std::to_string(totals.scripts);
        testsupport::ProgramRun run = testsupport::RunWholeProgram(storm.Text(), scriptName);
        const bool statusOk =
            run.exitCode == 0 || run.exitCode == 3 || (run.exitCode == 203 && storm.RefusesAGrid());
        ASSERT_TRUE(statusOk && run.polls <= storm.Granted() + 1)
            << "storm " << name << " (LIFE_STORM_SEED=" << seed << ", script " << totals.scripts << ") ended with "
            << run.exitCode << " after " << run.polls << " of " << storm.Granted() << " polls; the script:\n"
            << storm.Text();
        ++totals.scripts;
        totals.polls += run.polls;
        totals.mostPolls = std::max(totals.mostPolls, run.polls);
        totals.pastTheWrap += run.polls > kCounterWrap;
        ++totals.ended[run.exitCode == 0 ? 0 : run.exitCode == 3 ? 1 : 2];
    }
    fs::remove_all(files);
    std::cout << "storm " << name << ": " << totals.scripts << " scripts, " << totals.polls << " polls (at most "
              << totals.mostPolls << " in one, " << totals.pastTheWrap << " past 32,768 generations); ended with 0: "
              << totals.ended[0] << ", 3: " << totals.ended[1] << ", 203: " << totals.ended[2] << "; "
              << seconds << " s, LIFE_STORM_SEED=" << seed << std::endl;
    RecordProperty("polls", std::to_string(totals.polls));
    EXPECT_GT(totals.scripts, 0);
}

std::string ParamName(const testing::TestParamInfo<Kind>& info) { return TestName(info.param); }

INSTANTIATE_TEST_SUITE_P(Kinds, Storm, testing::Values(Kind::Buttons, Kind::Edges, Kind::Keys, Kind::LongRuns),
                         ParamName);

}  // namespace
