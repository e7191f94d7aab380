// The pattern reader on tables of good and bad files in each format.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "pattern/pattern.hpp"

namespace pattern {
namespace {

// A picture of the cells, one string a row, '#' live, so expectations read like the shape.
std::vector<std::string> Picture(const Pattern& p) {
    // Width and Height are cast to an unsigned type, so a negative size would ask for a huge
    // string. The grid has exactly the box the reader reported, which means a wrong Width or
    // Height shows up as a different picture.
    const std::string dead(static_cast<std::size_t>(p.Width), '.');
    std::vector<std::string> rows(static_cast<std::size_t>(p.Height), dead);
    // The checked at() throws for a cell outside the reported box, so a box that doesn't cover its
    // cells ends the test with an exception instead of writing past a row. A cell listed twice
    // marks the same character, so repeats can't be seen in a picture.
    for (const Cell& c : p.Cells) rows.at(static_cast<std::size_t>(c.Y)).at(static_cast<std::size_t>(c.X)) = '#';
    return rows;
}

// As RLE this is bo$2bo$3o!: one dead and one live cell, then two dead and one live, then three
// live, where $ ends a row and dead cells at a row's end are left out.
const std::vector<std::string> kGlider = {".#.", "..#", "###"};

struct Good {
    const char* what;
    std::string bytes;
    // Empty means the picture is not compared. That can't be mistaken for an expected result,
    // because a file without a live cell is refused.
    std::vector<std::string> picture;
    // This is compared for each row, so an empty string states that the file gives no name.
    std::string name;
};

// Pictures are cropped to the live cells, whatever the header or the coordinates say: 3$2bo! under
// a 10 x 10 header is the single "#". In the Life 1.05 row with three blocks, the cells are (0,0),
// (3,-1), (-2,1) and (1,1). The box runs from x -2 to 3 and y -1 to 1, so it is 6 x 3, and (3,-1)
// becomes the last column of the first row.
TEST(PatternReader, ReadsEachFormatWithItsVariations) {
    const std::vector<Good> cases = {
        {"RLE", "#N Glider\n#C a comment\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", kGlider, "Glider"},
        {"RLE without rule, tight spaces", "x=3,y=3\nbo$2bo$3o!", kGlider, ""},
        {"RLE old rule in lower case", "x = 3, y = 3, rule = b3/s23\nbo$2bo$3o!\n", kGlider, ""},
        {"RLE rule 23/3, #c and other # lines", "#c x\n#O someone\n#r\nx = 3, y = 3, rule = 23/3\nbo$2bo$3o!",
         kGlider, ""},
        {"RLE with BOM, CRLF, trailing blanks, blank lines, spaces between items",
         "\xef\xbb\xbf#N G \r\n\r\nx = 3, y = 3 \t\r\nb o $\r\n\r\n2b o$ 3o ! anything after\r\n", kGlider, "G"},
        {"RLE leading spaces before x", "  x = 3, y = 3\nbo$2bo$3o!", kGlider, ""},
        {"RLE empty rows as a count, header larger than the box", "x = 10, y = 10\n3$2bo!\n", {"#"}, ""},
        {"RLE dead cells past the width", "x = 2, y = 2\no20b$o!", {"#", "#"}, ""},
        {"RLE largest header", "x = 318, y = 188\n317bo187$o!", {}, ""},
        {"plaintext", "!Name: Glider\n!\n.O.\n..O\nOOO\n", kGlider, "Glider"},
        {"plaintext with stars, short rows, an empty row, CRLF", "*\r\n\r\n.*\r\n", {"#.", "..", ".#"}, ""},
        {"plaintext after blank lines and comments between rows", "\n\n!a\n.O\n!b\nO\n", {".#", "#."}, ""},
        {"Life 1.06", "#Life 1.06\n1 0\n2 1\n0 2\n1 2\n2 2\n", kGlider, ""},
        {"Life 1.06 negative, tabs, repeats, comments, CRLF", "#Life 1.06\r\n#D x\r\n-5\t-5\r\n-5 -5\r\n+0 -3\r\n",
         {}, ""},
        {"Life 1.05", "#Life 1.05\n#D A glider\n#N\n#P -1 -1\n.*.\n..*\n***\n", kGlider, ""},
        {"Life 1.05 cells before the first #P at 0 0, blocks anywhere, short rows, #R 23/3",
         "#Life 1.05\n#R 23/3\n*\n#P 2 -1\n.*\n#P -2 1\n*..*\n", {".....#", "..#...", "#..#.."}, ""},
        {"Life 1.05 with BOM, CRLF, blank lines, other # lines, overlapping blocks",
         "\xef\xbb\xbf\r\n#Life 1.05\r\n#D x\r\n#X y\r\n#P 0 0\r\n**\r\n\r\n.*\r\n#P 1 0\r\n*\r\n", {"##", ".#"}, ""},
        {"RLE run count at a line's end, its tag on the next line", "x = 2, y = 1\n2\no!", {"##"}, ""},
        {"RLE blanks and line breaks between counts and tags", "x = 3, y = 3\nbo$2\nbo$3 \t\n\n o!", kGlider, ""},
    };
    for (const Good& g : cases) {
        // The plaintext and Life files are also read under a name ending in .rle, so the format
        // has to be found from the bytes and not from the extension.
        ReadResult r = ReadPattern(g.bytes, "p.rle");
        if (r.Error) {  // every row is tried, so one run shows every fault
            ADD_FAILURE() << g.what << ": " << *r.Error;
            // A refused file has no picture or name worth comparing, and going on would report the
            // same fault several times.
            continue;
        }
        // Two rows leave the picture out: the largest RLE header, whose 318 x 188 box the next
        // test checks, and the Life 1.06 file with negative coordinates.
        if (!g.picture.empty()) {
            EXPECT_EQ(Picture(r.Read), g.picture) << g.what;
        }
        EXPECT_EQ(r.Read.Name, g.name) << g.what;
    }
}

// A box counts both its first and last cell: x from -1000000 to -999683 is 318 wide, and y from 5
// to 192 is 188 tall. The coordinates may lie far from zero, since it is the span between them
// that has to fit the field.
TEST(PatternReader, LargestPatternsAndOddCoordinatesHaveTheirBox) {
    // Each row holds the file's bytes, then the expected width, height and number of cells.
    const std::vector<std::tuple<std::string, int, int, std::size_t>> cases = {
        {"x = 318, y = 188\n317bo187$o!", 318, 188, 2},
        {"#Life 1.06\n-1000000 5\n-999683 192\n", 318, 188, 2},
        {"#Life 1.06\n0 0\n0 0\n1 0\n", 2, 1, 2},
        {"#Life 1.05\n#P -1000000 1000000\n*\n#P -999683 999813\n*\n", 318, 188, 2},
        {"O" + std::string(316, '.') + "O\n", 318, 1, 2},
    };
    for (const auto& [bytes, w, h, n] : cases) {
        ReadResult r = ReadPattern(bytes, "p");
        // ASSERT leaves the test here, as the checks below mean nothing for a refused file. The
        // streamed *r.Error is evaluated only when the assertion fails, which is when there is an
        // error to print.
        ASSERT_FALSE(r.Error) << bytes.substr(0, 40) << ": " << *r.Error;
        EXPECT_EQ(r.Read.Width, w);
        EXPECT_EQ(r.Read.Height, h);
        // The count catches what a box can't: the file that lists 0 0 twice and 1 0 once must give
        // two cells, not three.
        EXPECT_EQ(r.Read.Cells.size(), n);
    }
}

// One file that must be refused, with the exact text the user is to see.
struct Bad {
    std::string bytes;
    std::string message;  // the whole message for file "f.rle"
};

// The expected messages also fix which fault wins when a file has several: the file's size comes
// before its contents, and a foreign rule before a header that is too large. Line numbers count
// blank lines, and columns and rows count from 1. Faults of the file as a whole, such as having no
// live cell, carry no line number.
TEST(PatternReader, RefusesBadFilesNamingFileLineAndFault) {
    // This is shared by the inputs in which no format is recognised, among them an empty file and
    // one with nothing but comments.
    const std::string notPattern =
        "f.rle: not a pattern file: expected RLE (a line `x = ..., y = ...`), plaintext (rows of `.` and `O`), "
        "`#Life 1.05` or `#Life 1.06`";
    // Runs may pass the header's box as long as they are dead. Three runs of 1000000$ move from
    // row 1 to row 3000001, and it is the live cell there that is refused. With 5o in a width of
    // 3, the first cell outside is column 4, so that is the one named. A header number too long to
    // hold is reported as 1000000.
    const std::vector<Bad> cases = {
        {"", notPattern},
        {"\n\n#N only comments\n", notPattern},
        {"hello\n", notPattern},
        {"!Name: x\n!\n", notPattern},
        {"#Life 1.04\n1 1\n", notPattern},
        {"x = 3, y = 3\nbo$2bo$3o\n", "f.rle:2: the RLE body does not end with '!'"},
        {"x = 3, y = 3\n", "f.rle:1: the RLE body does not end with '!'"},
        {"x = 3, y = 3\nbo$2bx$3o!", "f.rle:2: unexpected 'x' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
        {"x = 3, y = 3\n#C late\nbo!", "f.rle:2: unexpected '#' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
        {"x = 3, y = 3\nb\x1b[2Jo!",
         "f.rle:2: unexpected '\\x1b' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
        {"x = 3, y = 3\n1 2o!", "f.rle:2: a run count followed by another count, not by its tag"},
        {"x = 3, y = 3\n1\n\n2o!", "f.rle:4: a run count followed by another count, not by its tag"},
        {"x = 3, y = 3\nbo$2\n", "f.rle:2: the RLE body does not end with '!'"},
        {"x = 3, y = 3\n2 x!", "f.rle:2: unexpected 'x' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
        {"x = 3, y = 3\n1000001b!", "f.rle:2: a run count larger than 1,000,000"},
        {"x = 3, y = 3\n99999999999999999999999999b!", "f.rle:2: a run count larger than 1,000,000"},
        {"x = 3, y = 3\n\n2bo$3bo!", "f.rle:3: a live cell at column 4, row 2, outside the header's 3 x 3"},
        {"x = 3, y = 3\n3$o!", "f.rle:2: a live cell at column 1, row 4, outside the header's 3 x 3"},
        {"x = 3, y = 1\n5o!", "f.rle:2: a live cell at column 4, row 1, outside the header's 3 x 1"},
        {"x = 3, y = 3\n1000000$1000000$1000000$o!",
         "f.rle:2: a live cell at column 1, row 3000001, outside the header's 3 x 3"},
        {"x = 3, y = 3\n1000000b1000000b1000000bo!",
         "f.rle:2: a live cell at column 3000001, row 1, outside the header's 3 x 3"},
        {"x = 319, y = 3\no!", "f.rle:1: the header's size 319 x 3 is larger than the field's 318 x 188"},
        {"x = 3, y = 99999999999999999999\no!",
         "f.rle:1: the header's size 3 x 1000000 is larger than the field's 318 x 188"},
        {"x = 3, y = 3, rule = B36/S23\no!", "f.rle:1: the rule \"B36/S23\" is not Life's (B3/S23 or 23/3)"},
        {"x = 400, y = 3, rule = B36/S23\no!", "f.rle:1: the rule \"B36/S23\" is not Life's (B3/S23 or 23/3)"},
        {"x = 3, y = 99999999999999999999, rule = 34/3\no!",
         "f.rle:1: the rule \"34/3\" is not Life's (B3/S23 or 23/3)"},
        {"x = 400, y = 3, rule = B3/S23\no!", "f.rle:1: the header's size 400 x 3 is larger than the field's 318 x 188"},
        {"x = 400, y = 3, rule\no!", "f.rle:1: the header's size 400 x 3 is larger than the field's 318 x 188"},
        {"x = 400, y = 3, rule = B36/S23\n" + std::string(kMaxFileBytes, 'o'),
         "f.rle: larger than 1 MiB (1,048,576 bytes), not read"},
        {"x = 3, y = 3, rule = \xc2\x9b" "31m\no!", "f.rle:1: the rule \"\\u009b31m\" is not Life's (B3/S23 or 23/3)"},
        {"x = 3 y = 3\no!",
         "f.rle:1: expected the header \"x = W, y = H\" (and \", rule = B3/S23\"), got \"x = 3 y = 3\""},
        {"x = 3, y = 3\n3b!", "f.rle: no live cell"},
        {".O.\n.X.\n", "f.rle:2: unexpected 'X' in column 2 of a plaintext row (only '.', 'O' and '*')"},
        {"...\n", "f.rle: no live cell"},
        {"O" + std::string(317, '.') + "O\n",
         "f.rle:1: the pattern is 319 cells wide, wider than the 318 the field holds"},
        {[] {
             std::string s;
             for (int i = 0; i < 189; ++i) s += "O\n";
             return s;
         }(),
         "f.rle:189: the pattern is 189 cells tall, taller than the 188 the field holds"},
        {"#Life 1.06\n", "f.rle: no live cell"},
        {"#Life 1.06\n0 0\n1\n", "f.rle:3: expected two integers \"x y\", got \"1\""},
        {"#Life 1.06\n1-2\n", "f.rle:2: expected two integers \"x y\", got \"1-2\""},
        {"#Life 1.06\n1 2 3\n", "f.rle:2: expected two integers \"x y\", got \"1 2 3\""},
        {"#Life 1.06\n+-0 -3\n", "f.rle:2: expected two integers \"x y\", got \"+-0 -3\""},
        {"#Life 1.06\n1000001 0\n", "f.rle:2: a coordinate lies beyond +-1,000,000"},
        {"#Life 1.06\n0 0\n0 188\n", "f.rle:3: the pattern is 189 cells tall, taller than the 188 the field holds"},
        {"#Life 1.05\n1 1\n", "f.rle:2: unexpected '1' in column 1 of a Life 1.05 row (only '.' and '*')"},
        {"#Life 1.05\n#P 0 0\n.O\n", "f.rle:3: unexpected 'O' in column 2 of a Life 1.05 row (only '.' and '*')"},
        {"#Life 1.05\n#D only words\n", "f.rle: no live cell"},
        {"#Life 1.05\n#P 3 3\n...\n", "f.rle: no live cell"},
        {"#Life 1.05\n#R 34/3\n*\n", "f.rle:2: the rule \"34/3\" is not Life's (23/3)"},
        {"#Life 1.05\n#R B3/S23\n*\n", "f.rle:2: the rule \"B3/S23\" is not Life's (23/3)"},
        {"#Life 1.05\n#P 1\n*\n", "f.rle:2: expected \"#P X Y\" (two integers), got \"#P 1\""},
        {"#Life 1.05\n#P 1 2 3\n*\n", "f.rle:2: expected \"#P X Y\" (two integers), got \"#P 1 2 3\""},
        {"#Life 1.05\n#P -1000001 0\n*\n", "f.rle:2: a coordinate lies beyond +-1,000,000"},
        {"#Life 1.05\n#P -1000000 0\n*\n#P -999682 0\n*\n",
         "f.rle:5: the pattern is 319 cells wide, wider than the 318 the field holds"},
        {"#Life 1.05\n*\n#P 5 188\n*\n", "f.rle:4: the pattern is 189 cells tall, taller than the 188 the field holds"},
        {std::string(kMaxFileBytes + 1, '.'), "f.rle: larger than 1 MiB (1,048,576 bytes), not read"},
    };
    for (const Bad& b : cases) {
        ReadResult r = ReadPattern(b.bytes, "f.rle");
        // The comparison below dereferences Error, so a file that was read by mistake is reported
        // here and the loop moves on to the next row.
        if (!r.Error) {
            // Two of the inputs are larger than a mebibyte, so no more than the first 60 bytes go
            // into the failure text.
            ADD_FAILURE() << "read, not refused: " << b.bytes.substr(0, 60);
            continue;
        }
        EXPECT_EQ(*r.Error, b.message) << b.bytes.substr(0, 60);
        // A refused file hands over no cells, even when some were read before the fault, as in
        // bo$2bx$3o!.
        EXPECT_TRUE(r.Read.Cells.empty());
    }
    // The file name goes into the message too, so its control characters have to come out as
    // visible escapes and not reach a terminal raw.
    ReadResult named = ReadPattern("?", "dir/\x1b]0;x\a.rle");
    ASSERT_TRUE(named.Error);
    // The 24 characters are dir/ (4), \x1b (4), ]0;x (4), \x07 (4), .rle (4) and ": no" (4), the
    // last being the start of "not a pattern file".
    EXPECT_EQ(named.Error->substr(0, 24), "dir/\\x1b]0;x\\x07.rle: no");
}

}  // namespace
}  // namespace pattern
