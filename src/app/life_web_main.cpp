// life on a web page: the page's backend listens to its events, then the program runs.
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "platform/web/pattern_transfer.hpp"
#include "platform/web/web_platform.hpp"
#include "shell/pattern_place.hpp"
#include "shell/program.hpp"

namespace {
std::string FrameRle(std::string_view name) { return shell::FrameAsRle(name); }
}  // namespace

int main() {
    platform::SetPatternReader(shell::OfferPattern);
    platform::web::patterns::SetFrameSource(FrameRle);
    platform::web::StartPage();
    shell::RunProgram();
}
