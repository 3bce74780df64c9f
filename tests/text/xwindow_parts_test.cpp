/*
 * Checks window settings, key handling and the one-line editor by calling their functions directly
 * and comparing the results. Settings are read from a whole file or applied one line at a time to
 * a WindowSettings with known starting values. The editor gets its keys from one callback and
 * reports each redraw through another, so a prepared list of keys takes the place of the keyboard.
 * What it drew is then read back from the first row of the grid.
 */
#include "core/config.h"
#include "core/keycodes.h"
#include "text/screens/xwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zk {
namespace {

TEST(WindowSettings, LinesChangeFontPositionAndColours) {
    // Nothing exists at this path, so the defaults come back. The width follows from the height:
    // 15 gives 15 / 2 + 1 = 8.
    WindowSettings s = LOADWINCFG("/nonexistent/win.cfg");
    const int size = MSWINGUI_FONTSIZE > 0 ? MSWINGUI_FONTSIZE : 15;
    EXPECT_EQ(s.font_height, size);
    EXPECT_EQ(s.font_width, size / 2 + 1);
    EXPECT_EQ(s.colours[4], 0xC00000u);
    EXPECT_EQ(s.win_x, -1);

    // Each row lists the whole state expected after one line, so a refused line must show the
    // starting values unchanged. FONTHEIGHT also resets the width: 20 gives 11.
    struct Case {
        const char* line;
        int height, width, weight, x;
        uint32_t colour4;
        std::string font;
    } cases[] = {
        {"FONTHEIGHT 20", 20, 11, 0, -1, 0xC00000, ""},
        {"fontheight 0", 15, 8, 0, -1, 0xC00000, ""},
        {"COLOR 4 0 0 255", 15, 8, 0, -1, 0xFF0000, ""}, // blue, green, red: pure red
        {"COLOR 16 1 2 3", 15, 8, 0, -1, 0xC00000, ""},
        {"COLOR 4 0 0", 15, 8, 0, -1, 0xC00000, ""},
        {"% FONTHEIGHT 30", 15, 8, 0, -1, 0xC00000, ""},
        {"FONTWEIGHT 700", 15, 8, 700, -1, 0xC00000, ""},
        {"FONTWEIGHT 901", 15, 8, 0, -1, 0xC00000, ""},
        {"WINPOS_X 40", 15, 8, 0, 40, 0xC00000, ""},
        {"WINPOS_X -3", 15, 8, 0, -1, 0xC00000, ""},
        {"FONTNAME  Liberation   Mono ", 15, 8, 0, -1, 0xC00000, "Liberation Mono"},
        {"FONTHEIGHT 99999999999999999999", 15, 8, 0, -1, 0xC00000, ""},
        {"NONSENSE 4", 15, 8, 0, -1, 0xC00000, ""},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case keep one line's effect out of the next, and fixed values
        // make the table independent of MSWINGUI_FONTSIZE.
        WindowSettings t;
        t.font_height = 15;
        t.font_width = 8;
        t.colours[4] = 0xC00000;
        apply_wincfg_line(t, c.line);
        EXPECT_EQ(t.font_height, c.height) << c.line;
        EXPECT_EQ(t.font_width, c.width) << c.line;
        EXPECT_EQ(t.font_weight, c.weight) << c.line;
        EXPECT_EQ(t.win_x, c.x) << c.line;
        EXPECT_EQ(t.colours[4], c.colour4) << c.line;
        EXPECT_EQ(t.font_name, c.font) << c.line;
    }
}

TEST(WindowSettings, FileIsReadWithCrLf) {
    const auto dir = std::filesystem::temp_directory_path() / "zk-wincfg-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "win.cfg").string();
    {
        // Binary mode writes the CR LF pairs exactly as given on every platform. The enclosing
        // block closes the file before it is read.
        std::ofstream out(path, std::ios::binary);
        out << "% window settings\r\nFONTHEIGHT 20\r\n\r\nWINPOS_Y 7\r\n";
    }
    const WindowSettings s = LOADWINCFG(path);
    EXPECT_EQ(s.font_height, 20);
    EXPECT_EQ(s.font_width, 11);
    EXPECT_EQ(s.win_y, 7);
    std::filesystem::remove_all(dir);
    WindowSettings d;
    d.font_name = "Terminal";
    EXPECT_EQ(window_font_family(d), "DejaVu Sans Mono");
}

TEST(WindowKeys, RingHoldsSixtyThreeKeys) {
    KeyRing ring;
    int stored = 0;
    // The 64th key is refused rather than pushing out the oldest, which is why the first get below
    // still returns 'a'.
    for (int i = 0; i < 64; ++i)
        stored += ring.put(uint8_t('a' + i % 26), true) ? 1 : 0;
    EXPECT_EQ(stored, 63);
    bool typed = false;
    EXPECT_EQ(ring.get(typed), 'a');
    EXPECT_TRUE(typed);
    ring.clear();
    EXPECT_TRUE(ring.empty());
    // An empty ring gives 0 and also resets typed, which was still true from the earlier get.
    EXPECT_EQ(ring.get(typed), 0);
    EXPECT_FALSE(typed);
}

TEST(WindowKeys, ControlKeysAndHighCharacters) {
    EXPECT_EQ(window_key(24, true), '2');   // Ctrl-X
    EXPECT_EQ(window_key(3, true), 27);     // Ctrl-C
    EXPECT_EQ(window_key(5, true), '8');    // Ctrl-E
    EXPECT_EQ(window_key(0xC3, true), 0);   // part of a typed character beyond ASCII
    EXPECT_EQ(window_key(196, false), 196); // the up arrow stays a special key
    EXPECT_EQ(window_key('q', true), 'q');
}

// Runs the editor on a scripted queue of keys, each paired with its typed flag, and counts the
// redraws.
struct Editor {
    CellGrid grid{80, 25, UTF8, GridStyle::Console};
    std::deque<std::pair<uint8_t, bool>> keys;
    int shows = 0;
    std::string run(const std::string& initial, bool& cancelled) {
        grid.window(1, 1, 62, 1);
        return window_getline(
            grid, initial, cancelled,
            [this](bool& typed) {
                // A return key ends the edit once the script runs out; front() on an empty deque
                // would be undefined.
                if (keys.empty()) {
                    typed = false;
                    return uint8_t(13);
                }
                auto [k, t] = keys.front();
                keys.pop_front();
                typed = t;
                return k;
            },
            [this] { ++shows; });
    }
    void type(const std::string& s) {
        // Keys go in byte by byte, so a two-byte UTF-8 character arrives as two keys.
        for (char c : s)
            keys.push_back({uint8_t(c), true});
    }
};

TEST(WindowLineEditor, EditsOneLine) {
    Editor e;
    // Starts out true so that the check below proves the editor cleared it.
    bool cancelled = true;
    e.type("Brask");
    e.keys.push_back({8, true});
    e.type("k!");
    e.keys.push_back({KBD_UP, false}); // special keys change nothing
    EXPECT_EQ(e.run("", cancelled), "Brask!");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(e.grid.row_text(0).substr(0, 9), "Brask!_  ");

    Editor full;
    full.type(std::string(100, 'x'));
    EXPECT_EQ(full.run("", cancelled).size(), 59u); // 62 cells less the caret and two blanks

    Editor esc;
    esc.type("abc");
    esc.keys.push_back({27, true});
    EXPECT_EQ(esc.run("start", cancelled), "");
    EXPECT_TRUE(cancelled);

    Editor clear;
    clear.keys.push_back({21, true});
    clear.type("new");
    EXPECT_EQ(clear.run("old", cancelled), "new");

    Editor utf;
    // The first backspace removes both bytes of the accented letter and the second removes the f.
    utf.type("caf\xC3\xA9");
    utf.keys.push_back({8, true});
    utf.keys.push_back({8, true});
    EXPECT_EQ(utf.run("", cancelled), "ca"); // backspace takes the whole character
    EXPECT_GT(utf.shows, 3);
}

// The line stays on its row with its caret however long it grows: up to the last
// character it takes, and after the characters it refuses.
TEST(WindowLineEditor, TheLineStaysShownAtEveryLength) {
    for (int length : {58, 59, 60, 80}) {
        Editor e;
        e.grid.window(1, 1, 62, 1);
        std::vector<std::string> shown;
        int typed = 0;
        bool cancelled = false;
        window_getline(
            e.grid, "", cancelled,
            [&](bool& t) {
                t = true;
                return uint8_t(typed++ < length ? 'x' : 13);
            },
            [&] { shown.push_back(e.grid.row_text(0).substr(0, 62)); });
        // One frame precedes the typing and each x adds one, even when refused, while the return
        // adds none: 80 keys give 81 frames.
        ASSERT_EQ(shown.size(), size_t(length) + 1) << length;
        for (size_t k = 0; k < shown.size(); ++k) {
            // Frame k follows k keys, but the text stops at 59. At k = 70 the row is 59 x's, the
            // caret and 61 - 59 = 2 blanks, 62 cells in all.
            const size_t kept = std::min<size_t>(k, 59);
            EXPECT_EQ(shown[k], std::string(kept, 'x') + "_" + std::string(61 - kept, ' '))
                << length << " keys, frame " << k;
        }
    }
}

} // namespace
} // namespace zk
