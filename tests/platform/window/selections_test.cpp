// The selections' pure choices: the local files a dropped or pasted file list names, the
// types asked for in the order that suits a pattern, and X's Latin-1 text made UTF-8.
#include "platform/window/selections.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::window::selections {
namespace {

using Paths = std::vector<std::string>;

TEST(LocalFiles, FileUrisOfThisMachineDecoded) {
    EXPECT_EQ(LocalFiles("file:///home/u/glider.rle\r\n", "box"), Paths{"/home/u/glider.rle"});
    EXPECT_EQ(LocalFiles("file:///home/u/my%20glider.rle", "box"), Paths{"/home/u/my glider.rle"});
    EXPECT_EQ(LocalFiles("file://localhost/a/b\nfile://box/c\n", "box"), (Paths{"/a/b", "/c"}));
    EXPECT_EQ(LocalFiles("FILE:/x%2fy%2Fz", "box"), Paths{"/x/y/z"});
    // A bad escape is kept as it stands.
    EXPECT_EQ(LocalFiles("file:///50%zz%4", "box"), Paths{"/50%zz%4"});
}

TEST(LocalFiles, OtherHostsSchemesCommentsAndNulsLeftOut) {
    EXPECT_EQ(LocalFiles("file://elsewhere/a\n", "box"), Paths{});
    EXPECT_EQ(LocalFiles("https://example.org/glider.rle\r\n", "box"), Paths{});
    EXPECT_EQ(LocalFiles("# a comment\r\nfile:///kept\r\n\r\n", "box"), Paths{"/kept"});
    EXPECT_EQ(LocalFiles("file:///a%00b\n", "box"), Paths{});
    EXPECT_EQ(LocalFiles("file:relative\nfile://host-without-path\n", "host-without-path"), Paths{});
    EXPECT_EQ(LocalFiles("", "box"), Paths{});
}

TEST(TypesToAsk, FilesThenUtf8TextThenOtherText) {
    std::vector<std::string> offered{"TIMESTAMP", "STRING", "text/plain", "UTF8_STRING", "TARGETS", "text/uri-list"};
    EXPECT_EQ(TypesToAsk(offered), (std::vector<std::size_t>{5, 3, 2, 1}));
    EXPECT_EQ(TypesToAsk({"text/plain;charset=utf-8", "TEXT"}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(TypesToAsk({"image/png", "", "x-special/gnome-copied-files"}), std::vector<std::size_t>{});
    EXPECT_TRUE(IsFileList("text/uri-list"));
    EXPECT_FALSE(IsFileList("UTF8_STRING"));
}

TEST(Latin1ToUtf8, BytesAboveAsciiBecomeTwo) {
    EXPECT_EQ(Latin1ToUtf8("x = 1"), "x = 1");
    EXPECT_EQ(Latin1ToUtf8("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(Latin1ToUtf8(std::string("a\0\xff", 3)), std::string("a\0\xc3\xbf", 4));
}

}  // namespace
}  // namespace platform::window::selections
