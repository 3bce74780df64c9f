// The parts of the character-grid window that need no display.
#include "core/config.h"
#include "core/keycodes.h"
#include "core/mbcs.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "text/screens/xwindow.h"
#include "text/text_frontend.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace zk {

namespace {

// Takes the next word and accepts it only when the whole word is a decimal number from -100000 to
// 100000, so "12x" fails. On failure v keeps its old value, and the range check comes before the
// cast, so a huge number cannot be cut down to a plausible one.
bool read_int(std::istringstream& in, int& v) {
    std::string w;
    if (!(in >> w)) return false;
    char* end = nullptr;
    const long n = std::strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || n < -100000 || n > 100000) return false;
    v = int(n);
    return true;
}

} // namespace

// Each keyword checks its values before it stores anything, so a line with a missing or
// out-of-range value leaves the earlier setting in place.
void apply_wincfg_line(WindowSettings& s, const std::string& line) {
    if (line.empty() || line[0] == '%') return;
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return;
    // Only the keyword is folded to upper case; a font name keeps its spelling. The cast matters
    // because toupper must not be given a negative char.
    for (char& c : word)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    int n = 0;
    if (word == "FONTHEIGHT") {
        if (read_int(in, n) && n > 0 && n <= 200) {
            s.font_height = n;
            // Width always follows height in whole numbers: 15 gives 15 / 2 + 1 = 8.
            s.font_width = n / 2 + 1;
        }
    } else if (word == "FONTNAME") {
        // The name may hold several words; runs of blanks between them become one space.
        std::string name, part;
        while (in >> part)
            name += (name.empty() ? "" : " ") + part;
        if (!name.empty()) s.font_name = name;
    } else if (word == "WINPOS_X") {
        if (read_int(in, n) && n > 0) s.win_x = n;
    } else if (word == "WINPOS_Y") {
        if (read_int(in, n) && n > 0) s.win_y = n;
    } else if (word == "FONTWEIGHT") {
        if (read_int(in, n) && n > 0 && n < 901) s.font_weight = n;
    } else if (word == "COLOR") {
        // The file gives index, blue, green, red, while the stored value has red on top: "COLOR 1
        // 255 0 0" puts 0x0000FF in entry 1.
        int i = 0, b = 0, g = 0, r = 0;
        if (read_int(in, i) && read_int(in, b) && read_int(in, g) && read_int(in, r) && i >= 0 &&
            i <= 15 && b >= 0 && b <= 255 && g >= 0 && g <= 255 && r >= 0 && r <= 255)
            s.colours[size_t(i)] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
}

// The defaults are complete before the file is opened, so a missing file still gives usable
// settings. Lines apply in file order, and a later valid line replaces an earlier one.
WindowSettings LOADWINCFG(const std::string& path) {
    WindowSettings s;
    s.font_height = MSWINGUI_FONTSIZE > 0 ? MSWINGUI_FONTSIZE : 15;
    s.font_width = s.font_height / 2 + 1;
    s.font_name = MSWINGUI_FONTNAME.substr(0, 31);
    s.font_weight = MSWINGUI_FONTWEIGHT;
    for (int i = 0; i < 16; ++i)
        s.colours[size_t(i)] = uint32_t(CELL_PALETTE[i].r) << 16 |
                               uint32_t(CELL_PALETTE[i].g) << 8 | CELL_PALETTE[i].b;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    std::string line;
    while (read_text_line(f, line))
        apply_wincfg_line(s, line);
    std::fclose(f);
    return s;
}

std::string window_font_family(const WindowSettings& s) {
    if (s.font_name.empty() || s.font_name == "Terminal") return "DejaVu Sans Mono";
    return s.font_name;
}

bool KeyRing::put(uint8_t key, bool typed) {
    // One slot stays free, since equal indexes mean empty. With read_ at 0 and write_ at 63, next
    // wraps to 0 and the key is refused, leaving the 63 stored keys untouched.
    const int next = (write_ + 1) % SIZE;
    if (next == read_) return false;
    keys_[size_t(write_)] = key;
    typed_[size_t(write_)] = typed;
    write_ = next;
    return true;
}

uint8_t KeyRing::get(bool& typed) {
    if (empty()) {
        typed = false;
        return 0;
    }
    const uint8_t k = keys_[size_t(read_)];
    typed = typed_[size_t(read_)];
    read_ = (read_ + 1) % SIZE;
    return k;
}

int window_key(uint8_t key, bool typed) {
    // This test must come before the switch: it drops only typed bytes, while untyped codes of 128
    // and up pass through unchanged.
    if (typed && key >= 128) return 0;
    switch (key) {
    case KBD_CTRL_C:
        return KBD_ESC;
    case KBD_CTRL_E:
        return '8';
    case KBD_CTRL_J:
        return '-';
    case KBD_CTRL_K:
        return '=';
    case KBD_CTRL_L:
        return ']';
    case KBD_CTRL_X:
        return '2';
    default:
        return key;
    }
}

std::string window_getline(CellGrid& grid, const std::string& initial, bool& cancelled,
                           const std::function<uint8_t(bool& typed)>& next_key,
                           const std::function<void()>& show) {
    std::string s = initial;
    cancelled = false;
    const int x0 = grid.wherex(), y0 = grid.wherey();
    // The limit counts bytes, not cells, and keeps three cells back from the row's end. With the
    // clip ending at column 80 and the cursor at 11, 70 cells remain and 67 bytes are allowed.
    const int max_bytes = (grid.clip().x2 - grid.cursor_col() + 1) - 3;
    auto draw = [&] {
        grid.gotoxy(x0, y0);
        // The caret and the cleared rest of the row: blanks written after it would
        // fill the row's last cell at full length, and the write would wrap the
        // cursor back to the row's start, where the clear then wipes the line.
        grid.write(s + "_");
        grid.clreol();
        show();
    };
    draw();
    for (;;) {
        bool typed = false;
        const uint8_t k = next_key(typed);
        if (k == KBD_RET || k == KBD_LF) break;
        if (k == KBD_ESC) {
            // The empty result alone would look like Enter on an empty line, so cancelled tells
            // the two apart.
            s.clear();
            cancelled = true;
            break;
        }
        if (k == KBD_BS) {
            s.resize(s.size() - TAILMBCHAR(s, UTF8).size());
        } else if (k == KBD_CTRL_U) {
            s.clear();
        } else if (typed && TEXTISO646_ALLOWABLECHECK(char(k))) {
            if (int(s.size()) < max_bytes) s += char(k);
        } else if (typed && k >= 0xC0) {
            // The lead byte of a multibyte character: its other bytes follow in the ring.
            const int len = LENGTHUTF8CHAR(k);
            std::string ch(1, char(k));
            // The remaining bytes are taken from the ring before the length test, so a character
            // that does not fit is dropped whole and its tail is not read as separate keys.
            for (int i = 1; i < len; ++i) {
                bool t = false;
                ch += char(next_key(t));
            }
            if (int(s.size()) + len < max_bytes) s += ch;
        }
        draw();
    }
    return s;
}

} // namespace zk
