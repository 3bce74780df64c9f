// What the text front end needs of a screen: the cell grid it writes into, a way to
// show it, keys, line editing and sound. Each screen (curses console, X window, SDL
// grid) presents the same grid and translates its own input into the game's key codes.
#pragma once

#include "text/cellgrid.h"

#include <string>

namespace zk {

enum class ScreenKind {
    Console, // a terminal through curses
    Window,  // the character-grid window
    SdlGrid, // the SDL character grid
};

class TextScreen {
  public:
    virtual ~TextScreen() = default;
    virtual ScreenKind kind() const = 0;
    virtual CellGrid& grid() = 0;
    // Shows the grid as it now stands.
    virtual void present() = 0;
    // The next key as the screen's own key reader gives it, waiting for it:
    // - Console: typed bytes below 128 as themselves, cursor and keypad keys already
    //   turned into the keys of their movement commands, unknown keys 0;
    // - Window: typed characters below 128 and the special codes 160..205, typed
    //   characters of 128 and above as 0, with the control-key shortcuts applied;
    // - SdlGrid: the finished key (special codes, mouse codes, aliases applied).
    virtual int read_key() = 0;
    // Forgets the keys typed ahead.
    virtual void discard_keys() = 0;
    // Edits one line in the grid's output window at the cursor; the text is in the
    // grid's encoding. Sets cancelled on Esc (the result is then empty).
    virtual std::string get_line(const std::string& initial, int max_cells, bool& cancelled) = 0;
    virtual void play_sound(const std::string&) {}
    virtual void delay(int ms) = 0;
};

} // namespace zk
