// The character screen of the text front end held in memory: a grid of cells, a
// cursor, an output window and the current colours, written through the operations
// of a console library (gotoxy, window, write, writeln, clrscr, clreol). Every screen
// presents this grid its own way (curses, an X window, an SDL window); the grid itself
// has no platform code, so tests read it back as strings.
//
// A cell holds the bytes of one character in the grid's encoding. A character two
// cells wide fills its first cell and marks the second as its tail. On a UTF-8 grid a
// character takes its display width (wcwidth): one cell for an accented Latin letter,
// two for a CJK ideograph; other multibyte encodings take two cells for every
// multibyte character.
#pragma once

#include "core/mbcs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// A colour as the grid stores it: 0..15 is a palette index, RGB_CELL_FLAG | 0xRRGGBB a
// colour of its own (the SDL grid).
using CellColour = uint32_t;
constexpr CellColour RGB_CELL_FLAG = 0x1000000;
constexpr CellColour rgb_cell(uint8_t r, uint8_t g, uint8_t b) {
    return RGB_CELL_FLAG | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
constexpr bool is_rgb_cell(CellColour c) {
    return (c & RGB_CELL_FLAG) != 0;
}

constexpr int CELL_BYTES = 8; // the longest character plus combining marks we keep

struct Cell {
    std::array<char, CELL_BYTES> bytes{}; // empty: all zero (drawn as a blank)
    bool wide_tail = false;               // the second cell of a wide character
    char32_t glyph = 0; // a line-drawing symbol; bytes then hold the grid's own form of it
    CellColour fg = 7;
    CellColour bg = 0;
    bool empty() const { return bytes[0] == 0; }
    std::string text() const; // the character's bytes
};

// How writes behave at the edges of the output window.
enum class GridStyle {
    // A console library: writes wrap at the window's right edge and stay on its last
    // row, a line break on the last row scrolls the window, clears use the current
    // background, coordinates are clamped into the window.
    Console,
    // The SDL grid: a write starting inside the window runs on past its right edge
    // (to the screen's edge), nothing wraps or scrolls, clears are black and home the
    // cursor, a write at a cursor outside the window draws nothing but moves it.
    Free,
};

// One character of a string in a given encoding: its bytes and its cells.
struct CharStep {
    int bytes = 1; // 0: the string ends inside the character
    int cells = 1; // 0: a combining mark, drawn with the character before it
};
// The UTF-8 bytes of a code point.
std::string utf8_encode(char32_t cp);
CharStep char_step(const std::string& s, size_t pos, ENC_TYPE enc);
// Display cells of a string in the given encoding.
int text_cells(const std::string& s, ENC_TYPE enc);
// How many bytes of s fit in max_cells cells without splitting a character.
size_t fit_cells(const std::string& s, int max_cells, ENC_TYPE enc);

class CellGrid {
  public:
    CellGrid(int cols, int rows, ENC_TYPE enc, GridStyle style);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    ENC_TYPE encoding() const { return enc_; }
    GridStyle style() const { return style_; }

    // ---- The console-library operations; coordinates are 1-based, relative to the
    // window where the console library has them so.
    void window(int x1, int y1, int x2, int y2);
    void whole_screen() { window(1, 1, cols_, rows_); }
    void gotoxy(int x, int y);
    int wherex() const; // relative to the window
    int wherey() const;
    void textcolor(CellColour c) { fg_ = c; }
    void textbackground(CellColour c) { bg_ = c; }
    CellColour textcolor() const { return fg_; }
    void clrscr();
    void clreol();
    void write(const std::string& s); // bytes in the grid's encoding
    void writeln(const std::string& s);
    void writeln();
    // A one-cell line-drawing symbol: written in UTF-8 on a UTF-8 grid, else as the
    // fallback character, and marked so that a screen can draw its own form.
    void write_glyph(char32_t symbol, char fallback);
    void scroll_one_line();
    void set_cursor_visible(bool on) { cursor_visible_ = on; }
    bool cursor_visible() const { return cursor_visible_; }
    // Blanks the whole grid in black and resets window, cursor and colours.
    void reset();
    // Takes back everything a copy of the grid held, as a change that screens show.
    void restore(const CellGrid& saved);

    // ---- Reading back (0-based absolute cells).
    const Cell& at(int col, int row) const { return cells_[size_t(row) * cols_ + col]; }
    int cursor_col() const { return cx_; } // absolute, 0-based
    int cursor_row() const { return cy_; }
    struct Box {
        int x1, y1, x2, y2; // 0-based, inclusive
    };
    Box clip() const { return clip_; }
    // The row as text: blanks for empty cells, wide characters once.
    std::string row_text(int row) const;
    // Bumped by every change, so that a presenter can skip an unchanged grid.
    uint64_t generation() const { return generation_; }

  private:
    Cell& cell(int col, int row) { return cells_[size_t(row) * cols_ + col]; }
    void put(int col, const std::string& bytes, int cells);
    void blank(int col, int row, CellColour bg);
    void newline_console();

    int cols_, rows_;
    ENC_TYPE enc_;
    GridStyle style_;
    std::vector<Cell> cells_;
    Box clip_{};
    int cx_ = 0, cy_ = 0;
    CellColour fg_ = 7, bg_ = 0;
    bool cursor_visible_ = false;
    uint64_t generation_ = 0;
};

} // namespace zk
