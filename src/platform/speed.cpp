// Rates are whole generations a second; the refresh rate is rounded to one.
#include "platform/speed.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

// A rate that is zero, negative or not a number counts as 60. A tiny one such as 0.3 rounds to 0
// and is raised to 1.
long RefreshRate(double refreshHz) { return std::max(1L, std::lround(refreshHz > 0 ? refreshHz : 60.0)); }

// Keeps the range of Speed::perSecond: 0, as from halving 1, becomes 1, and anything above
// kTopSpeed becomes Max.
Speed PerSecond(long rate) {
    if (rate > kTopSpeed) return Speed{Speed::Kind::Max, 0};
    return Speed{Speed::Kind::PerSecond, std::max(1L, rate)};
}

}  // namespace

std::optional<Speed> ParseSpeed(std::string_view text) {
    if (text == "max") return Speed{Speed::Kind::Max, 0};
    long rate = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, rate);
    // Comparing `stop` with `end` refuses trailing characters, as in "12x"; a number too large for
    // a long comes back as an error.
    if (text.empty() || error != std::errc() || stop != end || rate < 1 || rate > kTopSpeed) return std::nullopt;
    return Speed{Speed::Kind::PerSecond, rate};
}

// Halving the refresh gives a fixed rate, 60 becoming 30. Integer division drops the half, so 75
// becomes 37, and doubling that gives 74.
Speed Halved(Speed speed, double refreshHz, double measuredPerSecond) {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return PerSecond(RefreshRate(refreshHz) / 2);
        case Speed::Kind::PerSecond: return PerSecond(speed.perSecond / 2);
        case Speed::Kind::Max:
            // The cap keeps the result from being Max again: 3,000,000 measured halves to
            // 1,500,000 and is cut to 1,000,000, which PerSecond still accepts.
            if (measuredPerSecond >= 1) return PerSecond(std::min(kTopSpeed, std::lround(measuredPerSecond / 2)));
            return PerSecond(kTopSpeed / 2);
    }
    return speed;
}

Speed Doubled(Speed speed, double refreshHz) {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return PerSecond(RefreshRate(refreshHz) * 2);
        // 500,000 doubles to exactly kTopSpeed and stays a number; 600,000 gives 1,200,000 and
        // turns into Max.
        case Speed::Kind::PerSecond: return PerSecond(speed.perSecond * 2);
        case Speed::Kind::Max: return speed;
    }
    return speed;
}

std::string DescribeSpeed(Speed speed, double refreshHz) {
    switch (speed.kind) {
        case Speed::Kind::Refresh:
            return "speed: one generation per refresh (" + std::to_string(RefreshRate(refreshHz)) + " a second)";
        case Speed::Kind::PerSecond:
            return "speed: " + std::to_string(speed.perSecond) +
                   (speed.perSecond == 1 ? " generation a second" : " generations a second");
        case Speed::Kind::Max: return "speed: as fast as the machine allows";
    }
    return "";
}

}  // namespace platform
