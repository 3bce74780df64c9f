// The graphical front end's window, fonts, sounds and drawing state, with the frames,
// text output and message console that every screen uses.
#pragma once

#include "frontend/frontend.h"
#include "gfx/keys.h"
#include "gfx/sprites.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

namespace zk::sdl {

inline constexpr const char* WINDOWNAME = "Zonderak Brask SDL Version";
inline constexpr const char* ICONNAME = "Zonderak";

extern SDL_Window* GAME_WINDOW;
extern SDL_Surface* GAME_SCREEN; // the window's surface; the back buffer
extern SDL_Surface* MOUSE_POINTER;
extern TTF_Font* GAME_FONT;
extern TTF_Font* INFO_FONT;
extern SATT* TEXT_MESSAGES;
extern Sprite* INFOBOX_BORDER;
extern Sprite* INFOBOX_BACKDROP;
extern KeyReader KEYS;

struct SENSIBLESOUNDEFFECTLIST {
    std::string NAME;
    Mix_Chunk* CHUNK = nullptr;
    SENSIBLESOUNDEFFECTLIST* NEXT = nullptr;
};
extern SENSIBLESOUNDEFFECTLIST* SOUNDEFFECTLIST;

// Module start and end. A missing font or message table ends the program with exit
// code 1, a window that cannot be opened with 255.
void sdlgfx_init();
void sdlgfx_fini();

// The alert hook: an SDL message box captioned "ERROR" over the window, or the game's own
// box where the system cannot show one (none when the environment variable
// ZK_NO_MESSAGEBOX is set).
void show_alert_box(const std::string& message);

// A picture is painted anew over the whole window: the boxes drawn from here on stand
// on it alone (the full-window paints call it).
void new_picture();
void ZKFLIP();
int RPGKEY();

// Window geometry.
int screen_w();
int screen_h();
Rect GETRECT(Zone zone);
Rect area_rect(const Area& area);
SDL_Color sdl_colour(Colour c);

// Frames.
void fill_rect(Rect r, SDL_Color c);
void CLRSCREEN();
void CLRZONE(Rect r);
void CLEAREXTENDEDBORDER(Rect r);
void INFOBOX(Rect r);
void FILLRECTWITHSPRITE(Rect r, Sprite* s, int frame, int offx = 0, int offy = 0);
void SETUPWIZARDDISPLAY();
void DRAWBPBORDER();
void DRAWCHARGENBORDER();
void SETUPMEMODISPLAY();
void SETUPINTERACTDISPLAY(SDL_Color c);

// Text.
TTF_Font* font_of(FontKind kind);
int line_skip(TTF_Font* font);
int32_t TEXTLENGTH(TTF_Font* font, const std::string& msg);
SDL_Surface* I18N_TTF_RENDERTEXT(TTF_Font* font, const std::string& msg, SDL_Color c);
SDL_Surface* PRETTYPRINT(const std::string& msg, int width, SDL_Color c, bool centre,
                         TTF_Font* font);
void QUICKTEXT(const std::string& msg, int x, int y, SDL_Color c);
void QUICKTINYTEXT(const std::string& msg, int x, int y, SDL_Color c);
void CMESSAGE(const std::string& msg, Rect z, SDL_Color c);
void GAMEMSG(const std::string& msg, Rect z, SDL_Color c, TTF_Font* font);
void gfx_DIALOGMSG(const std::string& msg);
void REDRAWCONSOLE();
// The newest console lines in a rectangle, the last at its bottom.
void draw_console(Rect z);
std::string MSGSTRING(const std::string& label);
// Adds the key prompt to the console and waits for space, escape or backspace typed from
// then on; the redraw (when given) repaints the screen behind at every frame.
void ENDOFGAMEMOREKEY(const Redraw& redraw);
void MORETEXT(SATT* lines, int first_line, const Redraw& redraw);

// Sound.
void LOAD_SOUNDEFFECT();
void DISPOSE_SOUNDEFFECT();
void PLAYSOUNDEFFECT_DIRECT(const std::string& name);

} // namespace zk::sdl
