// The whole program on the scripted machine, in-process. Each input is read as a script
// of the lines that parse (the reader's own target looks after the others), written back
// with every FILE renamed to a name in this target's scratch folder and its polls bounded
// (so no input writes elsewhere or runs for minutes), then run from the modules' load
// state. Every run must end as life-script would: with 0, 2, 3 or 203.
//
// Some of those names are hostile targets, made afresh before each run: a directory, a
// FIFO without a reader, a file with another hard link, a missing folder, a link to
// /dev/full, a link to a file, a read-only file. Writing to the first five must fail
// (status 2) and leave them exactly as they were; every regular file left must be as it
// was or a whole dump, picture or status line; and no temporary file may stay behind.
//
// Run it with -close_fd_mask=3 so the program's own lines are dropped: the target keeps
// a copy of standard error from before that, for its failures and for the summary of runs,
// polls and statuses it prints at the end.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/parser.hpp"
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
    long long refusingNamed = 0;  // scripts naming a target that refuses writes
} totals;

void Finish() {
    std::fprintf(report,
                 "program_fuzz: %lld runs of the program, %lld polls (at most %lld in one run); ended with 0: %lld, 2: %lld, "
                 "3: %lld, 203: %lld; %lld named a target that refuses writes\n",
                 totals.runs, totals.polls, totals.mostPolls, totals.ended[0], totals.ended[1], totals.ended[2],
                 totals.ended[3], totals.refusingNamed);
    std::fflush(report);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

namespace fs = std::filesystem;

const std::string kOld = "old contents\n";

// Plain names first, then the hostile ones; those that refuse every write come last.
const std::vector<std::string> kFileNames = {"f0", "f1", "f2", "link", "readonly",
                                             "dir", "fifo", "linked", "missing/f", "full"};
constexpr std::size_t kFirstRefusing = 5;

[[noreturn]] void Broken(const std::string& what, const std::string& script) {
    std::fprintf(report, "program_fuzz: %s, after:\n%s", what.c_str(), script.c_str());
    std::fflush(report);
    std::abort();
}

void WriteOld(const std::string& name) { std::ofstream(name, std::ios::binary) << kOld; }

std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scratch folder as each run finds it.
void MakeTargets() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry.path(), ignored);
    WriteOld("notes");
    fs::create_symlink("notes", "link");
    WriteOld("readonly");
    chmod("readonly", 0444);
    fs::create_directory("dir");
    mkfifo("fifo", 0644);
    WriteOld("linked");
    fs::create_hard_link("linked", "other");
    fs::create_symlink("/dev/full", "full");
}

// A regular file the run left: as it was, or a whole dump, cell grid, picture, pattern or
// status line.
bool WholeOrOld(const std::string& text) {
    static const std::string kPngEnd("IEND\xae\x42\x60\x82", 8);
    bool wholeRle = (text.starts_with("x = ") || text.starts_with("#")) && (text.ends_with("!") || text.ends_with("!\n"));
    bool wholeStatus = text.starts_with("generation ") && text.find(", population ") != std::string::npos &&
                       text.ends_with("\n") && text.find('\n') == text.size() - 1;
    return text == kOld || text.size() == 64000 || wholeRle || wholeStatus ||
           (text.starts_with("\x89PNG\r\n\x1a\n") && text.ends_with(kPngEnd));
}

void CheckTargets(const std::string& script) {
    struct stat info {};
    if (lstat("dir", &info) != 0 || !S_ISDIR(info.st_mode) || !fs::is_empty("dir")) Broken("dir changed", script);
    if (lstat("fifo", &info) != 0 || !S_ISFIFO(info.st_mode)) Broken("fifo changed", script);
    if (lstat("linked", &info) != 0 || info.st_nlink != 2 || Contents("linked") != kOld) {
        Broken("a file with another hard link changed", script);
    }
    if (fs::exists("missing")) Broken("a missing folder was made", script);
    if (!fs::is_symlink("link") || !fs::is_symlink("full")) Broken("a link is no longer a link", script);
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) Broken("a temporary file was left: " + name, script);
        if (entry.is_regular_file() && !WholeOrOld(Contents(entry.path().string()))) {
            Broken(name + " holds neither its old contents nor a whole file", script);
        }
    }
}

// Whether the script names a target that refuses every write.
bool NamesRefusingTarget(const std::string& script) {
    for (std::size_t i = kFirstRefusing; i < kFileNames.size(); ++i) {
        for (const char* directive : {"dump ", "cells ", "png ", "status "}) {
            if (script.find(directive + kFileNames[i] + "\n") != std::string::npos) return true;
        }
    }
    return false;
}

// The lines of `input` that parse on their own, in order, as one script.
std::string LinesThatParse(std::string_view input) {
    std::string kept;
    bool pollSeen = false;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = std::min(input.find('\n', at), input.size());
        std::string_view line = input.substr(at, end - at);
        at = end + 1;
        platform::script::parser::ParseResult alone = platform::script::parser::ParseScript(line, "line");
        if (alone.error) continue;
        bool setting = alone.script.code.empty() && (alone.script.noMouse || alone.script.failingGridRequests[0] ||
                                                     alone.script.failingGridRequests[1]);
        if (setting && pollSeen) continue;  // settings only before the first poll
        platform::script::parser::Cursor cursor;
        if (!alone.script.code.empty() &&
            NextDirective(alone.script, cursor).kind == platform::script::parser::DirectiveKind::Poll) {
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
    platform::script::parser::ParseResult parsed = platform::script::parser::ParseScript(LinesThatParse(input), "fuzz.txt");
    if (parsed.error) {
        std::fprintf(report, "program_fuzz: lines that parse alone do not parse together: %s\n", parsed.error->c_str());
        std::fflush(report);
        std::abort();
    }
    fuzzing::Rewrite rewrite;
    rewrite.fileNames = kFileNames;
    rewrite.pollsEach = pollsInAll;
    rewrite.pollsInAll = pollsInAll;
    std::string script = fuzzing::FormatScript(parsed.script, rewrite);

    MakeTargets();
    testsupport::ProgramRun run = testsupport::RunWholeProgram(script, "fuzz.txt");
    CheckTargets(script);
    int status = run.exitCode == 0 ? 0 : run.exitCode == 2 ? 1 : run.exitCode == 3 ? 2 : run.exitCode == 203 ? 3 : -1;
    if (status < 0 || run.polls > pollsInAll + 1) {
        std::fprintf(report, "program_fuzz: the run ended with %d after %lld polls on:\n%s", run.exitCode, run.polls,
                     script.c_str());
        std::fflush(report);
        std::abort();
    }
    ++totals.runs;
    ++totals.ended[status];
    if (NamesRefusingTarget(script)) ++totals.refusingNamed;
    totals.polls += run.polls;
    totals.mostPolls = std::max(totals.mostPolls, run.polls);
    return 0;
}
