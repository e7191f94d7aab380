// The user's files: where saved pictures go (the user-dirs file read as the desktop
// reads it, and the order of the folders tried), the library's place beside the program,
// and what `life ARGUMENT` opens.
#include "platform/window/user_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace platform::window::user_files {
namespace {

// Only a path that starts at the root is taken from either source: "rel", "." and an empty
// variable all fall through to the password entry. When that is relative or empty too, the answer
// is an empty string, not a relative path.
TEST(HomeFolder, HomeWhenAbsoluteElseThePasswordEntryElseNone) {
    struct Case {
        const char* variable;
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u", "/home/pw", "/home/u"}, {"rel", "/home/pw", "/home/pw"}, {"", "/home/pw", "/home/pw"},
        {".", "/home/pw", "/home/pw"},      {"rel", "", ""},                 {"rel", "also/rel", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeFolder(c.variable, c.entry), c.expected) << "'" << c.variable << "' '" << c.entry << "'";
    }
}

// A FIFO in the file's place would block an open for reading until a writer came; the
// read must not wait (should it, the FIFO is then opened for writing to let it go).
TEST(ReadUserDirs, ReadsOnlyARegularFileAndNeverWaits) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "read_user_dirs";
    // mkfifo below fails on a name that exists, so a folder left by a run that was cut short has
    // to go first.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // Each stream is a temporary, closed and flushed at the end of its own statement, so the text
    // is on disk before the first read.
    std::ofstream(dir / "plain") << "XDG_PICTURES_DIR=\"/p\"\n";
    std::ofstream(dir / "large") << std::string(70000, '#');
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadUserDirs((dir / "plain").string()), "XDG_PICTURES_DIR=\"/p\"\n");
    // A file over the limit is cut, not refused: of 70000 bytes the first 65536 (64 KiB) come
    // back.
    EXPECT_EQ(ReadUserDirs((dir / "large").string()).size(), 65536u);
    // A folder, a missing file and an empty path all read as an empty string, just as an empty
    // file would, so the caller has a single case to handle.
    EXPECT_EQ(ReadUserDirs((dir / "folder").string()), "");
    EXPECT_EQ(ReadUserDirs((dir / "missing").string()), "");
    EXPECT_EQ(ReadUserDirs(""), "");
    // The read runs on a thread of its own so that a blocked one can be noticed. The lambda holds
    // dir by reference, so the thread has to end before this scope does.
    std::future<std::string> fifo =
        std::async(std::launch::async, [&] { return ReadUserDirs((dir / "fifo").string()); });
    // The 30 seconds are only an upper limit: the wait ends as soon as the read has answered.
    bool answered = fifo.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // EXPECT and not ASSERT: returning here would destroy the future, whose destructor waits for
    // the thread, and a reader still stuck on the FIFO would hang the test.
    EXPECT_TRUE(answered) << "reading a FIFO waits for a writer";
    // Opening the other end lets a blocked reader through, and closing it at once gives that
    // reader end of file, so get() below can return. O_NONBLOCK keeps this open from blocking in
    // its turn if no reader is there.
    if (!answered) close(open((dir / "fifo").c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_EQ(fifo.get(), "");
    fs::remove_all(dir);
}

// The config home is used as it stands, even without a home; the home needs .config added. With
// neither absolute the result is empty, which ReadUserDirs above reads as no text.
TEST(UserDirsFile, ConfigHomeWhenAbsoluteElseDotConfigInHome) {
    struct Case {
        const char* configHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/etc/me", "/home/u", "/etc/me/user-dirs.dirs"},
        {"", "/home/u", "/home/u/.config/user-dirs.dirs"},
        {"relative/dir", "/home/u", "/home/u/.config/user-dirs.dirs"},
        {"", "", ""},
        {"", "not/absolute", ""},
        {"/etc/me", "", "/etc/me/user-dirs.dirs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDirsFile(c.configHome, c.home), c.expected) << "'" << c.configHome << "' '" << c.home << "'";
    }
}

// One user-dirs text and the folder it should give. The name also becomes part of the test's name,
// so two names must still differ once everything but letters and digits is an underscore.
struct FolderCase {
    const char* name;
    // The text of the file itself, not a path to it.
    const char* file;
    const char* home;
    // No value means that the text names no usable folder, whether the line is absent or
    // malformed.
    std::optional<std::string> expected;
};

const FolderCase kFolderCases[] = {
    {"relative to home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u", "/home/u/Pictures"},
    {"absolute", "XDG_PICTURES_DIR=\"/data/photos\"\n", "/home/u", "/data/photos"},
    {"home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u", "/home/u"},
    {"trailing slash dropped", "XDG_PICTURES_DIR=\"$HOME/Bilder/\"", "/home/u", "/home/u/Bilder"},
    {"no final newline", "XDG_PICTURES_DIR=\"$HOME/Images\"", "/home/u", "/home/u/Images"},
    {"as the desktop writes it",
     "# This file is written by xdg-user-dirs-update\n"
     "# If you want to change or add directories, just edit the line you're\n"
     "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
     "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
     "/home/u", "/home/u/Pictures"},
    {"blanks around the equals sign", "  XDG_PICTURES_DIR \t= \"$HOME/P\"\n", "/home/u", "/home/u/P"},
    {"spaces and escapes in the name", "XDG_PICTURES_DIR=\"$HOME/My \\\"best\\\" \\\\ pics\"\n", "/home/u",
     "/home/u/My \"best\" \\ pics"},
    {"non-ASCII kept as it is", "XDG_PICTURES_DIR=\"$HOME/Тени\"\n", "/home/u", "/home/u/Тени"},
    {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"/b\"\n", "/home/u", "/b"},
    {"a bad later line leaves the earlier", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=B\n", "/home/u",
     "/home/u/A"},
    {"CRLF line ends", "XDG_PICTURES_DIR=\"$HOME/W\"\r\n", "/home/u", "/home/u/W"},
    {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/u", std::nullopt},
    {"empty file", "", "/home/u", std::nullopt},
    {"commented out", "#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u", std::nullopt},
    {"a longer name is another name", "XDG_PICTURES_DIRS=\"$HOME/x\"\n", "/home/u", std::nullopt},
    {"relative paths are not supported", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/u", std::nullopt},
    {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/u", std::nullopt},
    {"no closing quote", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", "/home/u", std::nullopt},
    {"no equals sign", "XDG_PICTURES_DIR \"$HOME/Pictures\"\n", "/home/u", std::nullopt},
    {"relative to an unknown home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", std::nullopt},
    {"absolute without a home", "XDG_PICTURES_DIR=\"/srv/pics\"\n", "", "/srv/pics"},
};

class PicturesFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(PicturesFolderTest, ReadsTheFileAsTheDesktopDoes) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(PicturesFolder(c.file, c.home), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, PicturesFolderTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "CRLF line ends" becomes CRLF_line_ends.
                             std::string name = info.param.name;
                             // The cast matters where char is signed: isalnum is undefined for
                             // negative values other than EOF.
                             for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The current directory comes first and is there even when nothing else is known. Home is left out
// when it is the pictures folder already, also when the two differ only by a trailing slash:
// "/home/u" and "/home/u/" give one entry.
TEST(PictureFolders, CurrentDirectoryThenPicturesThenHomeEachOnce) {
    using Folders = std::vector<std::string>;
    struct Case {
        std::optional<std::string> pictures;
        const char* home;
        Folders expected;
    };
    const Case cases[] = {
        {"/home/u/Pictures", "/home/u", {".", "/home/u/Pictures", "/home/u"}},
        {std::nullopt, "/home/u", {".", "/home/u"}},
        {"/home/u", "/home/u", {".", "/home/u"}},
        {"/home/u", "/home/u/", {".", "/home/u"}},
        {"/srv/pics", "", {".", "/srv/pics"}},
        {std::nullopt, "", {"."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFolders(c.pictures, c.home), c.expected) << c.pictures.value_or("(none)") << " " << c.home;
    }
}

// The program's folder is found from the text of its path alone, and ".." stays unresolved. For
// /usr/bin/life the second folder therefore amounts to /usr/share/life/patterns, the usual place
// for an installed program.
TEST(PatternLibrary, IsLookedForBesideTheProgramAndBesideItsBinFolder) {
    EXPECT_EQ(LibraryFolders("/usr/bin/life"),
              (std::vector<std::string>{"/usr/bin/share/life/patterns", "/usr/bin/../share/life/patterns"}));
    EXPECT_EQ(LibraryFolders("build/life"),
              (std::vector<std::string>{"build/share/life/patterns", "build/../share/life/patterns"}));
    // Without a slash in the path the program's folder is taken to be the current one.
    EXPECT_EQ(LibraryFolders("life"), (std::vector<std::string>{"./share/life/patterns", "./../share/life/patterns"}));
    // At the root the folder part is empty, so the result starts with a single slash.
    EXPECT_EQ(LibraryFolders("/life"), (std::vector<std::string>{"/share/life/patterns", "/../share/life/patterns"}));
}

TEST(PatternLibrary, AnExistingPathWinsElseAPlainNameIsALibraryFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("life-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "lib");
    std::ofstream(dir / "lib" / "glider.rle") << "x = 1, y = 1\no!\n";
    std::ofstream(dir / "lib" / "block.rle") << "x = 1, y = 1\no!\n";
    std::ofstream(dir / "lib" / "notes.txt") << "not a pattern\n";
    std::ofstream(dir / "glider") << "x = 1, y = 1\no!\n";
    // The first folder is never created: the search has to pass over it and go on to the next.
    const std::vector<std::string> folders = {(dir / "missing").string(), (dir / "lib").string()};
    const std::string here = (dir / "glider").string();
    EXPECT_EQ(ResolvePattern(here, folders), here);
    EXPECT_EQ(ResolvePattern("glider", folders), (dir / "lib" / "glider.rle").string());  // no ./glider here
    EXPECT_EQ(ResolvePattern("block", folders), (dir / "lib" / "block.rle").string());
    EXPECT_EQ(ResolvePattern("nothing", folders), std::nullopt);
    // The library does hold block.rle, but a name with a slash is not cut down to its last part to
    // reach it.
    EXPECT_EQ(ResolvePattern("sub/block", folders), std::nullopt);
    EXPECT_EQ(ResolvePattern("..", folders), "..");  // it exists: a directory, which reading then refuses
    // Names come without their extension and in alphabetical order, though glider was written
    // first; notes.txt is no pattern and is left out.
    EXPECT_EQ(LibraryNames(folders), (std::vector<std::string>{"block", "glider"}));
    EXPECT_TRUE(LibraryNames({(dir / "missing").string()}).empty());
    std::filesystem::remove_all(dir);
}

// `life NAME` in a folder where NAME is taken by something: a file, a link to one, a FIFO
// or a character device is what it opens; a directory, a broken link or a looping link
// leaves the library's NAME to it. With no such pattern in the library, what is there is
// read all the same, so that the read says why it cannot be (a loop is not "no such file").
TEST(PatternLibrary, WhatStandsUnderANameWinsOverTheLibraryOnlyWhenItCanBeRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("life-names-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "lib");
    fs::create_directories(dir / "here");
    const std::vector<std::string> folders = {(dir / "lib").string()};
    struct Case {
        const char* name;
        const char* what;  // what stands there
        bool inLibrary;
        // "here" expects the name back unchanged, "library" the path of the .rle file, and
        // "nothing" no value at all.
        const char* opened;  // "here", "library" or "nothing"
    };
    // The lonely cases repeat an obstacle without a library pattern to fall back on. A folder or a
    // loop then comes back under its own name, while a broken link counts as missing.
    const Case cases[] = {
        {"file", "file", true, "here"},
        {"linkToFile", "link to file", true, "here"},
        {"fifo", "fifo", true, "here"},
        {"device", "link to /dev/null", true, "here"},
        {"folder", "folder", true, "library"},
        {"broken", "broken link", true, "library"},
        {"loop", "looping link", true, "library"},
        {"onlyInTheLibrary", "nothing", true, "library"},
        {"lonelyFolder", "folder", false, "here"},
        {"lonelyLoop", "looping link", false, "here"},
        {"lonelyBroken", "broken link", false, "nothing"},
        {"missing", "nothing", false, "nothing"},
    };
    std::ofstream(dir / "here" / "target") << "x = 1, y = 1\no!\n";
    for (const Case& c : cases) {
        const fs::path at = dir / "here" / c.name;
        const std::string what = c.what;
        if (what == "file") std::ofstream(at) << "x = 1, y = 1\no!\n";
        if (what == "link to file") fs::create_symlink("target", at);
        if (what == "fifo") {
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
        }
        // A link to an existing device stands in for one made here, since creating a device node
        // needs privileges.
        if (what == "link to /dev/null") fs::create_symlink("/dev/null", at);
        if (what == "folder") fs::create_directory(at);
        if (what == "broken link") fs::create_symlink("nowhere", at);
        // The link names itself, so following it never arrives anywhere and the system gives up
        // with an error other than "no such file".
        if (what == "looping link") fs::create_symlink(c.name, at);
        if (c.inLibrary) std::ofstream(dir / "lib" / (std::string(c.name) + ".rle")) << "x = 1, y = 1\no!\n";
    }
    const fs::path before = fs::current_path();
    // The names in the cases are relative, so they are looked up in the working directory. That
    // belongs to the whole process, hence the saved path.
    fs::current_path(dir / "here");
    for (const Case& c : cases) {
        const std::string opened = c.opened;
        std::optional<std::string> expected;
        if (opened == "here") expected = c.name;
        if (opened == "library") expected = (dir / "lib" / (std::string(c.name) + ".rle")).string();
        // EXPECT lets the loop run on to the restore below; an ASSERT would return with later
        // tests still working inside this folder.
        EXPECT_EQ(ResolvePattern(c.name, folders), expected) << c.name << ": " << c.what;
    }
    // Going back comes before the removal, or the process would be left in a folder that no longer
    // exists.
    fs::current_path(before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform::window::user_files
