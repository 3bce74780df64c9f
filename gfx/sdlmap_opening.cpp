// The title animation: a random battlefield built once with randomly coloured machines
// standing on it, over which the view pans slowly round a closed loop while the main
// menu waits. Everything random here is cosmetic and leaves the gameplay dice alone.
//
// The field never changes while it is shown, so it is painted once into a picture as
// large as every view of the loop together, and each frame copies the window's part of
// it: painting the whole map every tick would keep the idle main menu busy.
//
// Building and painting the field costs several times the rest of the start-up, so the
// menu is shown first and the field is built while it waits: each frame does slices of
// the work (the board, one column of it, one machine, one window-sized piece of the
// picture) until a small budget is spent, and the window stays black until the field is
// complete. The slices draw the same cosmetic numbers in the same order as one go would.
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
#include <chrono>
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

// Building done in one frame before it is shown (at least one slice is done): a third
// of a frame of the default frame clock.
constexpr auto SLICE_BUDGET = std::chrono::milliseconds(10);
constexpr int MACHINES = 25; // one in each block of a five by five grid of ten by ten tiles

enum class Stage { Board, Columns, Machines, Paint, Done };

struct Build {
    Stage stage = Stage::Done;
    int ticks_to_wait = 0;      // frame-clock ticks before the building starts
    GAMEBOARD* board = nullptr; // the random board, until the machines stand on it
    SATT* pictures = nullptr;   // the machine pictures to choose from
    int column = 0;             // the next column of the board to go into the overlay map
    int machine = 0;            // the block that gets the next machine
    int piece = 0;              // the next window-sized piece of the picture
};
Build g_build;

// The painted field, the world position of its top-left pixel and the window size it
// is painted for.
SDL_Surface* g_field = nullptr;
int g_field_x0 = 0, g_field_y0 = 0, g_field_w = 0, g_field_h = 0;

void drop_field() {
    if (g_field) SDL_FreeSurface(g_field);
    g_field = nullptr;
}

// Machines of these forms hover above their tile.
bool flies(const std::string& picture) {
    const std::string head = picture.substr(0, 3);
    return head == "ger" || head == "aer" || head == "orn" || head == "hov";
}

void build_board() {
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    scene->STAT[STAT_MAPGENERATOR] = 1;
    GAMEBOARD* gb = RANDOMMAP(scene);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).VISIBLE = true;
    g_build.board = gb;
    g_build.column = 1;
    g_build.stage = Stage::Columns;
}

// One column of the board into the overlay map (it decodes the sheets its tiles are the
// first to use); after the last, the board's own gears and the machine pictures.
void fill_column() {
    fill_overlay_column(g_build.board, g_build.column);
    if (++g_build.column <= XMAX) return;
    fill_overlay_gears(g_build.board);
    for (const char* pattern : FORMPAT)
        EXPANDFILELIST(g_build.pictures, std::string("Image/") + pattern);
    if (!g_build.pictures) ERRORMESSAGE("No sprite data was found.");
    g_build.machine = 0;
    g_build.stage = Stage::Machines;
}

void place_machine() {
    const int i = g_build.machine;
    if (g_build.pictures) {
        const std::string name = SELECTRANDOMSATT(g_build.pictures)->INFO;
        const std::string colours =
            RANDOMCOLORSTRING(4) + " " + RANDOMCOLORSTRING(5) + " " + RANDOMCOLORSTRING(6);
        Sprite* ss = CONFIRMSPRITE(name, colours, 64, 64);
        if (ss && ss->IMG) {
            const int x = (i % 5) * 10 + Random(10) + 1;
            const int y = (i / 5) * 10 + Random(10) + 1;
            const int facing = Random(5);
            const int ground = terrain(g_build.board->MAP(x, y).TERR).ALTITUDE;
            ADDINSTANTOVERLAY(x, y, flies(name) ? 5 : ground, OVERLAY_MASTER, facing, ss);
            ADDINSTANTOVERLAY(x, y, ground, OVERLAY_SHADOW, 3, map_sheet(ITEMS_SPRITE));
        }
    }
    if (!g_build.pictures || ++g_build.machine >= MACHINES) {
        DISPOSEMAP(g_build.board);
        DISPOSESATT(g_build.pictures);
        g_build.piece = 0;
        g_build.stage = Stage::Paint;
    }
}

