// Pattern files as people exchange them: one reader for RLE, plaintext, Life 1.05 and
// Life 1.06, told apart by their content, and one writer, RLE. Pure code: bytes in, cells
// or one line of refusal out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace pattern {

// The field less its fixed border: the largest box a pattern may have.
constexpr int kMaxWidth = 318;
constexpr int kMaxHeight = 188;
constexpr std::size_t kMaxFileBytes = platform::kPatternBytes;  // what a backend offers at most

struct Cell {
    int X;
    int Y;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Live cells relative to the top-left corner of their box, each once, row by row.
struct Pattern {
    int Width = 0;
    int Height = 0;
    std::vector<Cell> Cells;
    std::string Name;     // #N, or plaintext's !Name:, when the file has one
};

struct ReadResult {
    Pattern Read;
    std::optional<std::string> Error;  // "FILE:LINE: what is wrong" (or "FILE: ..."), printable
};

// Reads a whole file's bytes; `fileName` only names the file in messages.
ReadResult ReadPattern(std::string_view bytes, std::string_view fileName);

// Any set of cells (duplicates allowed, any origin) as RLE text, with optional #N and #C
// lines (given without line breaks); the box is that of the cells.
std::string WriteRle(std::vector<Cell> cells, std::string_view name = {}, std::string_view comment = {});

}  // namespace pattern
