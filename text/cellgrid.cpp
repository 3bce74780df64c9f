/*
 * Draws encoded text into a grid of cells, with a cursor and a clip window. char_step decides how
 * many bytes and cells a character takes, and both measuring and writing go through it, so they
 * agree. GridStyle::Free takes positions as given and drops what falls off the grid; the other
 * style clamps positions, wraps at the window edge and scrolls. The cursor and clip_ count from 0
 * on the grid, while callers pass positions from 1. generation_ grows when content may have
 * changed; blank and put leave that to their callers.
 */
#include "text/cellgrid.h"

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <locale.h>

namespace zk {

namespace {

// wcwidth answers by the thread's locale; the grid asks in a fixed UTF-8 locale so that
// widths do not depend on the player's environment.
int codepoint_cells(char32_t cp) {
    // Control characters end here too; wcwidth would answer -1 for them.
    if (cp < 0x80) return 1;
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8) return cp >= 0x1100 ? 2 : 1;
    // uselocale changes only this thread, and the old locale must be back before the function
    // returns.
    locale_t old = uselocale(utf8);
    int w = wcwidth(static_cast<wchar_t>(cp));
    uselocale(old);
    if (w < 0) return 1; // unprintable: shown as one cell
    return w;
}

CharStep utf8_step(const std::string& s, size_t pos) {
    auto c = static_cast<uint8_t>(s[pos]);
    int len = LENGTHUTF8CHAR(c);
    if (len <= 1 || c >= 0xF8) return {1, 1}; // ASCII or a stray byte
    // Keeps the payload bits of the lead byte: for len 3 the mask is 0x0F. E3 81 82 gives 3, then
    // 0xC1, then 0x3042.
    char32_t cp = c & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if (pos + i >= s.size()) return {0, 0}; // the string ends inside the character
        auto t = static_cast<uint8_t>(s[pos + i]);
        if ((t & 0xC0) != 0x80) return {1, 1}; // broken sequence: one byte at a time
        cp = (cp << 6) | (t & 0x3F);
    }
    return {len, codepoint_cells(cp)};
}

} // namespace

std::string utf8_encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// Zero bytes means no whole character is left, either at the end or because the string is cut
// short. Callers must stop on it, or their loops would never advance.
CharStep char_step(const std::string& s, size_t pos, ENC_TYPE enc) {
    if (pos >= s.size()) return {0, 0};
    if (enc == UTF8) return utf8_step(s, pos);
    int len = LENGTHMBCHAR(static_cast<uint8_t>(s[pos]), enc);
    if (len <= 1) return {1, 1};
    if (pos + len > s.size()) return {0, 0};
    return {len, 2};
}

int text_cells(const std::string& s, ENC_TYPE enc) {
    int cells = 0;
    for (size_t pos = 0; pos < s.size();) {
        CharStep st = char_step(s, pos, enc);
        if (st.bytes == 0) break;
        cells += st.cells;
        pos += st.bytes;
    }
    return cells;
}

// Returns a byte length that ends on a character boundary. Two wide characters of 3 bytes each
// with max_cells 3 give 3, since the second would need a fourth cell. Marks of width 0 still fit
// after the last full cell.
size_t fit_cells(const std::string& s, int max_cells, ENC_TYPE enc) {
    int cells = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        CharStep st = char_step(s, pos, enc);
        if (st.bytes == 0 || cells + st.cells > max_cells) break;
        cells += st.cells;
        pos += st.bytes;
    }
    return pos;
}

std::string Cell::text() const {
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    return std::string(bytes.data(), n);
}

// At least one row and one column, so the clamps against cols_ - 1 and rows_ - 1 have a valid
// range.
CellGrid::CellGrid(int cols, int rows, ENC_TYPE enc, GridStyle style)
    : cols_(std::max(1, cols)), rows_(std::max(1, rows)), enc_(enc), style_(style),
      cells_(size_t(cols_) * rows_) {
    reset();
}

void CellGrid::restore(const CellGrid& saved) {
    // The copy also brings the saved generation_, which may be older. Counting on from the current
    // one keeps the number rising: with 9 now and 4 saved it becomes 10.
    const uint64_t now = generation_;
    *this = saved;
    generation_ = now + 1;
}