// One window-sized piece of the picture that covers every view of the loop in a window
// of this size. The window itself is painted and copied: the sprites' run-length
// encoding is kept for one target surface, so they are never drawn on another.
void paint_piece() {
    const int w = screen_w(), h = screen_h();
    if (g_build.piece == 0) {
        drop_field();
        int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
        for (int leg = 1; leg <= 6; ++leg)
            for (const POINT& p : LEG_POINTS[leg]) {
                x0 = std::min(x0, RELATIVEX(p.X, p.Y) - w / 2);
                x1 = std::max(x1, RELATIVEX(p.X, p.Y) - w / 2 + w);
                y0 = std::min(y0, RELATIVEY(p.X, p.Y) - h / 2);
                y1 = std::max(y1, RELATIVEY(p.X, p.Y) - h / 2 + h);
            }
        if (GAME_SCREEN)
            g_field = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32,
                                                     GAME_SCREEN->format->format);
        if (!g_field) {
            g_build.stage = Stage::Done;
            return;
        }
        g_field_x0 = x0, g_field_y0 = y0, g_field_w = w, g_field_h = h;
    }
    const int columns = (g_field->w + w - 1) / w, rows = (g_field->h + h - 1) / h;
    const int px = g_build.piece % columns * w, py = g_build.piece / columns * h;
    const int32_t ox = ORIGINX, oy = ORIGINY;
    const bool mini = DISPLAY_MINI_MAP, alpha = USE_ALPHA_BLENDING;
    DISPLAY_MINI_MAP = false;
    USE_ALPHA_BLENDING = false;
    ORIGINX = -(g_field_x0 + px), ORIGINY = -(g_field_y0 + py);
    paint_overlay_map();
    SDL_Rect from{0, 0, w, h}, to{px, py, w, h};
    SDL_BlitSurface(GAME_SCREEN, &from, g_field, &to);
    DISPLAY_MINI_MAP = mini;
    USE_ALPHA_BLENDING = alpha;
    ORIGINX = ox, ORIGINY = oy;
    if (++g_build.piece >= columns * rows) g_build.stage = Stage::Done;
}

void build_slices() {
    const CosmeticDraws cosmetic;
    const auto start = std::chrono::steady_clock::now();
    do {
        switch (g_build.stage) {
        case Stage::Board:
            build_board();
            break;
        case Stage::Columns:
            fill_column();
            break;
        case Stage::Machines:
            place_machine();
            break;
        case Stage::Paint:
            paint_piece();
            break;
        case Stage::Done:
            break;
        }
    } while (g_build.stage != Stage::Done &&
             std::chrono::steady_clock::now() - start < SLICE_BUDGET);
}

} // namespace

void PREPOPENING() {
    CLEANSPRITELIST();
    forget_rebuilt_layers();
    release_opening();
    ZONES[ZONE_MAP].DX = 0, ZONES[ZONE_MAP].DY = 0;
    ZONES[ZONE_MAP].W = int16_t(screen_w()), ZONES[ZONE_MAP].H = int16_t(screen_h());
    for (int l = 0; l < NUMOVERLAYS; ++l)
        CLEAROVERLAYLAYER(l);
    ORIGINX = 80;
    ORIGINY = -260;
    g_build.stage = Stage::Board;
    // The frame clock's first tick may come at once after the menu's first frame; from
    // the second the menu has waited for the player at least once.
    g_build.ticks_to_wait = 2;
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
        if (g_build.ticks_to_wait > 0) --g_build.ticks_to_wait;
    }
    new_picture();
    const int w = screen_w(), h = screen_h();
    // A picture painted for another window size is painted again.
    const bool resized = g_field && (g_field_w != w || g_field_h != h);
    if ((g_build.stage == Stage::Done && (!g_field || resized)) ||
        (g_build.stage == Stage::Paint && resized)) {
        g_build.stage = Stage::Paint;
        g_build.piece = 0;
    }
    if (g_build.stage != Stage::Done && g_build.ticks_to_wait == 0) build_slices();
    if (g_build.stage != Stage::Done || !g_field) {
        CLRSCREEN();
        return;
    }
    SDL_Rect from{-ORIGINX - g_field_x0, -ORIGINY - g_field_y0, w, h};
    SDL_Rect to{0, 0, w, h};
    SDL_BlitSurface(g_field, &from, GAME_SCREEN, &to);
}

bool opening_field_ready() {
    return g_build.stage == Stage::Done && g_field;
}

void release_opening() {
    DISPOSEMAP(g_build.board);
    DISPOSESATT(g_build.pictures);
    g_build.stage = Stage::Done;
    drop_field();
}

} // namespace zk::sdl
