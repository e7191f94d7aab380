// The files a script names, made hostile: links, FIFOs with no reader or one that goes
// away, files the user may not write, hard links, directories, the file-size limit. Each
// write either succeeds where it should or ends with status 2 and a message, the target
// and its folder exactly as they were; never a hang, a signal death or a lost file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "harness.hpp"
#include "support/files.hpp"

namespace {

namespace fs = std::filesystem;

// What a folder holds, by relative name: kind, mode, owner, links and contents.
struct Entry {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    nlink_t links;
    std::string contents;  // a file's bytes, a link's target
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const fs::path& dir) {
    Snapshot snapshot;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(dir)) {
        struct stat info {};
        if (lstat(item.path().c_str(), &info) != 0) continue;
        Entry entry{info.st_mode, info.st_uid, info.st_gid, info.st_nlink, ""};
        if (S_ISREG(info.st_mode)) {
            std::vector<std::uint8_t> bytes = testsupport::ReadBytes(item.path());
            entry.contents.assign(bytes.begin(), bytes.end());
        } else if (S_ISLNK(info.st_mode)) {
            entry.contents = fs::read_symlink(item.path()).string();
        }
        snapshot[item.path().lexically_relative(dir).string()] = entry;
    }
    return snapshot;
}

std::string Describe(const Snapshot& snapshot) {
    std::string text;
    for (const auto& [name, entry] : snapshot) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(entry.mode));
        text += "  " + name + ": mode " + mode + ", owner " + std::to_string(entry.uid) + ", links " +
                std::to_string(entry.links) + ", " + std::to_string(entry.contents.size()) + " bytes\n";
    }
    return text;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void Own(const fs::path& path) {
    ASSERT_EQ(lchown(path.c_str(), harness::UnprivilegedUser(), harness::UnprivilegedGroup()), 0) << path;
}

// A reader that takes the first bytes from the FIFO, then goes away while the writer
// is still at it (a 4 KiB pipe cannot take a dump at once). It holds the FIFO open for
// writing too, so that its read waits for the dump; it is a grandchild, which init reaps.
void ReaderThatGoesAway(const fs::path& fifo) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (fork() != 0) _exit(0);
        alarm(60);
        int fd = open(fifo.c_str(), O_RDWR);
        fcntl(fd, F_SETPIPE_SZ, 4096);
        char byte = 'r', first[100];
        if (fd < 0 || write(ready[1], &byte, 1) != 1) _exit(1);
        ssize_t got = read(fd, first, sizeof first);
        _exit(got > 0 ? 0 : 1);
    }
    close(ready[1]);
    int status = 0;
    waitpid(child, &status, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the reader has the FIFO open";
    close(ready[0]);
}

