// Patterns in and out of the page: bytes the page's glue hands over (a chosen or dropped
// file, pasted text, a shipped pattern) offered to the program, and the frame's cells
// downloaded as an .rle file.
#pragma once

#include <string>
#include <string_view>

namespace platform::web::patterns {

// The frame's live cells as RLE text; main hands it over.
using FrameSource = std::string (*)(std::string_view name);
void SetFrameSource(FrameSource source);

// Downloads the frame's cells as life-YYYYMMDD-HHMMSS.rle.
void SaveFrame();

}  // namespace platform::web::patterns
