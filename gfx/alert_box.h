// The alerting box drawn by the game itself, for when the system's message box cannot be
// shown (its X11 form needs the server's core fonts, which many servers lack).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace zk::sdl {

// Shows the message captioned "ERROR" and waits until a key, a click or the window's
// closing dismisses it: over the game's window when it is open (the screen behind is
// given back afterwards), else in a small window of its own. False when not even that
// can be shown.
bool show_own_alert_box(const std::string& message);

// Whether the event is a press of a window's close button.
bool is_close_request(const SDL_Event& e);
// The answer to the close button: the game is left from its menus. Shows "Sorry" and
// "Please Quit from a game menu." in the same box over the window, in the font, until
// dismissed; the window's picture is given back afterwards.
void refuse_window_close(SDL_Window* window, TTF_Font* font);

} // namespace zk::sdl
