// Changing the speed also changes how pictures are paced: the renderer's vsync would hold
// every generation back to the refresh, so it is used only at the default speed.
#include "platform/window/run_speed.hpp"

#include "platform/window/presentation.hpp"
#include "platform/window/run_pacer.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::run_speed {
namespace {

Speed speed{};

void Apply(Speed chosen) {
    speed = chosen;
    if (speed.kind == Speed::Kind::PerSecond) run_pacing::Start(speed.perSecond);
    presentation::AllowVsync(speed.kind == Speed::Kind::Refresh);
}

}  // namespace

void Set(Speed chosen) { Apply(chosen); }

Speed Current() { return speed; }

void Faster() {
    Apply(Doubled(speed, presentation::RefreshHz()));
    title::ShowMessage(DescribeSpeed(speed, presentation::RefreshHz()));
}

void Slower() {
    Apply(Halved(speed, presentation::RefreshHz(), run_pacing::MeasuredRate()));
    title::ShowMessage(DescribeSpeed(speed, presentation::RefreshHz()));
}

bool PresentsMayWait() {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return true;
        case Speed::Kind::PerSecond: return speed.perSecond <= presentation::RefreshHz();
        case Speed::Kind::Max: return false;
    }
    return true;
}

}  // namespace platform::window::run_speed
