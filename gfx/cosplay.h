// The sprite browser of the main menu: the game's pictures listed by type, each opened
// in the colour selector so that a player can try colour schemes on portraits, mecha
// and monsters.
#pragma once

#include <string>

namespace zk::sdl {

// Runs the browser until the player leaves its type menu.
void DOCOSPLAY();
// The pictures matching "Image/" + pattern (empty: the mecha pictures of every form),
// each shown in cells of that size and frame count, with that colour mode.
void BROWSEBYTYPE(const std::string& pattern, int width, int height, int frames, int colormode);

void cosplay_init();
void cosplay_fini();

} // namespace zk::sdl
