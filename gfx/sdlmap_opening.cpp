// The title animation: a random battlefield built once with randomly coloured machines
// standing on it, over which the view pans slowly round a closed loop while the main
// menu waits. Everything random here is cosmetic and leaves the gameplay dice alone.
//
// The field never changes while it is shown, so it is painted once into a picture as
// large as every view of the loop together, and each frame copies the window's part of
// it: painting the whole map every tick would keep the idle main menu busy.
#include "core/config.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/random.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlmap.h"
#include "gfx/zones.h"
#include "world/los.h"
#include "world/randmap.h"

#include <algorithm>
#include <climits>
#include <string>

namespace zk::sdl {

const char* const FORMPAT[9] = {"btr_*", "zoa_*", "ghu_*", "ara_*", "aer_*",
                                "orn_*", "ger_*", "hov_*", "gca_*"};
const POINT LEG_POINTS[7][2] = {{},
                                {{15, 15, 0}, {25, 15, 0}},
                                {{25, 15, 0}, {25, 35, 0}},
                                {{25, 35, 0}, {35, 35, 0}},
                                {{35, 35, 0}, {35, 25, 0}},
                                {{35, 25, 0}, {15, 25, 0}},
                                {{15, 25, 0}, {15, 15, 0}}};
int16_t OPENING_PHASE = 1;
int16_t OPENING_COUNT = 0;
int32_t OPENING_LAST_ANIM_PHASE = 0;

namespace {

// The painted field, the world position of its top-left pixel and the window size it
// was painted for; nil until the first frame after PREPOPENING.
SDL_Surface* g_field = nullptr;
int g_field_x0 = 0, g_field_y0 = 0, g_field_w = 0, g_field_h = 0;

void drop_field() {
    if (g_field) SDL_FreeSurface(g_field);
    g_field = nullptr;
}

// Paints the overlay map into a picture that covers every view of the loop in a window
// of that size. The window itself is painted piece by piece and copied: the sprites'
// run-length encoding is kept for one target surface, so they are never drawn on
// another.
void paint_field(int w, int h) {
    drop_field();
    int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    for (int leg = 1; leg <= 6; ++leg)
        for (const POINT& p : LEG_POINTS[leg]) {
            x0 = std::min(x0, RELATIVEX(p.X, p.Y) - w / 2);
            x1 = std::max(x1, RELATIVEX(p.X, p.Y) - w / 2 + w);
            y0 = std::min(y0, RELATIVEY(p.X, p.Y) - h / 2);
            y1 = std::max(y1, RELATIVEY(p.X, p.Y) - h / 2 + h);
        }
    if (!GAME_SCREEN) return;
    g_field = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, GAME_SCREEN->format->format);
    if (!g_field) return;
    g_field_x0 = x0, g_field_y0 = y0, g_field_w = w, g_field_h = h;
    const int32_t ox = ORIGINX, oy = ORIGINY;
    const bool mini = DISPLAY_MINI_MAP;
    DISPLAY_MINI_MAP = false;
    for (int py = 0; py < g_field->h; py += h)
        for (int px = 0; px < g_field->w; px += w) {
            ORIGINX = -(x0 + px), ORIGINY = -(y0 + py);
            RENDERMAP();
            SDL_Rect from{0, 0, w, h}, to{px, py, w, h};
            SDL_BlitSurface(GAME_SCREEN, &from, g_field, &to);
        }
    DISPLAY_MINI_MAP = mini;
    ORIGINX = ox, ORIGINY = oy;
}

// Machines of these forms hover above their tile.
bool flies(const std::string& picture) {
    const std::string head = picture.substr(0, 3);
    return head == "ger" || head == "aer" || head == "orn" || head == "hov";
}

} // namespace