void CellGrid::reset() {
    for (Cell& c : cells_)
        c = Cell{};
    fg_ = 7;
    bg_ = 0;
    clip_ = {0, 0, cols_ - 1, rows_ - 1};
    cx_ = cy_ = 0;
    ++generation_;
}

void CellGrid::window(int x1, int y1, int x2, int y2) {
    if (style_ == GridStyle::Free) {
        // Taken as given; only the cells on the screen are ever touched.
        clip_ = {x1 - 1, y1 - 1, x2 - 1, y2 - 1};
    } else {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        clip_ = {std::clamp(x1 - 1, 0, cols_ - 1), std::clamp(y1 - 1, 0, rows_ - 1),
                 std::clamp(x2 - 1, 0, cols_ - 1), std::clamp(y2 - 1, 0, rows_ - 1)};
    }
    cx_ = clip_.x1;
    cy_ = clip_.y1;
}

void CellGrid::gotoxy(int x, int y) {
    if (style_ == GridStyle::Free) {
        cx_ = clip_.x1 + x - 1;
        cy_ = clip_.y1 + y - 1;
        return;
    }
    cx_ = std::clamp(clip_.x1 + x - 1, clip_.x1, clip_.x2);
    cy_ = std::clamp(clip_.y1 + y - 1, clip_.y1, clip_.y2);
}

int CellGrid::wherex() const {
    return cx_ - clip_.x1 + 1;
}
int CellGrid::wherey() const {
    return cy_ - clip_.y1 + 1;
}

void CellGrid::blank(int col, int row, CellColour bg) {
    // Lets callers loop over a Free window that reaches off the grid.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    Cell& c = cell(col, row);
    c = Cell{};
    c.fg = fg_;
    c.bg = bg;
}

void CellGrid::clrscr() {
    const bool free = style_ == GridStyle::Free;
    for (int y = clip_.y1; y <= clip_.y2; ++y)
        for (int x = clip_.x1; x <= clip_.x2; ++x)
            blank(x, y, free ? 0 : bg_);
    // The cursor goes home only in the Free style; otherwise it stays.
    if (free) {
        cx_ = clip_.x1;
        cy_ = clip_.y1;
    }
    ++generation_;
}

void CellGrid::clreol() {
    const bool free = style_ == GridStyle::Free;
    for (int x = cx_; x <= clip_.x2; ++x)
        blank(x, cy_, free ? 0 : bg_);
    ++generation_;
}

// One character at (col, cursor row): its bytes in the first cell, the others tails.
void CellGrid::put(int col, const std::string& bytes, int cells) {
    if (cy_ < 0 || cy_ >= rows_) return;
    // Overwriting half of a wide character blanks its other half.
    if (col >= 1 && col < cols_ && cell(col, cy_).wide_tail)
        blank(col - 1, cy_, cell(col - 1, cy_).bg);
    // If the cell after the new text is a tail, its first half is being overwritten. One cell
    // written at column 4 over a wide character in 4 and 5 blanks 5.
    const int last = col + cells - 1;
    if (last >= 0 && last + 1 < cols_ && cell(last + 1, cy_).wide_tail)
        blank(last + 1, cy_, cell(last + 1, cy_).bg);
    for (int i = 0; i < cells; ++i) {
        // Clipped cell by cell, so a wide character at column -1 still leaves its tail at 0.
        if (col + i < 0 || col + i >= cols_) continue;
        Cell& c = cell(col + i, cy_);
        c = Cell{};
        c.fg = fg_;
        c.bg = bg_;
        if (i == 0) {
            std::copy_n(bytes.data(), std::min<size_t>(bytes.size(), CELL_BYTES), c.bytes.data());
        } else {
            c.wide_tail = true;
        }
    }
}

