// The files a script writes: screen dump, cell grid, PNG picture, and unwritable paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "life/engine.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/script/machine.hpp"
#include "support/files.hpp"
#include "support/program_state.hpp"

namespace platform::script {
namespace {

using machine::LoadScript;
using platform::machine::Dac;
using platform::machine::Rgb;
using platform::machine::ScaleDacTo8Bit;

namespace fs = std::filesystem;

// Runs short scripts through LoadScript and MouseRead and examines the files that dump, cells and
// png leave behind. Each MouseRead is one poll, and the directives standing before that poll in
// the script are carried out during the call, so screen, DAC and life::CurrentGrid, all global,
// must be set up first. The fixture gives a test its own directory and a reset program. A file
// that cannot be written ends the program with status 2, so those cases run in a death-test child
// while the parent checks the message and, where it matters, the directory.
class ScriptDump : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterised test contains a slash, as in
        // "IsWrittenInPlaceAndNeverReplaced/0", so the directory can be two levels deep and needs
        // create_directories. Removing it first clears what an interrupted run may have left.
        dir = fs::path(testing::TempDir()) / (std::string("script_dump_") + test->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        testsupport::ResetProgramState();
    }
    void TearDown() override {
        // The pointer is global and would otherwise carry one test's grid into the next.
        life::CurrentGrid = nullptr;
        fs::remove_all(dir);
    }
    // Loads `text` and makes the first poll, which runs everything before the first `poll`.
    static void RunFirstPoll(const std::string& text) {
        // LoadScript returns a message on failure and nothing on success, so an empty optional is
        // the good case. ASSERT_FALSE leaves only this helper on failure, not the test that called
        // it.
        std::optional<std::string> error = LoadScript(text, "t.txt");
        ASSERT_FALSE(error) << *error;
        SetVideoMode(kModeGraphics);
        // The pattern goes in after the mode is set and before the poll, since the file is written
        // during MouseRead. Callers then compare the file with screen memory as it stands after
        // the poll.
        for (std::size_t i = 0; i < kScreenBytes; ++i) ScreenMemory()[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
        MouseRead();
    }
    static std::vector<std::uint8_t> ReadBytes(const fs::path& path) { return testsupport::ReadBytes(path); }
    fs::path dir;
};

TEST_F(ScriptDump, DumpIsTheScreenMemory) {
    fs::path file = dir / "screen.raw";
    RunFirstPoll("dump " + file.string() + "\npoll 1\n");
    std::vector<std::uint8_t> expected(ScreenMemory(), ScreenMemory() + kScreenBytes);
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(ScriptDump, CellsIsTheGridCurrentAtThatPoll) {
    // Static, because CurrentGrid keeps only a pointer to them. The patterns first differ at byte
    // 3, which is 1 in the first grid and 0 in the second, so a dump of the wrong grid cannot
    // pass.
    static life::CellGrid first, second;
    for (std::size_t i = 0; i < life::kGridBytes; ++i) {
        first[i] = static_cast<std::uint8_t>(i % 3 == 0);
        second[i] = static_cast<std::uint8_t>(i % 5 == 0);
    }
    life::CurrentGrid = &first;
    fs::path a = dir / "a.cells", b = dir / "b.cells";
    RunFirstPoll("cells " + a.string() + "\npoll 1\ncells " + b.string() + "\npoll 1\n");
    life::CurrentGrid = &second;  // as a generation step swaps the handles
    MouseRead();
    EXPECT_EQ(ReadBytes(a), std::vector<std::uint8_t>(first.begin(), first.end()));
    EXPECT_EQ(ReadBytes(b), std::vector<std::uint8_t>(second.begin(), second.end()));
}

TEST_F(ScriptDump, PngShowsTheScreenThroughTheDacInForce) {
    fs::path file = dir / "screen.png";
    // The script opens with a poll so that the png line is reached only by the second MouseRead.
    // The DAC registers and the screen are changed between the two calls, and the picture has to
    // show those later values.
    std::optional<std::string> error = LoadScript("poll 1\npng " + file.string() + "\npoll 1\n", "t.txt");
    ASSERT_FALSE(error) << *error;
    MouseRead();
    SetVideoMode(kModeGraphics);
    SetDacRegister(1, 63, 63, 63);
    SetDacRegister(200, 10, 42, 21);
    SetDacRegister(255, 1, 0, 62);
    // A row is 320 pixels wide and the index rises by one per pixel, so the first row alone uses
    // all 256 DAC entries.
    for (std::size_t i = 0; i < kScreenBytes; ++i) ScreenMemory()[i] = static_cast<std::uint8_t>(i + i / 320);
    MouseRead();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str())) << image.message;
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // Before it is assigned, format tells what the file itself holds; left as it is, it is also
    // the layout the pixels are decoded to, three bytes each.
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB without alpha";
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    ASSERT_EQ(rgb.size(), 3 * kScreenBytes);

