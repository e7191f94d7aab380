// Console lines: standard output for the program's message, standard error for failures.
#include <cstdio>

#include "platform/platform.hpp"

namespace platform {
namespace {
void WriteLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);  // the line must be visible while the program still runs
}
}  // namespace

void WriteConsoleLine(std::string_view text) { WriteLine(stdout, text); }
void WriteErrorLine(std::string_view text) { WriteLine(stderr, text); }

}  // namespace platform