void CellGrid::write(const std::string& s) {
    if (s.empty()) return;
    ++generation_;
    if (style_ == GridStyle::Free) {
        const int width = text_cells(s, enc_);
        // Only the starting position is tested against the window; the cursor moves on by the full
        // width even when nothing is drawn.
        const bool inside =
            cx_ >= clip_.x1 && cx_ <= clip_.x2 && cy_ >= clip_.y1 && cy_ <= clip_.y2;
        if (inside) {
            int col = cx_;
            for (size_t pos = 0; pos < s.size();) {
                CharStep st = char_step(s, pos, enc_);
                if (st.bytes == 0) break;
                std::string ch = s.substr(pos, st.bytes);
                pos += st.bytes;
                if (static_cast<uint8_t>(ch[0]) < 32) ch = ' ';
                if (st.cells == 0) {
                    // A combining mark joins the character before it when there is room.
                    if (col > 0 && col <= cols_ && cy_ >= 0 && cy_ < rows_) {
                        Cell& prev = cell(col - 1, cy_);
                        std::string t = prev.text() + ch;
                        if (!prev.wide_tail && t.size() <= size_t(CELL_BYTES))
                            std::copy_n(t.data(), t.size(), prev.bytes.data());
                    }
                    continue;
                }
                put(col, ch, st.cells);
                col += st.cells;
            }
        }
        cx_ += width;
        return;
    }
    for (size_t pos = 0; pos < s.size();) {
        CharStep st = char_step(s, pos, enc_);
        if (st.bytes == 0) break; // the string ends inside a character: the rest is dropped
        std::string ch = s.substr(pos, st.bytes);
        pos += st.bytes;
        if (static_cast<uint8_t>(ch[0]) < 32) ch = ' ';
        if (st.cells == 0) {
            // A mark at the left edge of the window has no character before it on this row and is
            // dropped.
            if (cx_ > clip_.x1) {
                Cell& prev = cell(cx_ - 1, cy_);
                std::string t = prev.text() + ch;
                if (!prev.wide_tail && t.size() <= size_t(CELL_BYTES))
                    std::copy_n(t.data(), t.size(), prev.bytes.data());
            }
            continue;
        }
        const int left = clip_.x2 - cx_ + 1;
        if (st.cells > left) {
            // A wide character never splits: the rest of the row is blanked and the
            // character goes on the next row. A window narrower than the character
            // cannot hold it at all.
            if (clip_.x2 - clip_.x1 + 1 < st.cells) continue;
            for (int x = cx_; x <= clip_.x2; ++x)
                blank(x, cy_, bg_);
            cx_ = clip_.x1;
            // On the last row the cursor returns to the left edge of the same row; write never
            // scrolls, writeln does.
            if (cy_ < clip_.y2) ++cy_;
        }
        put(cx_, ch, st.cells);
        cx_ += st.cells;
        // Wrapping at once keeps cx_ within the window, so the next character starts on a valid
        // cell.
        if (cx_ > clip_.x2) {
            cx_ = clip_.x1;
            if (cy_ < clip_.y2) ++cy_;
        }
    }
}

void CellGrid::write_glyph(char32_t symbol, char fallback) {
    const int col = cx_, row = cy_;
    const bool utf8 = enc_ == UTF8;
    write(utf8 ? utf8_encode(symbol) : std::string(1, fallback));
    // Set after writing, because put resets the cell. The cell can be empty, as when a wide symbol
    // did not fit and went to the next row.
    if (col >= 0 && col < cols_ && row >= 0 && row < rows_ && !at(col, row).empty())
        cell(col, row).glyph = symbol;
}

void CellGrid::newline_console() {
    cx_ = clip_.x1;
    if (cy_ < clip_.y2) {
        ++cy_;
        return;
    }
    scroll_one_line();
}

void CellGrid::writeln() {
    ++generation_;
    if (style_ == GridStyle::Free) {
        cx_ = clip_.x1;
        ++cy_;
        return;
    }
    newline_console();
}

void CellGrid::writeln(const std::string& s) {
    write(s);
    writeln();
}

void CellGrid::scroll_one_line() {
    if (style_ == GridStyle::Free || clip_.y1 == clip_.y2) return;
    // Top to bottom, so each row is read before it is overwritten.
    for (int y = clip_.y1; y < clip_.y2; ++y)
        for (int x = clip_.x1; x <= clip_.x2; ++x)
            cell(x, y) = cell(x, y + 1);
    // Clears the whole last row only because newline_console has put the cursor at its left edge.
    clreol();
}

std::string CellGrid::row_text(int row) const {
    std::string out;
    if (row < 0 || row >= rows_) return out;
    for (int x = 0; x < cols_; ++x) {
        const Cell& c = at(x, row);
        // The first cell already holds the bytes of a wide character.
        if (c.wide_tail) continue;
        out += c.empty() ? std::string(" ") : c.text();
    }
    return out;
}

} // namespace zk