struct Target {
    const char* name;
    const char* directive;  // writing out.raw
    std::function<void(const fs::path&)> prepare;
    int status;                // 3: written, the script then runs out; 2: refused
    const char* reason;        // after `cannot write "out.raw": `; for status 2
    std::function<void(const fs::path& dir)> written;  // for status 3: what the write left
    harness::Options options;
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

harness::Options SizeLimit(long long bytes, bool keepSignal) {
    harness::Options options;
    options.fileSizeLimit = bytes;
    options.keepFileSizeSignal = keepSignal;
    return options;
}

harness::Options Unprivileged() {
    harness::Options options;
    options.unprivileged = true;
    return options;
}

void ADump(const fs::path& path) { EXPECT_EQ(fs::file_size(path), 64000u) << path; }

// notes.raw, which out.raw leads to.
void LinkToNotes(const fs::path& dir) {
    WriteText(dir / "notes.raw", "notes\n");
    fs::create_symlink("notes.raw", dir / "out.raw");
}

const Target kTargets[] = {
    {"ASymlinkToAFileCutShortByTheSizeLimit", "dump", LinkToNotes, 2, "File too large", nullptr,
     SizeLimit(20 * 1024, false)},
    {"ASymlinkToAFileWithTheSizeLimitsSignal", "png", LinkToNotes, 2, "File too large", nullptr,
     SizeLimit(100, true)},
    {"ANewFileWithTheSizeLimitsSignal", "cells", nullptr, 2, "File too large", nullptr, SizeLimit(100, true)},
    {"ALinkToALinkReplacesTheLastTarget", "dump",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         WriteText(dir / "sub/notes.raw", "notes\n");
         fs::create_symlink("notes.raw", dir / "sub/link.raw");
         fs::create_symlink("sub/link.raw", dir / "out.raw");
     },
     3, nullptr,
     [](const fs::path& dir) {
         EXPECT_EQ(fs::read_symlink(dir / "out.raw"), "sub/link.raw");
         EXPECT_EQ(fs::read_symlink(dir / "sub/link.raw"), "notes.raw");
         ADump(dir / "sub/notes.raw");
     },
     {}},
    {"ADanglingSymlinkGetsItsTarget", "dump",
     [](const fs::path& dir) { fs::create_symlink("new.raw", dir / "out.raw"); },
     3, nullptr,
     [](const fs::path& dir) {
         EXPECT_EQ(fs::read_symlink(dir / "out.raw"), "new.raw");
         ADump(dir / "new.raw");
     },
     {}},
    {"AFifoWithoutAReader", "dump", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "out.raw").c_str(), 0644), 0); },
     2, "it is a FIFO that no process is reading", nullptr, {}},
    {"AFifoWhoseReaderGoesAway", "dump",
     [](const fs::path& dir) {
         ASSERT_EQ(mkfifo((dir / "out.raw").c_str(), 0644), 0);
         ReaderThatGoesAway(dir / "out.raw");
     },
     2, "Broken pipe", nullptr, {}},
    {"AReadOnlyFileOfAnUnprivilegedUser", "dump",
     [](const fs::path& dir) {
         WriteText(dir / "out.raw", "keep\n");
         Own(dir / "out.raw");
         fs::permissions(dir / "out.raw", static_cast<fs::perms>(0444));
     },
     2, "Permission denied", nullptr, Unprivileged()},
    {"AFileWithAnotherHardLink", "png",
     [](const fs::path& dir) {
         WriteText(dir / "out.raw", "shared\n");
         fs::create_hard_link(dir / "out.raw", dir / "other.raw");
     },
     2, "it has other hard links, which replacing it would part", nullptr, {}},
    {"ADirectory", "dump", [](const fs::path& dir) { fs::create_directory(dir / "out.raw"); }, 2, "Is a directory",
     nullptr, {}},
    {"AFileOfAnotherUserKeepsItsOwnerAndMode", "dump",
     [](const fs::path& dir) {
         WriteText(dir / "out.raw", "theirs\n");
         Own(dir / "out.raw");
         fs::permissions(dir / "out.raw", static_cast<fs::perms>(0640));
     },
     3, nullptr,
     [](const fs::path& dir) {
         struct stat info {};
         ASSERT_EQ(lstat((dir / "out.raw").c_str(), &info), 0);
         EXPECT_EQ(info.st_uid, harness::UnprivilegedUser());
         EXPECT_EQ(info.st_gid, harness::UnprivilegedGroup());
         EXPECT_EQ(info.st_mode & 07777, 0640u);
         ADump(dir / "out.raw");
     },
     {}},
};

class HostileTarget : public testing::TestWithParam<Target> {};

TEST_P(HostileTarget, IsWrittenWholeOrRefusedUntouched) {
    const Target& c = GetParam();
    harness::Options options = c.options;
    Snapshot before;
    options.prepare = [&](const fs::path& dir) {
        if (c.prepare) c.prepare(dir);
        before = Take(dir);
    };
    harness::Result run = harness::Run(std::string("poll 1\n") + c.directive + " out.raw\npoll 1\n", options);
    ASSERT_EQ(run.exitCode, c.status) << run.Summary();
    if (c.status == 2) {
        EXPECT_EQ(run.err, std::string("script.txt:2: cannot write \"out.raw\": ") + c.reason + "\n");
        Snapshot after = Take(run.dir);
        EXPECT_TRUE(after == before) << "before:\n" << Describe(before) << "after:\n" << Describe(after);
    } else {
        EXPECT_EQ(run.err, "script.txt: the script ran out at poll 3 while the program was still running\n");
        c.written(run.dir);
        Snapshot after = Take(run.dir);
        for (const auto& [name, entry] : after) EXPECT_TRUE(before.contains(name) || name == "new.raw") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, HostileTarget, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
