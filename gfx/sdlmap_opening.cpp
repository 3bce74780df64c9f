// The title animation: a random battlefield built once with randomly coloured machines
// standing on it, over which the view pans slowly round a closed loop while the main
// menu waits. Everything random here is cosmetic and leaves the gameplay dice alone.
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
    OPENING_PHASE = 1;
    OPENING_COUNT = 0;
    OPENING_LAST_ANIM_PHASE = KEYS.ANIMATION_PHASE;
}

void REDRAWOPENING() {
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
    const bool alpha = USE_ALPHA_BLENDING;
    USE_ALPHA_BLENDING = false;
    RENDERMAP();
    USE_ALPHA_BLENDING = alpha;
}

} // namespace zk::sdl