    // Counted rather than expected one by one, so a wrong palette gives a single failure and not
    // up to 64,000.
    int mismatches = 0;
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
        const Rgb& dac = Dac()[ScreenMemory()[i]];
        mismatches += rgb[3 * i] != ScaleDacTo8Bit(dac.red) || rgb[3 * i + 1] != ScaleDacTo8Bit(dac.green) ||
                      rgb[3 * i + 2] != ScaleDacTo8Bit(dac.blue);
    }
    EXPECT_EQ(mismatches, 0);
    std::size_t at = 3 * 200;  // pixel (200, 0) has colour 200, set above
    EXPECT_EQ(rgb[at], ScaleDacTo8Bit(10));
    EXPECT_EQ(rgb[at + 1], ScaleDacTo8Bit(42));
    EXPECT_EQ(rgb[at + 2], ScaleDacTo8Bit(21));
}

// The pHYs chunk's pixels per unit (x, y) and unit, read by libpng; nothing when libpng
// rejects the file or finds no such chunk (one with a bad checksum is dropped).
std::optional<std::array<png_uint_32, 3>> ReadAspect(const fs::path& path) {
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::optional<std::array<png_uint_32, 3>> aspect;
    // No error handlers were passed in, so libpng reports an error by jumping back here with a
    // nonzero value, which skips the block and falls through to the cleanup. The result is
    // assigned last, so after such a jump it is still empty.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_uint_32 x = 0, y = 0;
        int unit = -1;
        if (png_get_pHYs(png, info, &x, &y, &unit) != 0) aspect = {x, y, static_cast<png_uint_32>(unit)};
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return aspect;
}

TEST_F(ScriptDump, PngSaysItsPixelsAreTallerThanWide) {
    fs::path file = dir / "screen.png";
    RunFirstPoll("png " + file.string() + "\npoll 1\n");
    std::optional<std::array<png_uint_32, 3>> aspect = ReadAspect(file);
    ASSERT_TRUE(aspect) << "no readable pHYs chunk";
    // Six pixels across take the length of five down, so a pixel is 1.2 times as tall as it is
    // wide and 320x200 fills the shape of 320x240, which is 4:3. With an unknown unit the numbers
    // give just this ratio, no physical size.
    EXPECT_EQ((*aspect)[0], 6u);
    EXPECT_EQ((*aspect)[1], 5u);
    EXPECT_EQ((*aspect)[2], static_cast<png_uint_32>(PNG_RESOLUTION_UNKNOWN));
}

// One directive, a path it cannot write and the system's error text. The missing directory fails
// when the file is opened; /dev/full opens normally and fails when data is written, so both stages
// are covered for each directive.
struct Unwritable {
    const char* directive;
    const char* path;
    const char* reason;
};

class ScriptDumpDeathTest : public testing::TestWithParam<Unwritable> {};

