// Text entry of the graphical front end: a modal box over the game window with the
// prompt and a text field that works with the system's input method.
#pragma once

#include "frontend/frontend.h"

#include <string>

namespace zk::sdl {

// The modal box at (x, y) of size w by h with the title above the field; returns the
// text (empty and cancelled when the player pressed Escape).
std::string EDITBOX(int x, int y, int w, int h, const std::string& title, const std::string& init,
                    bool& cancelled);
std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                              const std::string& init, bool* cancelled);

// The box needs nothing set up beforehand; its start and finish are the debug lines.
void w32eb_init();
void w32eb_fini();

} // namespace zk::sdl