void PREPOPENING() {
    const CosmeticDraws cosmetic;
    CLEANSPRITELIST();
    forget_rebuilt_layers();
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    scene->STAT[STAT_MAPGENERATOR] = 1;
    GAMEBOARD* gb = RANDOMMAP(scene);

    ZONES[ZONE_MAP].DX = 0, ZONES[ZONE_MAP].DY = 0;
    ZONES[ZONE_MAP].W = int16_t(screen_w()), ZONES[ZONE_MAP].H = int16_t(screen_h());
    for (int l = 0; l < NUMOVERLAYS; ++l)
        CLEAROVERLAYLAYER(l);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).VISIBLE = true;
    NFDISPLAYMAP(gb);
    ORIGINX = 80;
    ORIGINY = -260;

    SATT* pictures = nullptr;
    for (const char* pattern : FORMPAT)
        EXPANDFILELIST(pictures, std::string("Image/") + pattern);
    if (!pictures) ERRORMESSAGE("No sprite data was found.");
    for (int i = 0; pictures && i < 25; ++i) {
        const std::string name = SELECTRANDOMSATT(pictures)->INFO;
        const std::string colours =
            RANDOMCOLORSTRING(4) + " " + RANDOMCOLORSTRING(5) + " " + RANDOMCOLORSTRING(6);
        Sprite* ss = CONFIRMSPRITE(name, colours, 64, 64);
        if (!ss || !ss->IMG) continue;
        // One machine in each block of a five by five grid of ten by ten tiles.
        const int x = (i % 5) * 10 + Random(10) + 1;
        const int y = (i / 5) * 10 + Random(10) + 1;
        const int facing = Random(5);
        const int ground = terrain(gb->MAP(x, y).TERR).ALTITUDE;
        ADDINSTANTOVERLAY(x, y, flies(name) ? 5 : ground, OVERLAY_MASTER, facing, ss);
        ADDINSTANTOVERLAY(x, y, ground, OVERLAY_SHADOW, 3, ITEMS_SPRITE);
    }
    DISPOSESATT(pictures);
    DISPOSEMAP(gb);
    drop_field();
    OPENING_PHASE = 1;
    OPENING_COUNT = 0;
    OPENING_LAST_ANIM_PHASE = KEYS.ANIMATION_PHASE;
}

void REDRAWOPENING() {
    // The pan moves at every tick of the frame clock.
    KEYS.animates(1);
    if (KEYS.ANIMATION_PHASE != OPENING_LAST_ANIM_PHASE) {
        OPENING_LAST_ANIM_PHASE = KEYS.ANIMATION_PHASE;
        OPENING_COUNT = int16_t(OPENING_COUNT + 2);
        const POINT& p0 = LEG_POINTS[OPENING_PHASE][0];
        const POINT& p1 = LEG_POINTS[OPENING_PHASE][1];
        const Rect z = GETRECT(ZONE_MAP);
        // The origins that put each end of the leg at the middle of the window.
        const int sx = z.w / 2 - RELATIVEX(p0.X, p0.Y), sy = z.h / 2 - RELATIVEY(p0.X, p0.Y);
        const int ex = z.w / 2 - RELATIVEX(p1.X, p1.Y), ey = z.h / 2 - RELATIVEY(p1.X, p1.Y);
        const POINT at = SOLVELINE(sx, sy, ex, ey, OPENING_COUNT);
        ORIGINX = at.X;
        ORIGINY = at.Y;
        if (at.X == ex && at.Y == ey) {
            OPENING_PHASE = int16_t(OPENING_PHASE % 6 + 1);
            OPENING_COUNT = 0;
        }
    }
    const int w = screen_w(), h = screen_h();
    if (!g_field || g_field_w != w || g_field_h != h) {
        const bool alpha = USE_ALPHA_BLENDING;
        USE_ALPHA_BLENDING = false;
        paint_field(w, h);
        USE_ALPHA_BLENDING = alpha;
    }
    if (!g_field || !GAME_SCREEN) return;
    SDL_Rect from{-ORIGINX - g_field_x0, -ORIGINY - g_field_y0, w, h};
    SDL_Rect to{0, 0, w, h};
    SDL_BlitSurface(g_field, &from, GAME_SCREEN, &to);
}

void release_opening() {
    drop_field();
}

} // namespace zk::sdl
