// The character-grid window: the cell grid painted in an X window with an Xft font.
// Besides the window itself this holds the parts that need no display: the settings
// file win.cfg, the key ring, the key translation and the one-line editor.
#pragma once

#include "text/cellgrid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zk {

// Makes the program open the character-grid window as its front end.
void use_xwindow_screen();

// ---- Settings (win.cfg in the working folder) --------------------------------------------
struct WindowSettings {
    int font_height = 15; // pixels per cell row
    int font_width = 8;   // pixels per cell column: height / 2 + 1
    std::string font_name;
    int font_weight = 0; // 1..900 as in the settings file; 0: normal
    int win_x = -1, win_y = -1;
    std::array<uint32_t, 16> colours{}; // 0xRRGGBB per colour index
};
// The defaults from the configuration, then the lines of the file when it exists.
WindowSettings LOADWINCFG(const std::string& path = "win.cfg");
// One settings line applied to the settings (comments and unknown words do nothing).
void apply_wincfg_line(WindowSettings& s, const std::string& line);
// The face the window asks fontconfig for: the configured name, or DejaVu Sans Mono
// for the default name of the platform the settings came from.
std::string window_font_family(const WindowSettings& s);

// ---- Keys --------------------------------------------------------------------------------
// The keys typed while the game is busy: at most 63, then further keys are lost.
class KeyRing {
  public:
    static constexpr int SIZE = 64;
    bool put(uint8_t key, bool typed);
    bool empty() const { return read_ == write_; }
    // The oldest key (0 and not typed when empty).
    uint8_t get(bool& typed);
    void clear() { read_ = write_ = 0; }

  private:
    std::array<uint8_t, SIZE> keys_{};
    std::array<bool, SIZE> typed_{};
    int read_ = 0, write_ = 0;
};

// The key the text front end sees for a ring entry: typed characters of 128 and up are
// 0, a few control keys stand for movement and menu keys.
int window_key(uint8_t key, bool typed);

// The one-line editor: edits initial (UTF-8) in the grid's window at the cursor, with a
// caret, until Enter; Esc cancels. next_key gives ring entries, show paints the grid.
std::string window_getline(CellGrid& grid, const std::string& initial, bool& cancelled,
                           const std::function<uint8_t(bool& typed)>& next_key,
                           const std::function<void()>& show);

} // namespace zk