TEST_P(ScriptDumpDeathTest, UnwritableFileEndsWithStatus2NamingIt) {
    const Unwritable& c = GetParam();
    static life::CellGrid grid{};
    std::string script = std::string("mouse 1 1 0\n") + c.directive + " " + c.path + "\npoll 1\n";
    // The block runs in a child process. Status 99 marks a script that did not load, which keeps
    // it apart from the 2 under test; if MouseRead returned, the child would not exit and the test
    // would fail.
    EXPECT_EXIT(
        {
            testsupport::ResetProgramState();
            life::CurrentGrid = &grid;
            if (LoadScript(script, "t.txt")) std::exit(99);
            MouseRead();
        },
        testing::ExitedWithCode(2), std::string("t\\.txt:2: cannot write \"") + c.path + "\": " + c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScriptDumpDeathTest,
    testing::Values(Unwritable{"dump", "/nonexistent-dir/x.raw", "No such file or directory"},
                    Unwritable{"cells", "/nonexistent-dir/x.cells", "No such file or directory"},
                    Unwritable{"png", "/nonexistent-dir/x.png", "No such file or directory"},
                    Unwritable{"dump", "/dev/full", "No space left on device"},
                    Unwritable{"cells", "/dev/full", "No space left on device"},
                    Unwritable{"png", "/dev/full", "No space left on device"}));

// What is in `dir`, by name, with each regular file's bytes (nothing for other kinds).
std::map<std::string, std::vector<std::uint8_t>> Contents(const fs::path& dir) {
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            // Indexing without assigning adds the name with no bytes. A pipe is thus listed
            // without being opened, which could block waiting for a writer.
            contents[entry.path().filename().string()];
            continue;
        }
        contents[entry.path().filename().string()] = testsupport::ReadBytes(entry.path());
    }
    return contents;
}

// Makes writes past `bytes` fail with EFBIG, as they would with ENOSPC on a full disk;
// ignoring the signal is what turns it into a failed write.
bool FillDiskAfter(rlim_t bytes) {
    // Both the soft and the hard limit are lowered, and the change holds for the whole process, so
    // this belongs in a death-test child and not in the test program itself.
    rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 && signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

// A directive and whether its target is there beforehand: an old file must keep its content, and a
// missing one must not appear.
struct FullDisk {
    const char* directive;
    bool targetExists;
};

// ScriptDump is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScriptDumpFullDiskDeathTest : public ScriptDump, public testing::WithParamInterface<FullDisk> {};

TEST_P(ScriptDumpFullDiskDeathTest, AFailedWriteLeavesTheTargetAsItWas) {
    const FullDisk& c = GetParam();
    static life::CellGrid grid{};
    const std::vector<std::uint8_t> before{'o', 'l', 'd', '\n'};
    if (c.targetExists) std::ofstream(dir / "target.out", std::ios::binary).write("old\n", 4);
    // The name is relative and the child changes into the directory, so the expected message needs
    // no temporary path. The parent's working directory stays as it was.
    std::string script = std::string("mouse 1 1 0\n") + c.directive + " target.out\npoll 1\n";
    EXPECT_EXIT(
        {
            life::CurrentGrid = &grid;
            if (LoadScript(script, "t.txt") || chdir(dir.c_str()) != 0) std::exit(99);
            // Fewer bytes than any of the three files needs, and enough for the message.
            if (!FillDiskAfter(100)) std::exit(98);
            MouseRead();
        },
        testing::ExitedWithCode(2), "t\\.txt:2: cannot write \"target\\.out\": File too large");
    // Files written by the child outlast it, so the parent can compare the whole directory. An
    // exact match also catches a leftover temporary file.
    std::map<std::string, std::vector<std::uint8_t>> expected;
    if (c.targetExists) expected["target.out"] = before;
    EXPECT_EQ(Contents(dir), expected) << "the target is complete or untouched, and nothing else is left";
}

INSTANTIATE_TEST_SUITE_P(Targets, ScriptDumpFullDiskDeathTest,
                         testing::Values(FullDisk{"dump", true}, FullDisk{"dump", false}, FullDisk{"cells", true},
                                         FullDisk{"cells", false}, FullDisk{"png", true}, FullDisk{"png", false}));

TEST_F(ScriptDump, AnExistingFileIsReplacedWholeAndKeepsItsMode) {
    fs::path target = dir / "screen.raw";
    std::ofstream(target, std::ios::binary) << "old";
    // With the common umask 022 a new file would get 0644, so finding 0604 afterwards shows that
    // the old file's mode was carried over.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    RunFirstPoll("dump " + target.string() + "\npoll 1\n");
    std::vector<std::uint8_t> expected(ScreenMemory(), ScreenMemory() + kScreenBytes);
    EXPECT_EQ(Contents(dir), (std::map<std::string, std::vector<std::uint8_t>>{{"screen.raw", expected}}));
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0604));
}

