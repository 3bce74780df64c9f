// The sprite cache: every picture is loaded once per file name and colour string,
// recoloured at load time (the red, yellow and green keys become the given colours),
// and drawn as frames of a strip.
#pragma once

#include "frontend/frontend.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace zk {

struct Sprite {
    std::string NAME;  // as the caller gave it
    std::string COLOR; // the colour string used; empty: as painted
    int16_t W = 0, H = 0;
    bool ALPHA_BLENDING = false;  // the file has its own alpha channel
    SDL_Surface* IMG = nullptr;   // owned; nil when loading failed
    SDL_Surface* FADED = nullptr; // owned: IMG faded to ALPHA_LEVEL, made when first drawn
    SDL_Surface* TILED = nullptr; // owned: frame TILED_FRAME repeated, for filling areas
    int TILED_FRAME = -1;
    Sprite* NEXT = nullptr;
};
using SENSIBLESPRITE = Sprite;

struct SwapColour {
    uint8_t r = 0, g = 0, b = 0;
};

// The graphical front end's own routines live in zk::sdl; the free routines of the same
// names in zk forward to whichever front end is installed.
namespace sdl {

extern Sprite* GAME_SPRITES;
// The surface sprites are drawn on and converted for; nil draws nothing.
extern SDL_Surface* SPRITE_TARGET;
// Goes up whenever a sheet leaves the cache, so that a picture made of sheets can tell
// that a new one may stand at a freed one's address.
extern uint32_t SPRITE_GENERATION;

Sprite* CONFIRMSPRITE(const std::string& name, const std::string& color, int w, int h);
// A sheet without recolouring that a module keeps for the whole run; nil when it cannot
// be loaded (such an entry leaves the cache at its next clean-up, so none is kept).
Sprite* load_sheet(const std::string& name, int w, int h);
Sprite* ADDSPRITE(const std::string& name, const std::string& color, int w, int h);
Sprite* LOCATESPRITEBYNAMECOLOR(const std::string& name, const std::string& color);
void REMOVESPRITE(Sprite*& entry);
void CLEANSPRITELIST();
void DISPOSESPRITELIST(Sprite*& list);

void DRAWSPRITE(Sprite* s, Rect at, int frame);
void DRAWALPHASPRITE(Sprite* s, Rect at, int frame);
// The frame faded as a whole to ALPHA_LEVEL (the sheets without a translucent copy).
void draw_faded(Sprite* s, Rect at, int frame);
// The frame repeated over at least w by h pixels, drawn like the sheet; nil when it
// cannot be made.
SDL_Surface* tiled_frame(Sprite* s, int frame, int w, int h);
void DRAWANIMIMAGE(SDL_Surface* img, int w, int h, int frame, Rect at);
void DRAWANIMIMAGERGBA(SDL_Surface* img, int w, int h, int frame, Rect at);

// Reads the next three numbers of the colour string (removing them) as a colour.
SwapColour GENERATECOLOR(std::string& colours);
uint8_t SCALECOLORVALUE(int v, int i);

// The recolouring methods; each returns a new surface (the caller frees the old one).
SDL_Surface* MAKESWAPBITMAP(SDL_Surface* img, SwapColour r, SwapColour y, SwapColour g);
SDL_Surface* MAKESWAPBITMAPRYGA(SDL_Surface* img, SwapColour r, SwapColour y, SwapColour g);
SDL_Surface* MAKESWAPBITMAPHSVA(SDL_Surface* img, SwapColour r, SwapColour y, SwapColour g);
SDL_Surface* MAKESWAPBITMAPBA(SDL_Surface* img);
// The hue rule on one pixel (R, G, B, A in and out).
void hsva_swap_pixel(uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A, SwapColour r, SwapColour y,
                     SwapColour g);

// The colour list lines (GameData/sdl_colors.txt) and the random pick from a set 1..6.
extern SATT* MASTERCOLORLIST;
std::string RANDOMCOLORSTRING(int colour_set);

} // namespace sdl
} // namespace zk
