// life on a web page: the page's backend listens to its events, then the program runs.
#include <string>
#include <string_view>

#include "platform/picture/messages.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/web/web_platform.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"

namespace {
std::string FrameRle(std::string_view name) { return shell::FrameAsRle(name); }

// The frame's count, for the title bar or the help line.
platform::machine::FrameCount Count() {
    const shell::FrameCount count = shell::CountFrame();
    return {count.Generation, count.Population};
}
}  // namespace

int main() {
    platform::SetPatternReader(shell::OfferPattern);
    platform::SetRequestLine({shell::MakeRequest, shell::EntriesWaiting});
    platform::machine::SetFrame({FrameRle, nullptr, Count, shell::PlacedPatternName});
    // The backend draws its messages on the picture in the program's own font.
    platform::picture::messages::SetFont(screen::Font8x8);
    platform::web::StartPage();
    shell::RunProgram();
}
