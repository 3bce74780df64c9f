/*
 * Checks a grid of character cells: where written text lands, how windows and cursor moves act,
 * and how many cells a character takes in the tested encodings. For the table of cases, GridTable
 * builds a grid from a GridCase, runs its act on it, then compares the leading rows and the
 * cursor. Window and gotoxy coordinates count from 1, while row_text, at and the cursor queries
 * count from 0. The Console and Free styles differ in wrapping and in where clrscr leaves the
 * cursor.
 */
#include "text/cellgrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zk {
namespace {

// One case: a grid, some operations, and the rows and cursor they must leave.
struct GridCase {
    const char* name;
    int cols, rows;
    ENC_TYPE enc;
    GridStyle style;
    // Runs on a fresh grid, so a case depends on no other.
    std::function<void(CellGrid&)> act;
    std::vector<std::string> rows_expected; // from row 0; only these rows are checked
    int cursor_col, cursor_row;             // absolute, 0-based
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows come back padded to the grid's width, so trailing blanks are cut to keep the expected rows
// short. A blank written at the end of a row therefore goes unnoticed.
std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

class GridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTable, LeavesRowsAndCursor) {
    const GridCase& c = GetParam();
    CellGrid g(c.cols, c.rows, c.enc, c.style);
    c.act(g);
    // An empty expected row still counts: it checks that nothing is left there.
    for (size_t r = 0; r < c.rows_expected.size(); ++r)
        EXPECT_EQ(trim_right(g.row_text(int(r))), c.rows_expected[r]) << c.name << " row " << r;
    EXPECT_EQ(g.cursor_col(), c.cursor_col) << c.name;
    EXPECT_EQ(g.cursor_row(), c.cursor_row) << c.name;
}

const std::string KANJI = "\xE6\xBC\xA2"; // a CJK ideograph, two cells
const std::string E_ACUTE = "\xC3\xA9";   // an accented Latin letter, one cell
// Two bytes for two cells, where the UTF-8 ideograph above needs three bytes for the same width.
const std::string SJIS_KANJI = "\x8A\xBF";

INSTANTIATE_TEST_SUITE_P(
    Writes, GridTable,
    ::testing::Values(GridCase{"reversed window is swapped",
                               80,
                               25,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   // The corners come in the wrong order and are swapped to
                                   // columns 10 to 70 and rows 5 to 20. The letter lands in the
                                   // window's first cell, column 9 and row 4 from 0, and the
                                   // cursor stops one cell further.
                                   g.window(70, 20, 10, 5);
                                   g.write("x");
                               },
                               {"", "", "", "", "         x"},
                               10,
                               4},
                      GridCase{"wide character at the last column goes to the next row",
                               10,
                               3,
                               UTF8,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   // Column 10 is the last one and has room for half the
                                   // character, so the whole of it moves down and the cursor ends
                                   // after its two cells.
                                   g.gotoxy(10, 1);
                                   g.write(KANJI);
                               },
                               {"", KANJI},
                               2,
                               1},
                      GridCase{"200 characters stay on the window's last row",
                               20,
                               10,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   // The text fills 20 rows of 10 in a window of three. The last
                                   // character ends a row exactly, and the cursor returns to the
                                   // start of that row without blanking it, unlike a line break.
                                   g.window(1, 1, 10, 3);
                                   g.write(std::string(200, 'a'));
                               },
                               {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa", ""},
                               0,
                               2},
                      GridCase{"line break on the last row scrolls and clears it",
                               20,
                               10,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   g.window(1, 1, 10, 3);
                                   g.writeln("one");
                                   g.writeln("two");
                                   // This third break comes on the window's last row: the first
                                   // line is pushed out, the others move up, and the cursor waits
                                   // on a cleared row.
                                   g.writeln("three");
                               },
                               {"two", "three", ""},
                               0,
                               2},
                      GridCase{"clrscr keeps the cursor",
                               20,
                               5,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   // Column 5 is 4 from 0, and three letters bring the cursor to
                                   // 7, where it must still be after the clearing.
                                   g.gotoxy(5, 3);
                                   g.write("abc");
                                   g.clrscr();
                               },
                               {"", "", ""},
                               7,
                               2},
                      GridCase{"gotoxy 0,0 is the window's first cell",
                               20,
                               5,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   g.window(3, 2, 10, 4);
                                   // Zero is raised to 1 in both directions, which is the window's
                                   // corner at column 3, row 2. The letter is drawn at 2, 1 from
                                   // 0.
                                   g.gotoxy(0, 0);
                                   g.write("z");
                               },
                               {"", "  z"},
                               3,
                               1},
                      GridCase{"accented letter takes one cell",
                               10,
                               2,
                               UTF8,
                               GridStyle::Console,
                               [](CellGrid& g) { g.write("caf" + E_ACUTE + "!"); },
                               {"caf" + E_ACUTE + "!"},
                               5,
                               0},
                      GridCase{"Shift_JIS character takes two cells",
                               10,
                               2,
                               SJIS,
                               GridStyle::Console,
                               [](CellGrid& g) { g.write("a" + SJIS_KANJI + "b"); },
                               {"a" + SJIS_KANJI + "b"},
                               4,
                               0},
                      GridCase{"a string cut inside a character drops the rest",
                               10,
                               2,
                               UTF8,
                               GridStyle::Console,
                               [](CellGrid& g) { g.write("ab" + KANJI.substr(0, 2)); },
                               {"ab"},
                               2,
                               0},
                      GridCase{"overwriting half of a wide character blanks the other half",
                               10,
                               2,
                               UTF8,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   g.write(KANJI + KANJI);
                                   // Column 2 is the right half of the first character. Writing
                                   // there must blank its left half, or half a character would be
                                   // left; the second character, in the next two cells, stays
                                   // whole.
                                   g.gotoxy(2, 1);
                                   g.write("x");
                               },
                               {" x" + KANJI},
                               2,
                               0},
                      GridCase{"clreol from the cursor",
                               10,
                               2,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) {
                                   g.write("abcdefgh");
                                   // The cell under the cursor is cleared too: column 4 holds d,
                                   // so abc remains and the cursor does not move.
                                   g.gotoxy(4, 1);
                                   g.clreol();
                               },
                               {"abc"},
                               3,
                               0},
                      GridCase{"free grid: a write runs past the window's edge",
                               20,
                               3,
                               SINGLEBYTE,
                               GridStyle::Free,
                               [](CellGrid& g) {
                                   g.window(1, 1, 5, 2);
                                   // There is no wrap at column 5, so the cursor ends at 8,
                                   // outside the window.
                                   g.write("abcdefgh");
                               },
                               {"abcdefgh"},
                               8,
                               0},
                      GridCase{
                          "free grid: outside the window nothing is drawn but the cursor moves",
                          20,
                          3,
                          SINGLEBYTE,
                          GridStyle::Free,
                          [](CellGrid& g) {
                              g.window(1, 1, 5, 1);
                              // The window has one row, so this line break puts the cursor below
                              // it. The next two letters are not drawn, yet the cursor moves on to
                              // column 2.
                              g.writeln("ab");
                              g.write("cd");
                          },
                          {"ab", ""},
                          2,
                          1},
                      GridCase{"free grid: clrscr homes the cursor",
                               20,
                               3,
                               SINGLEBYTE,
                               GridStyle::Free,
                               [](CellGrid& g) {
                                   g.window(3, 2, 8, 3);
                                   g.gotoxy(4, 2);
                                   g.write("q");
                                   // The cursor goes back to the window's corner, column 2 and row
                                   // 1 from 0, where the Console style would leave it after the q.
                                   g.clrscr();
                               },
                               {"", "", ""},
                               2,
                               1},
                      GridCase{"control bytes show as blanks",
                               10,
                               2,
                               SINGLEBYTE,
                               GridStyle::Console,
                               [](CellGrid& g) { g.write("a\rb"); },
                               {"a b"},
                               3,
                               0}),
    [](const ::testing::TestParamInfo<GridCase>& info) {
        // GoogleTest accepts just letters, digits and underscores here, and the names must differ
        // within the suite. For example, "gotoxy 0,0" becomes gotoxy_0_0. The cast matters because
        // isalnum is undefined for negative char values.
        std::string n;
        for (const char* p = info.param.name; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(CellGrid, WidthsFollowTheEncoding) {
    struct Case {
        std::string text;
        ENC_TYPE enc;
        int cells;
        // Bytes of the leading whole characters that fit in three cells. For a letter and two
        // ideographs, the letter and one ideograph fill 1 + 2 cells with 1 + 3 bytes, so the
        // answer is 4.
        int fit_bytes_in_3;
    } cases[] = {
        {"abc", SINGLEBYTE, 3, 3},
        {KANJI + "a", UTF8, 3, 4},
        {"a" + KANJI + KANJI, UTF8, 5, 4},
        {E_ACUTE + E_ACUTE + E_ACUTE + "x", UTF8, 4, 6},
        {SJIS_KANJI + "ab", SJIS, 4, 3},
        {"", UTF8, 0, 0},
        {std::string("\xFF\xFE", 2), UTF8, 2, 2}, // stray bytes count one cell each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_cells(c.text, c.enc), c.cells) << c.text;
        EXPECT_EQ(fit_cells(c.text, 3, c.enc), size_t(c.fit_bytes_in_3)) << c.text;
    }
}

TEST(CellGrid, ColoursAndGlyphsStayWithTheirCells) {
    CellGrid g(10, 2, UTF8, GridStyle::Console);
    // Colours are set first because a cell takes those in force when it is written.
    g.textcolor(14);
    g.textbackground(1);
    g.write("a");
    // The second argument is the plain character to use where the encoding cannot hold the glyph.
    g.write_glyph(0x2500, '-');
    EXPECT_EQ(g.at(0, 0).fg, 14u);
    EXPECT_EQ(g.at(0, 0).bg, 1u);
    EXPECT_EQ(g.at(1, 0).glyph, char32_t(0x2500));
    EXPECT_EQ(g.at(1, 0).text(), "\xE2\x94\x80");

    CellGrid latin(10, 2, SINGLEBYTE, GridStyle::Console);
    latin.write_glyph(0x2502, '|');
    // In a single-byte encoding the text falls back to the plain character, but the cell still
    // keeps the code point for a screen that can draw it.
    EXPECT_EQ(latin.at(0, 0).text(), "|");
    EXPECT_EQ(latin.at(0, 0).glyph, char32_t(0x2502));
}

TEST(CellGrid, ResetBlanksEverything) {
    CellGrid g(5, 2, SINGLEBYTE, GridStyle::Console);
    g.window(2, 2, 4, 2);
    g.write("xyz");
    const uint64_t before = g.generation();
    g.reset();
    // The counter must go up, not restart, so that a reset can be told from the state before it.
    EXPECT_GT(g.generation(), before);
    // Compared without trimming, so the row must be blank over its full width of five cells, not
    // just shorter.
    EXPECT_EQ(g.row_text(1), "     ");
    EXPECT_EQ(g.clip().x2, 4);
}

} // namespace
} // namespace zk
