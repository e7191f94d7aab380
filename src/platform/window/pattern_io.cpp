// Every offer goes to the program at once, so its answer can be said while the user is
// still looking at the window.
#include "platform/window/pattern_io.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/bounded_file.hpp"
#include "platform/platform.hpp"
#include "platform/printable.hpp"
#include "platform/window/screenshot.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::patterns {
namespace {

FrameSource frameSource = nullptr;

// A file name as a message shows it: control bytes, which a terminal would act on, escaped.
std::string Shown(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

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

std::optional<std::string> OfferFile(const std::string& path, const std::string& shown) {
    std::string bytes;
    if (auto failure = files::ReadAtMost(path, files::kPatternBytes, bytes)) {
        return "cannot read " + Shown(shown) + ": " + *failure;
    }
    PatternAnswer answer = OfferPattern(shown, bytes);
    if (!answer.Taken) return answer.Text;
    // Named on the command line, it is said where it was asked for.
    WriteConsoleLine(answer.Text);
    return std::nullopt;
}

void OfferDropped(const char* path) {
    std::string name = path;
    std::string shown = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    std::string bytes;
    if (auto failure = files::ReadAtMost(name, files::kPatternBytes, bytes)) {
        Say({false, "cannot read " + Shown(shown) + ": " + *failure});
        return;
    }
    Say(OfferPattern(shown, bytes));
}

void OfferText(std::string_view text, std::string_view shown) {
    Say(OfferPattern(shown, text.substr(0, files::kPatternBytes + 1)));
}

void PasteClipboard() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr || *text == '\0') {
        SDL_free(text);
        title::ShowMessage("the clipboard holds no text to paste");
        return;
    }
    OfferText(text, "the clipboard");
    SDL_free(text);
}

void SaveFrame() {
    if (frameSource == nullptr) return;
    std::string rle = frameSource({});
    std::string failures;
    auto saved = SaveNewFile(".rle", [&](std::FILE* file) -> std::optional<std::string> {
        if (std::fwrite(rle.data(), 1, rle.size(), file) != rle.size()) return std::string(std::strerror(errno));
        return std::nullopt;
    }, failures);
    if (saved) {
        std::string message = "pattern saved as " + Printable(*saved);
        WriteConsoleLine(message);
        title::ShowMessage(message);
        return;
    }
    WriteErrorLine("life: cannot save the pattern: " + failures);
    title::ShowMessage("cannot save the pattern");
}

}  // namespace platform::window::patterns
