// Every offer goes to the program at once, so its answer can be said while the user is
// still looking at the window.
#include "platform/window/pattern_io.hpp"

#include <SDL.h>

#include <string>

#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "platform/window/screenshot.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::patterns {
namespace {

// Null until SetFrameSource is called; SaveFrame does nothing while it is.
FrameSource frameSource = nullptr;

// Both answers reach the title bar; a refusal goes to standard error as well.
void Say(const PatternAnswer& answer) {
    if (answer.Taken) {
        title::ShowMessage(answer.Text);
    } else {
        WriteErrorLine("life: " + answer.Text);
        title::ShowMessage(answer.Text);
    }
}

}  // namespace

void SetFrameSource(FrameSource source) { frameSource = source; }

// A refusal or read failure is only returned, not shown, so reporting it is left to the caller.
std::optional<std::string> OfferFile(const std::string& path, const std::string& shown) {
    std::string bytes;
    if (auto failure = files::ReadAtMost(path, files::kPatternBytes, bytes)) {
        return "cannot read " + Printable(shown) + ": " + *failure;
    }
    PatternAnswer answer = OfferPattern(shown, bytes);
    if (!answer.Taken) return answer.Text;
    // Named on the command line, it is said where it was asked for.
    WriteConsoleLine(answer.Text);
    return std::nullopt;
}

void OfferDropped(const char* path) {
    std::string name = path;
    // What follows the last slash: "/tmp/a.rle" is shown as "a.rle", and a name without a slash
    // stays whole.
    std::string shown = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    std::string bytes;
    if (auto failure = files::ReadAtMost(name, files::kPatternBytes, bytes)) {
        // A read failure takes the form of a refusal, so Say also writes it to standard error.
        Say({false, "cannot read " + Printable(shown) + ": " + *failure});
        return;
    }
    Say(OfferPattern(shown, bytes));
}

void OfferText(std::string_view text, std::string_view shown) {
    // One byte past the limit is kept, so an overlong text still measures as too long instead of
    // passing for a complete one.
    Say(OfferPattern(shown, text.substr(0, files::kPatternBytes + 1)));
}

void PasteClipboard() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr || *text == '\0') {
        SDL_free(text);
        title::ShowMessage("the clipboard holds no text to paste");
        return;
    }
    // OfferText gets a view of SDL's buffer, so the buffer is freed only after the call returns.
    OfferText(text, "the clipboard");
    SDL_free(text);
}

void SaveFrame() {
    if (frameSource == nullptr) return;
    std::string rle = frameSource({});
    SaveNewFileAndSay("pattern", ".rle", files::FromBytes(rle));
}

}  // namespace platform::window::patterns
