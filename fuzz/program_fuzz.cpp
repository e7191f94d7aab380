// The whole program on the scripted machine, in-process. Each input is read as a script
// of the lines that parse (the reader's own target looks after the others), written back
// with every FILE renamed to a plain name in this target's scratch folder and its polls
// bounded (so no input writes elsewhere or runs for minutes), then run from the modules'
// load state. Every run must end as life-script would: with 0, 2, 3 or 203.
//
// Run it with -close_fd_mask=3 so the program's own lines are dropped: the target keeps
// a copy of standard error from before that, for its failures and for the summary of runs,
// polls and statuses it prints at the end.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/script/script_parser.hpp"
#include "script_text.hpp"
#include "support/program_run.hpp"

namespace {

// Polls one input may grant in all, and in one `poll`; a poll costs at most a generation.
long long PollsInAll() {
    const char* text = std::getenv("LIFE_FUZZ_POLLS");
    long long polls = text != nullptr ? std::atoll(text) : 0;
    return polls > 0 ? polls : 300;
}

std::filesystem::path scratch;
std::FILE* report = stderr;

struct Totals {
    long long runs = 0, polls = 0, mostPolls = 0;
    long long ended[4] = {};  // with 0, 2, 3, 203
} totals;

void Finish() {
    std::fprintf(report,
                 "program_fuzz: %lld runs of the program, %lld polls (at most %lld in one run); ended with 0: %lld, 2: %lld, "
                 "3: %lld, 203: %lld\n",
                 totals.runs, totals.polls, totals.mostPolls, totals.ended[0], totals.ended[1], totals.ended[2],
                 totals.ended[3]);
    std::fflush(report);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

// The lines of `input` that parse on their own, in order, as one script.
std::string LinesThatParse(std::string_view input) {
    std::string kept;
    bool pollSeen = false;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = std::min(input.find('\n', at), input.size());
        std::string_view line = input.substr(at, end - at);
        at = end + 1;
        platform::script::ParseResult alone = platform::script::ParseScript(line, "line");
        if (alone.error) continue;
        bool setting = alone.script.code.empty() && (alone.script.noMouse || alone.script.failingGridRequests[0] ||
                                                     alone.script.failingGridRequests[1]);
        if (setting && pollSeen) continue;  // settings only before the first poll
        platform::script::Cursor cursor;
        if (!alone.script.code.empty() &&
            NextDirective(alone.script, cursor).kind == platform::script::DirectiveKind::Poll) {
            pollSeen = true;
        }
        kept.append(line);
        kept += '\n';
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "life-program-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("program fuzz: scratch folder");
        std::abort();
    }
    scratch = pattern;
    int copy = dup(2);
    if (copy >= 0) report = fdopen(copy, "w");
    if (report == nullptr) report = stderr;
    std::atexit(Finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const long long pollsInAll = PollsInAll();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::script::ParseResult parsed = platform::script::ParseScript(LinesThatParse(input), "fuzz.txt");
    if (parsed.error) {
        std::fprintf(report, "program_fuzz: lines that parse alone do not parse together: %s\n", parsed.error->c_str());
        std::fflush(report);
        std::abort();
    }
    fuzzing::Rewrite rewrite;
    rewrite.renameFiles = true;
    rewrite.pollsEach = pollsInAll;
    rewrite.pollsInAll = pollsInAll;
    std::string script = fuzzing::FormatScript(parsed.script, rewrite);

    testsupport::ProgramRun run = testsupport::RunWholeProgram(script, "fuzz.txt");
    int status = run.exitCode == 0 ? 0 : run.exitCode == 2 ? 1 : run.exitCode == 3 ? 2 : run.exitCode == 203 ? 3 : -1;
    if (status < 0 || run.polls > pollsInAll + 1) {
        std::fprintf(report, "program_fuzz: the run ended with %d after %lld polls on:\n%s", run.exitCode, run.polls,
                     script.c_str());
        std::fflush(report);
        std::abort();
    }
    ++totals.runs;
    ++totals.ended[status];
    totals.polls += run.polls;
    totals.mostPolls = std::max(totals.mostPolls, run.polls);
    return 0;
}
