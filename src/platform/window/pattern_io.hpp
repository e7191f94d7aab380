// Patterns in and out of the window: a file named at start or dropped, text pasted from
// the clipboard, and Ctrl+S, which saves the frame's cells as RLE where pictures go.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::window::patterns {

// The frame's live cells as RLE text, with `name` for its #N line; main hands it over.
using FrameSource = std::string (*)(std::string_view name);
void SetFrameSource(FrameSource source);

// Offers the file at `path`, shown as `shown`; the reason it cannot be read or was
// refused, after which nothing is waiting. What was taken is said on standard output.
std::optional<std::string> OfferFile(const std::string& path, const std::string& shown);

// A file dropped on the window, and the clipboard's text: offered, and the answer said
// in the title bar (a refusal on standard error too).
void OfferDropped(const char* path);
void OfferText(std::string_view text, std::string_view shown);
void PasteClipboard();

// Ctrl+S: a new .rle file where pictures go, never over another; its name on standard
// output and in the title bar, or what failed on standard error and in the title bar.
void SaveFrame();

}  // namespace platform::window::patterns
