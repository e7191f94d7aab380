// The glue calls in with a pattern's bytes; the program's answer goes on the help line and
// the picture, and the program, which may be waiting for input, is woken to place it.
#include "platform/web/pattern_transfer.hpp"

#include <emscripten.h>

#include <ctime>
#include <vector>

#include "platform/platform.hpp"
#include "platform/web/canvas.hpp"

// clang-format off
EM_JS(void, life_web_pattern_said, (int taken, const char* text), { lifePage.patternSaid(taken, UTF8ToString(text)); });
EM_JS(void, life_web_download_text, (const char* text, int size, const char* name), {
    lifePage.download(HEAPU8.slice(text, text + size), UTF8ToString(name), 'application/octet-stream');
});
EM_JS(void, life_web_wake_program, (), { lifePage.wake(); });
// clang-format on

namespace platform::web::patterns {
namespace {
FrameSource frameSource = nullptr;

// A pattern's answer, or a save's: on the help line (marked taken or refused) and, for
// whoever cannot see that (fullscreen), on the picture.
void Say(bool taken, const std::string& text) {
    life_web_pattern_said(taken ? 1 : 0, text.c_str());
    canvas::ShowMessage(text);
}
}  // namespace

void SetFrameSource(FrameSource source) { frameSource = source; }

void SaveFrame() {
    if (frameSource == nullptr) return;
    std::string rle = frameSource({});
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "life-%Y%m%d-%H%M%S.rle", &local);
    life_web_download_text(rle.data(), static_cast<int>(rle.size()), name);
    Say(true, std::string("pattern saved as ") + name);
}

}  // namespace platform::web::patterns

namespace {
std::vector<char> offered;  // the name, then the bytes, as the glue writes them
}  // namespace

// The glue's way in: room for a name and a pattern's bytes, then the offer of them.
extern "C" EMSCRIPTEN_KEEPALIVE char* life_web_pattern_buffer(int size) {
    offered.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return offered.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void life_web_offer_pattern(int nameLength, int size) {
    if (nameLength < 0 || size < 0 || static_cast<std::size_t>(nameLength) + size > offered.size()) return;
    const std::string_view all(offered.data(), offered.size());
    platform::PatternAnswer answer =
        platform::OfferPattern(all.substr(0, static_cast<std::size_t>(nameLength)),
                               all.substr(static_cast<std::size_t>(nameLength), static_cast<std::size_t>(size)));
    platform::web::patterns::Say(answer.Taken, answer.Text);
    if (answer.Taken) life_web_wake_program();
}

// What the glue could not even hand over (a file it cannot read, a shipped pattern it cannot
// fetch), its words in the buffer, said as the program's refusals are.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_pattern_fault(int size) {
    if (size < 0 || static_cast<std::size_t>(size) > offered.size()) return;
    platform::web::patterns::Say(false, std::string(offered.data(), static_cast<std::size_t>(size)));
}

extern "C" EMSCRIPTEN_KEEPALIVE void life_web_save_pattern() { platform::web::patterns::SaveFrame(); }
