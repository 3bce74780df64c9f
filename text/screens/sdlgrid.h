// The SDL character grid: the cell grid drawn cell by cell with SDL_ttf in an SDL
// window, keys and mouse buttons from SDL events, sounds through SDL_mixer.
#pragma once

#include <cstdint>
#include <string>

namespace zk {

// Makes the program open the SDL grid as its front end.
void use_sdlgrid_screen();

// The game key of a key press: special keys by their key symbol, control letters as
// their control codes; -1 for a key that types text instead (or no key at all).
// keycode and mods are SDL's.
int sdl_grid_key(int32_t keycode, uint16_t mods);
// The key typed as text: single ASCII characters only.
int sdl_grid_text_key(const std::string& text);
// Whether a sound file of the Sound folder is loaded.
bool is_sound_file_name(const std::string& name);

} // namespace zk