TEST_F(ScriptDump, ANewFileGetsTheModeTheUmaskAllows) {
    fs::path target = dir / "screen.raw";
    // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so it is put
    // back before anything is checked.
    mode_t saved = umask(027);
    RunFirstPoll("dump " + target.string() + "\npoll 1\n");
    umask(saved);
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
}

TEST_F(ScriptDump, ASymbolicLinkIsWrittenThrough) {
    fs::path target = dir / "target.raw", link = dir / "link.raw";
    std::ofstream(target, std::ios::binary) << "old";
    fs::create_symlink(target, link);
    RunFirstPoll("dump " + link.string() + "\npoll 1\n");
    // The link must still be a link and the new bytes must be in its target; two entries mean that
    // nothing was left beside them.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), std::vector<std::uint8_t>(ScreenMemory(), ScreenMemory() + kScreenBytes));
    EXPECT_EQ(Contents(dir).size(), 2u);
}

class ScriptDumpToFifo : public ScriptDump, public testing::WithParamInterface<const char*> {};

TEST_P(ScriptDumpToFifo, IsWrittenInPlaceAndNeverReplaced) {
    static life::CellGrid grid{};
    life::CurrentGrid = &grid;
    fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe takes the whole dump without a reader
    // waiting on the other side (its buffer holds 64 KiB).
    int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    RunFirstPoll(std::string(GetParam()) + " " + fifo.string() + "\npoll 1\n");
    std::vector<std::uint8_t> got(70000);
    // The buffer is larger than the pipe's 64 KiB, so one read can take everything. The descriptor
    // does not block, so an empty pipe gives an error that the next check catches instead of a
    // hang.
    ssize_t n = read(fd, got.data(), got.size());
    close(fd);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(Contents(dir).size(), 1u) << "no file is left beside it";
    if (std::string(GetParam()) == "png") {
        // The compressed length is not fixed, so only the start of the PNG signature is compared;
        // the other two directives have an exact length.
        EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + 4),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    } else {
        EXPECT_EQ(got.size(), kScreenBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Directives, ScriptDumpToFifo, testing::Values("dump", "cells", "png"));

TEST(ScriptDumpNameDeathTest, ANulInAFileNameIsAFileThatCannotBeWritten) {
    fs::path dir = fs::path(testing::TempDir()) / "script_dump_nul";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* directive : {"dump", "cells", "png"}) {
        static life::CellGrid grid{};
        // The NUL is added as a counted string, because a literal would end at it. Code that
        // passed the name on as a C string would create a file called "a", which the check for an
        // empty directory would reveal.
        std::string script = "mouse 1 1 0\n" + std::string(directive) + " " + dir.string() + "/a" +
                             std::string(1, '\0') + "b\x1b.raw\npoll 1\n";
        EXPECT_EXIT(
            {
                testsupport::ResetProgramState();
                life::CurrentGrid = &grid;
                if (LoadScript(script, "t.txt")) std::exit(99);
                MouseRead();
            },
            testing::ExitedWithCode(2),
            "t\\.txt:2: cannot write \".*/a\\\\x00b\\\\x1b\\.raw\": a file name cannot hold a NUL byte")
            << directive;
        EXPECT_TRUE(fs::is_empty(dir)) << directive << ": nothing is written, not even \"a\"";
    }
    fs::remove_all(dir);
}

TEST(ScriptCellsDeathTest, CellsWithoutAGridEndsWithStatus2) {
    EXPECT_EXIT(
        {
            testsupport::ResetProgramState();
            if (LoadScript("cells c.bin\npoll 1\n", "t.txt")) std::exit(99);
            MouseRead();
        },
        testing::ExitedWithCode(2), "t\\.txt:1: cannot write \"c\\.bin\": the program has no cell grid");
}

}  // namespace
}  // namespace platform::script
