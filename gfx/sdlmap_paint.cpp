// The isometric painter: the overlay map filled from the board (terrain, walls, hills,
// water, gears, items and map features) and painted in back-to-front order, with
// translucent walls near the view centre, names, off-screen markers and the mini-map.
#include "core/buildinfo.h"
#include "core/colors.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlmap.h"
#include "gfx/zones.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/movecost.h"
#include "world/teams.h"
#include "world/vision.h"

#include <cstdlib>
#include <vector>

namespace zk::sdl {

// The sheet pointers start null and are filled through map_sheet, which finds a sheet by the
// address of its pointer. Code that draws passes the pointer itself to map_sheet, not a copy of
// its value.
Sprite* TERRAIN_SPRITE = nullptr;
Sprite* META_TERRAIN_SPRITE = nullptr;
Sprite* TERRAIN_TOUPEE_SPRITE = nullptr;
Sprite* TARGETING_SPRITE = nullptr;
Sprite* ITEMS_SPRITE = nullptr;
Sprite* DEFAULT_POINTANIMATION_SPRITE = nullptr;
Sprite* STRONG_HIT_SPRITE = nullptr;
Sprite* WEAK_HIT_SPRITE = nullptr;
Sprite* PARRY_SPRITE = nullptr;
Sprite* MISS_SPRITE = nullptr;
Sprite* WATER_SPRITE1 = nullptr;
Sprite* WATER_SPRITE2 = nullptr;
Sprite* THIN_WALL_SPRITES[NUMTHINWALLS + 1] = {};
Sprite* THIN_WALL_CAP = nullptr;
Sprite* HILL_1 = nullptr;
Sprite* HILL_2 = nullptr;
Sprite* HILL_3 = nullptr;
Sprite* OFF_MAP_MODEL_SPRITE = nullptr;
Sprite* DOOR_SPRITE = nullptr;
Sprite* MINI_MAP_SPRITE = nullptr;

// Indexed from 0 while board tiles count from 1, hence the x - 1 and y - 1 of its users. 0 is an
// unseen tile, values 1 to 9 blink, a terrain kind is stored with 9 added, and 101, 103 and 105
// are the steady forms of the gear dots 1, 3 and 5.
uint8_t MINI_MAP[XMAX][YMAX];
// The first index is the screen edge, 1 bottom, 2 right, 3 left and 4 top, with row 0 unused. The
// second is one of 17 places along that edge. A value of 0 means no marker.
int16_t OFF_MAP_MODELS[5][17];

namespace {
// Water and blinking marks step every WATER_STEP ticks; painting them asks the frame
// clock for a frame at their next step.
constexpr int WATER_STEP = 5;
// The slot of the gear whose panel the combat screen shows, as the overlay was last
// filled: its name is the one label that is always drawn.
const OVERLAY_DESCRIPTION* g_active_label = nullptr;
} // namespace

// Kind -> ground frame + 1, or -style for a thin wall.
const int16_t TERRAIN_IMAGE[NUMTERR + 1] = {
    0,  1,  2,   3,  4,  5,  6,  7,  8,  9,  10,  11, 12,  -5, 14,  -3,  16,  17, -9, 19, 20, 21,
    22, -7, -10, 25, 26, -6, 28, -2, 30, -1, -11, -8, -12, -4, -13, -14, -15, 39, 40, 41, -16};

// Kind -> frame + 1 of the sheet drawn over the ground, 0 for none: kind 19 holds 4 and so gets
// frame 3. The water kinds 4, 21 and 22 are painted by their own branch of place_terrain, which
// does not read their entries here.
const uint8_t TERRAIN_TOUPEE[NUMTERR + 1] = {0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 4, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0};

// The kinds refused here are those with a negative TERRAIN_IMAGE entry, plus kind 12, which has an
// ordinary ground frame. A new thin wall kind has to be entered in both places, or the wall
// drawing modes will not apply to it.
bool TERRAIN_ISNOTWALL(int kind) {
    switch (kind) {
    case 12:
    case 13:
    case 15:
    case 18:
    case 23:
    case 24:
    case 27:
    case 29:
    case 42:
        return false;
    default:
        return !(kind >= 31 && kind <= 38);
    }
}

namespace {

// Every sheet of the map view with its file and cell size; a slot is filled the first
// time something uses it, so a screen that needs a few sheets decodes only those.
struct SheetFile {
    // The address of the global pointer, which serves both as the key map_sheet searches for and
    // as the place the loaded sheet is stored.
    Sprite** slot;
    const char* file;
    int w, h;
    bool tried = false; // a missing file is looked for once
};

// The index of a THIN_WALL_SPRITES row is the style number that TERRAIN_IMAGE holds negated, so
// these rows and that table must change together. Style 0 has no row, since an entry of 0 cannot
// be told from its negative.
SheetFile g_sheet_files[] = {
    {&TERRAIN_SPRITE, "big_terrain.png", 64, 96},
    {&META_TERRAIN_SPRITE, "meta_terrain.png", 64, 96},
    {&TERRAIN_TOUPEE_SPRITE, "iso_64b.png", 64, 64},
    {&TARGETING_SPRITE, "target64.png", 64, 64},
    {&ITEMS_SPRITE, ITEMS_SPRITE_NAME, 64, 64},
    {&DEFAULT_POINTANIMATION_SPRITE, "pointanimation.png", 64, 64},
    {&STRONG_HIT_SPRITE, "blast64.png", 64, 64},
    {&WEAK_HIT_SPRITE, "nodamage64.png", 64, 64},
    {&PARRY_SPRITE, "misc_parry.png", 64, 64},
    {&MISS_SPRITE, "misc_miss.png", 64, 64},
    {&WATER_SPRITE1, "terrain_water1.png", 64, 64},
    {&WATER_SPRITE2, "terrain_water2.png", 64, 64},
    {&THIN_WALL_SPRITES[1], "wall_earth.png", 64, 96},
    {&THIN_WALL_SPRITES[2], "wall_rustysteel.png", 64, 96},
    {&THIN_WALL_SPRITES[3], "wall_stone.png", 64, 96},
    {&THIN_WALL_SPRITES[4], "wall_industrial.png", 64, 96},
    {&THIN_WALL_SPRITES[5], "wall_residential.png", 64, 96},
    {&THIN_WALL_SPRITES[6], "wall_wood.png", 64, 96},
    {&THIN_WALL_SPRITES[7], "wall_default.png", 64, 96},
    {&THIN_WALL_SPRITES[8], "wall_fortress.png", 64, 96},
    {&THIN_WALL_SPRITES[9], "wall_hospital.png", 64, 64},
    {&THIN_WALL_SPRITES[10], "wall_gold.png", 64, 64},
    {&THIN_WALL_SPRITES[11], "wall_commercial.png", 64, 64},
    {&THIN_WALL_SPRITES[12], "wall_stainless.png", 64, 64},
    {&THIN_WALL_SPRITES[13], "wall_neon.png", 64, 64},
    {&THIN_WALL_SPRITES[14], "wall_restaurant.png", 64, 64},
    {&THIN_WALL_SPRITES[15], "wall_garage.png", 64, 64},
    {&THIN_WALL_SPRITES[16], "wall_organic.png", 64, 64},
    {&THIN_WALL_CAP, "wall_cap.png", 64, 96},
    {&HILL_1, "hill_1.png", 64, 96},
    {&HILL_2, "hill_2.png", 64, 96},
    {&HILL_3, "hill_3.png", 64, 96},
    {&OFF_MAP_MODEL_SPRITE, "off_map.png", 16, 16},
    {&DOOR_SPRITE, "terrain_door.png", 64, 64},
    {&MINI_MAP_SPRITE, "minimap.png", 3, 3},
};

constexpr int TERRAIN_WATER = 4, TERRAIN_DEEPWATER = 21, TERRAIN_VERYDEEPWATER = 22;
constexpr int16_t GS_DOOR = 1, GS_CLOUD = 2, GS_FIRE = 14;
// Frame numbers in ITEMS_SPRITE, counted from 0 and passed on unchanged, unlike the terrain
// tables, which store frame + 1.
constexpr int DEFAULT_WRECKAGE = 1, DEFAULT_SHADOW = 3, DEFAULT_UNKNOWN = 4, DEFAULT_DEAD_THING = 5;

int kind_at(const GAMEBOARD* gb, int x, int y) {
    return gb->MAP(x, y).TERR;
}

// The area beyond the board counts as wall, so a wall at the edge joins it instead of showing an
// open end. A threshold counts too, which lets the walls on both sides of a doorway connect to it.
bool EFFECTIVEWALL(const GAMEBOARD* gb, int x, int y) {
    if (!ONTHEMAP(x, y)) return true;
    const int k = kind_at(gb, x, y);
    return k == TERRAIN_THRESHOLD || terrain(k).PASS < -99;
}

// Beyond the board there is no floor. WALLFLOORFRAME relies on this: it reads the kind of a tile
// only after this test has accepted it.
bool EFFECTIVEFLOOR(const GAMEBOARD* gb, int x, int y) {
    if (!ONTHEMAP(x, y)) return false;
    const int k = kind_at(gb, x, y);
    return k != TERRAIN_THRESHOLD && terrain(k).OBSCUREMENT == 0;
}

// The neighbour joins a hill when it is at least as high as minz; the area beyond the board counts
// as high enough, so a hill at the edge shows no slope there.
bool EFFECTIVEHILL(const GAMEBOARD* gb, int x, int y, int minz) {
    return !ONTHEMAP(x, y) || terrain(kind_at(gb, x, y)).ALTITUDE >= minz;
}

bool seen(const GAMEBOARD* gb, int x, int y) {
    return DEBUG_CANSEEALL || gb->MAP(x, y).VISIBLE;
}

// A null rectangle lifts the clipping, so the whole screen can be drawn on again.
void set_clip(const Rect* r) {
    if (!GAME_SCREEN) return;
    if (!r) {
        SDL_SetClipRect(GAME_SCREEN, nullptr);
        return;
    }
    SDL_Rect c{r->x, r->y, r->w, r->h};
    SDL_SetClipRect(GAME_SCREEN, &c);
}

// Judged from the player's default team. Allies are tested first, and a team that is neither ally
// nor enemy is neutral.
int16_t side_of(const GAMEBOARD* gb, int team) {
    if (AREALLIES(gb, NAV_DEFPLAYERTEAM, team)) return SI_ALLY;
    if (AREENEMIES(gb, NAV_DEFPLAYERTEAM, team)) return SI_ENEMY;
    return SI_NEUTRAL;
}

// Fills the level 0 slots of one tile and its mini-map dot. It has to run before the gears are
// placed, because place_gear and place_master overwrite that same dot.
void place_terrain(GAMEBOARD* gb, int x, int y) {
    if (x < 1 || x > XMAX || y < 1 || y > YMAX) return; // the mini-map has board tiles only
    const int t = kind_at(gb, x, y);
    OVERLAY_DESCRIPTION* ground = overlay(x, y, 0, OVERLAY_TERRAIN);
    // An unseen tile shows the unknown mark and a 0 on the mini-map, so neither gives away what
    // the terrain is.
    if (!seen(gb, x, y)) {
        MINI_MAP[x - 1][y - 1] = 0;
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TERRAIN, DEFAULT_UNKNOWN, map_sheet(ITEMS_SPRITE));
        return;
    }
    // The 9 lifts kinds out of the blinking range: kind 1 becomes 10, kind 42 becomes 51. Both
    // stay below 100, so the painter's modulo leaves them unchanged.
    MINI_MAP[x - 1][y - 1] = uint8_t(t + 9);
    // From mode 2 on walls are drawn translucent. Without alpha blending, or from mode 3 on, they
    // are not put on the overlay at all; their mini-map dot has been set already and stays.
    if (DRAWWALLMODE >= 2 && !TERRAIN_ISNOTWALL(t)) {
        if (!USE_ALPHA_BLENDING || DRAWWALLMODE >= 3) return;
        ground->USEALPHA = true;
    }
    if (t >= 8 && t <= 10) {
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TERRAIN, HILLFRAME(gb, x, y),
                          map_sheet(t == 8   ? HILL_1
                                    : t == 9 ? HILL_2
                                             : HILL_3));
        ground->USEALPHA = true;
    } else if (TERRAIN_IMAGE[t] < 0) {
        const int style = -TERRAIN_IMAGE[t];
        const int cap = WALLCAPFRAME(gb, x, y);
        // A cap frame of 15 means that all eight neighbours count as wall. Such a tile lies inside
        // solid wall, so floor, wall and cap are all skipped.
        if (cap == 15) return;
        // The wall is thinner than its tile, so a floor borrowed from a neighbour is laid under it
        // first.
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TERRAIN, WALLFLOORFRAME(gb, x, y),
                          map_sheet(TERRAIN_SPRITE));
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_THINWALL, WALLFRAME(gb, x, y),
                          map_sheet(THIN_WALL_SPRITES[style]));
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TOUPEE, cap, map_sheet(THIN_WALL_CAP));
        overlay(x, y, 0, OVERLAY_THINWALL)->USEALPHA = true;
        overlay(x, y, 0, OVERLAY_TOUPEE)->USEALPHA = true;
    } else if (t == TERRAIN_WATER || t == TERRAIN_DEEPWATER || t == TERRAIN_VERYDEEPWATER) {
        // The wave has 8 frames, one per WATER_STEP, and tiles with an odd x + y run 4 frames
        // ahead, so neighbours differ. At phase 12 with x + y = 7 this is 2 + 4 = 6; the deeper
        // kinds use the same step in their own groups of 8, here 14 and 22.
        int w = (KEYS.ANIMATION_PHASE / WATER_STEP + ((x + y) % 2) * 4) % 8;
        // Only water in view asks the clock for further frames; otherwise water far outside the
        // view would keep the screen repainting.
        if (ONTHESCREEN(x, y)) KEYS.animates(WATER_STEP);
        if (t == TERRAIN_DEEPWATER) w += 8;
        if (t == TERRAIN_VERYDEEPWATER) w += 16;
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TERRAIN, w, map_sheet(WATER_SPRITE1));
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TOUPEE, w, map_sheet(WATER_SPRITE2));
    } else {
        // Every positive entry of TERRAIN_IMAGE equals its own kind, so t - 1 is the frame the
        // table would give.
        ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TERRAIN, t - 1, map_sheet(TERRAIN_SPRITE));
        if (TERRAIN_TOUPEE[t] > 0)
            ADDINSTANTOVERLAY(x, y, 0, OVERLAY_TOUPEE, TERRAIN_TOUPEE[t] - 1,
                              map_sheet(TERRAIN_TOUPEE_SPRITE));
    }
}

// Puts a standing master gear on the overlay with its sprite, name, side and shadow. The caller
// has checked that it is on the map and may be shown, which the mini-map index below depends on.
void place_master(GAMEBOARD* gb, GEAR* m, int x, int y, int z) {
    const int team = NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
    // A prop has no team colours and no facing: it takes its own name and its stored frame. Any
    // other master gear uses the frame of its direction, turned by one, so direction 7 wraps round
    // to frame 0.
    if (m->G == GG_PROP)
        ADDOVERLAY(x, y, z, OVERLAY_MASTER, GEARSPRITENAME(gb, m), "", GEARNAME(m), 64, 64,
                   NATTVALUE(m, NAG_DISPLAY, NAS_PRIMARYFRAME));
    else
        ADDOVERLAY(x, y, z, OVERLAY_MASTER, GEARSPRITENAME(gb, m), TEAMCOLORSTRING(gb, m),
                   PILOTNAME(m), 64, 64, (NATTVALUE(m, NAG_LOCATION, NAS_D) + 1) % 8);
    // Kept as the slot's address, which label_of compares with the slot it is given.
    // fill_overlay_gears clears it before each new filling.
    if (m == COMDISPLAY_PC) g_active_label = overlay(x, y, z, OVERLAY_MASTER);
    const int16_t side = side_of(gb, team);
    // The side is stored at level 0 whatever the gear's altitude, because note_off_screen looks
    // only there. A flying gear would otherwise get no marker.
    overlay(x, y, 0, OVERLAY_MASTER)->SUBICON = side;
    // These replace the terrain dot and any steady 101 to 105 that place_gear has just written.
    // Being below 10 they blink, each alternating with the next frame.
    MINI_MAP[x - 1][y - 1] = uint8_t(side == SI_ALLY ? 5 : side == SI_ENEMY ? 1 : 3);
    // The shadow lies at the height of the ground, not of the gear, so a gear in the air is seen
    // above it.
    ADDINSTANTOVERLAY(x, y, terrain(kind_at(gb, x, y)).ALTITUDE, OVERLAY_SHADOW, DEFAULT_SHADOW,
                      map_sheet(ITEMS_SPRITE));
}

// Features are tested for their own visibility here, on top of the tile's, which place_gear has
// already checked.
void place_feature(GAMEBOARD* gb, GEAR* m, int x, int y, int z) {
    if (!NOTDESTROYED(m) || !(MEKVISIBLE(gb, m) || DEBUG_CANSEEALL)) return;
    const int f = NATTVALUE(m, NAG_DISPLAY, NAS_PRIMARYFRAME);
    if (m->S == GS_CLOUD) {
        // A cloud fills its column from its own level up to HIALT, but leaves slots that already
        // hold another feature alone.
        for (int a = z; a <= HIALT; ++a)
            ADDOVERLAYIFCLEAR(x, y, a, OVERLAY_METATERRAIN, f, map_sheet(META_TERRAIN_SPRITE));
    } else if (m->S == GS_FIRE && z < 1) {
        // Fire starting at level 0 covers levels 0 and 1. Fire at level 1 or higher takes the last
        // branch and fills its own level only.
        for (int a = z; a <= 1; ++a)
            ADDINSTANTOVERLAY(x, y, a, OVERLAY_METATERRAIN, f, map_sheet(META_TERRAIN_SPRITE));
    } else if (m->S == GS_DOOR) {
        // Bit 1 tells which way the door's wall runs, bit 2 that STAT[3] is 0. With a wall at x +
        // 1 and STAT[3] at 0 the frame is 1 + 2 = 3.
        const int d = (EFFECTIVEWALL(gb, x + 1, y) ? 1 : 0) + (m->STAT[3] == 0 ? 2 : 0);
        ADDINSTANTOVERLAY(x, y, z, OVERLAY_METATERRAIN, d, map_sheet(DOOR_SPRITE));
    } else {
        ADDINSTANTOVERLAY(x, y, z, OVERLAY_METATERRAIN, f, map_sheet(META_TERRAIN_SPRITE));
    }
}

// Sorts a gear by its state: standing master gears go to place_master, the rest is drawn as
// wreckage, a body, a map feature or an item.
void place_gear(GAMEBOARD* gb, GEAR* m) {
    const int x = NATTVALUE(m, NAG_LOCATION, NAS_X), y = NATTVALUE(m, NAG_LOCATION, NAS_Y);
    const int z = MEKALTITUDE(gb, m);
    const bool on_map = ONTHEMAP(x, y);
    // Written before the sorting below, so wrecks and items get a dot as well; the master gears
    // that are drawn then replace it with their blinking one.
    if (DISPLAY_MINI_MAP_WITH_ALL_GEARS && on_map && (DEBUG_CANSEEALL || MEKVISIBLE(gb, m))) {
        const int t = NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
        MINI_MAP[x - 1][y - 1] = AREALLIES(gb, NAV_DEFPLAYERTEAM, t)    ? 105
                                 : AREENEMIES(gb, NAV_DEFPLAYERTEAM, t) ? 101
                                                                        : 103;
    }
    if (ISMASTERGEAR(m) && NOTDESTROYED(m)) {
        if (on_map && (MEKVISIBLE(gb, m) || DEBUG_CANSEEALL)) place_master(gb, m, x, y, z);
        // Returns even when the gear is hidden or off the map. Falling through would draw an
        // undestroyed master gear as wreckage or a body.
        return;
    }
    // Things lying about are shown by the visibility of their tile, with no test of the gear
    // itself.
    if (!on_map || !seen(gb, x, y)) return;
    if (m->G == GG_MECHA || m->G == GG_PROP)
        ADDINSTANTOVERLAY(x, y, z, OVERLAY_ITEM, DEFAULT_WRECKAGE, map_sheet(ITEMS_SPRITE));
    else if (m->G == GG_CHARACTER)
        ADDINSTANTOVERLAY(x, y, z, OVERLAY_ITEM, DEFAULT_DEAD_THING, map_sheet(ITEMS_SPRITE));
    else if (m->G == GG_METATERRAIN)
        place_feature(gb, m, x, y, z);
    else
        ADDOVERLAY(x, y, z, OVERLAY_ITEM, GEARSPRITENAME(gb, m), "", "", 64, 64,
                   NATTVALUE(m, NAG_DISPLAY, NAS_PRIMARYFRAME));
}

void set_map_mid() {
    // x and y are the centre of the zone, while w and h serve as the radii of the area where walls
    // turn translucent. A 1024 by 768 zone gives 512, 384, 170 and 128.
    MAP_MID = {MAP_ZONE.x + MAP_ZONE.w / 2, MAP_ZONE.y + MAP_ZONE.h / 2, MAP_ZONE.w / 6,
               MAP_ZONE.h / 6};
}

// Returns 0 or 1 in turn, changing every WATER_STEP ticks. Calling it also books the frame for the
// next change, so it should be called only for marks that are really on the screen.
int blink() {
    KEYS.animates(WATER_STEP);
    return (KEYS.ANIMATION_PHASE / WATER_STEP) % 2;
}

// The 17 places divide the edge into 18 parts, which keeps markers out of the corners: n = 8 on a
// width of 1024 gives 9 * 1024 / 18 = 512, the middle.
void DRAWOFFMAP(int q, int n) {
    const int w = MAP_ZONE.w, h = MAP_ZONE.h;
    int x = 0, y = 0;
    if (q == 1 || q == 4) {
        x = MAP_ZONE.x + (n + 1) * w / 18;
        y = q == 1 ? MAP_ZONE.y + h - 16 : MAP_ZONE.y + 8;
    } else {
        x = q == 2 ? MAP_ZONE.x + w - 16 : MAP_ZONE.x + 8;
        y = MAP_ZONE.y + (n + 1) * h / 18;
    }
    // Icons count from 1 and frames from 0, so the entry must be above 0. The blinking form of
    // each icon stands 3 frames further on.
    DRAWSPRITE(map_sheet(OFF_MAP_MODEL_SPRITE), {x, y, 16, 16},
               OFF_MAP_MODELS[q][n] - 1 + blink() * 3);
}

// Translucent drawing. The sheets with their own alpha channel carry no second,
// translucent copy of their frames, so they are faded as a whole like the keyed ones.
void draw_translucent(Sprite* s, Rect at, int frame) {
    if (!s->ALPHA_BLENDING) {
        DRAWALPHASPRITE(s, at, frame);
        return;
    }
    draw_faded(s, at, frame);
}

// A name over a head, where it would be drawn.
struct Label {
    // Points into the overlay slot, so a label is good only until the overlay is changed.
    const std::string* name;
    Rect at;
    bool active;
};

void paint_slot(const OVERLAY_DESCRIPTION& s, int x, int y, int z) {
    const int32_t sx = SCREENX(x, y);
    const int32_t sy = SCREENY(x, y);
    int dy = sy - z * ALTITUDE_HEIGHT;
    // A 96 pixel cell starts 32 pixels higher, so that its lower edge falls where that of a 64
    // pixel cell does.
    if (s.SPRITE->H > 64) dy -= 32;
    const Rect at{sx, dy, s.SPRITE->W, s.SPRITE->H};
    const int32_t lx = sx + 32 - MAP_MID.x, ly = sy + 64 - MAP_MID.y;
    // An ellipse about the view centre, wider than high because lx counts half. With radii 170 and
    // 128 the limit is 21888, which reaches about 209 pixels sideways and 147 up or down.
    const bool near_centre = lx * lx / 2 + ly * ly < MAP_MID.w * MAP_MID.h + 128;
    // Mode 1 fades marked slots near the centre, modes 2 and 3 fade them everywhere. In mode 4
    // they are not drawn, which removes hills too, since place_terrain marks those as well.
    // Without blending everything is drawn solid.
    if (USE_ALPHA_BLENDING && DRAWWALLMODE >= 1 && s.USEALPHA &&
        (DRAWWALLMODE >= 2 || near_centre)) {
        if (DRAWWALLMODE < 4) draw_translucent(s.SPRITE, at, s.F);
    } else {
        DRAWSPRITE(s.SPRITE, at, s.F);
    }
}

// The label of a slot, centred over its tile, 10 pixels above the cell at its altitude.
Label label_of(const OVERLAY_DESCRIPTION& s, int x, int y, int z) {
    const int w = TEXTLENGTH(INFO_FONT, s.NAME), h = INFO_FONT ? TTF_FontHeight(INFO_FONT) : 0;
    return {&s.NAME,
            {SCREENX(x, y) + 32 - w / 2, SCREENY(x, y) - z * ALTITUDE_HEIGHT - 10, w, h},
            &s == g_active_label};
}

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so labels that merely touch do not count as overlapping.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Names over heads, after every sprite so that none is painted over. Labels of gears
// standing close would pile up into something nobody can read: a label that would
// overlap one already kept is left out, the active gear's label is always kept and is
// drawn last, on top.
void paint_labels(const std::vector<Label>& labels) {
    // Holds pointers into labels, which stays unchanged while this function runs. Active labels go
    // in first, so the others have to make room for them.
    std::vector<const Label*> kept;
    for (const Label& l : labels)
        if (l.active) kept.push_back(&l);
    // The list is in painting order, so of two labels that collide the one painted earlier,
    // further back, is kept.
    for (const Label& l : labels) {
        if (l.active) continue;
        bool clear = true;
        for (const Label* k : kept)
            clear = clear && !overlaps(l.at, k->at);
        if (clear) kept.push_back(&l);
    }
    const SDL_Color white = sdl_colour(ColourName::STDWHITE);
    for (const Label* l : kept)
        if (!l->active) QUICKTINYTEXT(*l->name, l->at.x + l->at.w / 2, l->at.y, white);
    for (const Label* l : kept)
        if (l->active) QUICKTINYTEXT(*l->name, l->at.x + l->at.w / 2, l->at.y, white);
}

// Turns the position of a gear out of view into an edge and a place on it, for DRAWOFFMAP. It
// expects OFF_MAP_MODELS to have been cleared for this frame.
void note_off_screen(int x, int y) {
    const int16_t icon = overlay(x, y, 0, OVERLAY_MASTER)->SUBICON;
    if (icon <= 0) return;
    const int32_t lx = SCREENX(x, y) - (MAP_ZONE.x + MAP_ZONE.w / 2);
    const int32_t ly = SCREENY(x, y) - (MAP_ZONE.y + MAP_ZONE.h / 2);
    // The two diagonals through the view centre cut the plane into four parts. An offset of (0,
    // 300) passes neither test and is 1, the bottom; (300, 0) passes the first and is 2, the
    // right; (-300, 0) gives 3 and (0, -300) gives 4.
    int q = 1;
    if (ly <= lx) q += 1;
    if (-lx >= ly) q += 2;
    int32_t a, b;
    if (q == 1 || q == 4) {
        // a is the width of that part at the gear's distance and b the gear's place across it. For
        // lx = 100 and ly = 300 they are 600 and 400, so n = 400 * 16 / 600 = 10. An a of 0 is the
        // exact centre and would divide by zero.
        a = 2 * std::abs(ly);
        b = lx + std::abs(ly);
    } else {
        a = 2 * std::abs(lx);
        b = ly + std::abs(lx);
    }
    if (a == 0) return;
    const int32_t n = b * 16 / a;
    if (n < 0 || n > 16) return;
    // Gears that fall on the same place share one marker, and the tile visited last decides its
    // icon.
    OFF_MAP_MODELS[q][n] = icon;
}

} // namespace

// Takes the pointer by reference because its address picks the row of the table. May return null
// for a missing file or a pointer without a row.
Sprite* map_sheet(Sprite*& slot) {
    if (slot) return slot;
    for (SheetFile& f : g_sheet_files) {
        if (f.slot != &slot) continue;
        if (f.tried) return nullptr;
        // Set before loading, so a failed load is not repeated at every drawn tile. forget_sheets
        // clears it.
        f.tried = true;
        slot = load_sheet(f.file, f.w, f.h);
        if (!slot) return nullptr;
        // The surface's alpha is set once here, at loading, and then applies to every later
        // drawing of the sheet.
        if (&slot == &WATER_SPRITE1 || &slot == &WATER_SPRITE2)
            SDL_SetSurfaceAlphaMod(slot->IMG, 150);
        if (&slot == &MINI_MAP_SPRITE && USE_ALPHA_BLENDING)
            SDL_SetSurfaceAlphaMod(slot->IMG, ALPHA_LEVEL);
        return slot;
    }
    return nullptr;
}

// One bit for each neighbour that is at least as high: 1 for x - 1, 2 for y - 1, 4 for x + 1 and 8
// for y + 1. Joined at x - 1 and x + 1 alone, the hill gets frame 5.
int HILLFRAME(const GAMEBOARD* gb, int x, int y) {
    const int a = terrain(kind_at(gb, x, y)).ALTITUDE;
    return (EFFECTIVEHILL(gb, x - 1, y, a) ? 1 : 0) + (EFFECTIVEHILL(gb, x, y - 1, a) ? 2 : 0) +
           (EFFECTIVEHILL(gb, x + 1, y, a) ? 4 : 0) + (EFFECTIVEHILL(gb, x, y + 1, a) ? 8 : 0);
}

int WALLFRAME(const GAMEBOARD* gb, int x, int y) {
    return (EFFECTIVEWALL(gb, x - 1, y) ? 1 : 0) + (EFFECTIVEWALL(gb, x, y - 1) ? 2 : 0) +
           (EFFECTIVEWALL(gb, x + 1, y) ? 4 : 0) + (EFFECTIVEWALL(gb, x, y + 1) ? 8 : 0);
}

// One bit per corner, set only when the diagonal tile and the two tiles beside it are all wall. A
// straight wall one tile thick therefore gives 0, and solid wall all round gives 15.
int WALLCAPFRAME(const GAMEBOARD* gb, int x, int y) {
    auto w = [&](int dx, int dy) { return EFFECTIVEWALL(gb, x + dx, y + dy); };
    return (w(-1, -1) && w(-1, 0) && w(0, -1) ? 1 : 0) + (w(1, -1) && w(1, 0) && w(0, -1) ? 2 : 0) +
           (w(1, 1) && w(1, 0) && w(0, 1) ? 4 : 0) + (w(-1, 1) && w(-1, 0) && w(0, 1) ? 8 : 0);
}

int WALLFLOORFRAME(const GAMEBOARD* gb, int x, int y) {
    // The neighbours in front of the wall come first, the diagonal one before the two beside it.
    // If none of them is floor, frame 5, the ground of kind 6, is used.
    const Step order[3] = {{1, 1}, {0, 1}, {1, 0}};
    for (const Step& s : order)
        if (EFFECTIVEFLOOR(gb, x + s.X, y + s.Y)) return kind_at(gb, x + s.X, y + s.Y) - 1;
    return 5;
}

void fill_overlay_column(GAMEBOARD* gb, int x) {
    for (int y = 1; y <= YMAX; ++y)
        place_terrain(gb, x, y);
}

void fill_overlay_gears(GAMEBOARD* gb) {
    // The old label may belong to a gear that has moved or gone; it is set again only if
    // COMDISPLAY_PC is placed.
    g_active_label = nullptr;
    for (GEAR* m = gb->MEKS; m; m = m->NEXT)
        if (is_live(m)) place_gear(gb, m);
}

// Terrain has to be filled before the gears, whose mini-map dots would otherwise be overwritten.
// Painting comes last, once both are in the overlay.
void NFDISPLAYMAP(GAMEBOARD* gb) {
    if (!gb) return;
    forget_rebuilt_layers();
    for (int x = 1; x <= XMAX; ++x)
        fill_overlay_column(gb, x);
    fill_overlay_gears(gb);
    RENDERMAP();
}

namespace {

// The map as last painted, with a fingerprint of everything its painting read. The
// screens over the map repaint it at every frame, and most of their frames (a clock, a
// panel, a blinking mark) leave it as it was: those copy the picture instead of
// blending every sprite again.
SDL_Surface* g_map_picture = nullptr;
// Means something only while g_map_picture is not null.
uint64_t g_map_print = 0;

// Every filled slot of the tiles on the screen, in the painting's back-to-front order.
template <typename Visit> void for_each_shown_slot(Visit visit) {
    // Growing x and y come nearer to the viewer; within a tile the lower levels and layers come
    // first, so later sprites cover earlier ones.
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            if (!ONTHESCREEN(x, y)) continue;
            for (int z = LOWALT; z <= HIALT; ++z)
                for (int l = 0; l < NUMOVERLAYS; ++l) {
                    const OVERLAY_DESCRIPTION& s = *overlay(x, y, z, l);
                    if (s.SPRITE) visit(s, x, y, z, l);
                }
        }
}

// FNV-1a over the bytes of the values added.
struct Fingerprint {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so a type with padding between its members would give a
    // different print for equal values.
    template <typename T> void add(const T& v) { bytes(&v, sizeof v); }
};

// Whatever the painting comes to depend on has to be added here, or an outdated picture will be
// shown again. Water needs no entry of its own, because its step is already in the slot's frame.
uint64_t map_fingerprint() {
    Fingerprint f;
    f.add(GAME_SCREEN);
    f.add(MAP_ZONE);
    f.add(ORIGINX), f.add(ORIGINY);
    f.add(DRAWWALLMODE), f.add(USE_ALPHA_BLENDING), f.add(ALPHA_LEVEL);
    f.add(NAMES_ABOVE_HEADS), f.add(DISPLAY_MINI_MAP);
    // Names and the active label count only while names are drawn, so a change of either costs no
    // repaint when they are hidden.
    if (NAMES_ABOVE_HEADS) f.add(g_active_label);
    f.add(SPRITE_GENERATION);
    f.add((KEYS.ANIMATION_PHASE / WATER_STEP) % 2); // the blinking marks
    for_each_shown_slot([&f](const OVERLAY_DESCRIPTION& s, int x, int y, int z, int l) {
        f.add(x), f.add(y), f.add(z), f.add(l);
        f.add(s.SPRITE), f.add(s.SPRITE->IMG), f.add(s.F), f.add(s.USEALPHA);
        // The closing zero byte is included, so that two names in a row cannot run together and
        // look like a different pair.
        if (NAMES_ABOVE_HEADS) f.bytes(s.NAME.data(), s.NAME.size() + 1);
    });
    // Read after the markers of this frame have been noted, so paint_overlay_map must fill them
    // before it asks for the print.
    f.bytes(OFF_MAP_MODELS, sizeof OFF_MAP_MODELS);
    if (DISPLAY_MINI_MAP) f.bytes(MINI_MAP, sizeof MINI_MAP);
    return f.h;
}

// Whether the painting draws marks that blink: markers of gears out of view, the mini-map's
// dots of seen master gears.
bool shows_blinking_marks() {
    for (const auto& row : OFF_MAP_MODELS)
        for (int16_t v : row)
            if (v > 0) return true;
    if (DISPLAY_MINI_MAP)
        for (const auto& col : MINI_MAP)
            for (uint8_t v : col)
                if (v > 0 && v < 10) return true;
    return false;
}

// Copies the screen into the kept picture; without memory for it the next frame paints.
void keep_map_picture(uint64_t print) {
    // A picture of another size or pixel format cannot serve as a plain copy of the screen, so it
    // is made anew.
    if (g_map_picture &&
        (g_map_picture->w != GAME_SCREEN->w || g_map_picture->h != GAME_SCREEN->h ||
         g_map_picture->format->format != GAME_SCREEN->format->format)) {
        SDL_FreeSurface(g_map_picture);
        g_map_picture = nullptr;
    }
    if (!g_map_picture)
        g_map_picture = SDL_CreateRGBSurfaceWithFormat(0, GAME_SCREEN->w, GAME_SCREEN->h,
                                                       GAME_SCREEN->format->BitsPerPixel,
                                                       GAME_SCREEN->format->format);
    if (!g_map_picture) return;
    // Without blending the copy takes the pixels over as they are instead of mixing them with the
    // older picture.
    SDL_SetSurfaceBlendMode(GAME_SCREEN, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(GAME_SCREEN, nullptr, g_map_picture, nullptr);
    g_map_print = print;
}

void forget_map_picture() {
    if (g_map_picture) SDL_FreeSurface(g_map_picture);
    g_map_picture = nullptr;
}

} // namespace

void RENDERMAP() {
    load_map_sheets();
    paint_overlay_map();
}

void paint_overlay_map() {
    new_picture();
    MAP_ZONE = {0, 0, screen_w(), screen_h()};
    set_map_mid();
    // Markers are rebuilt at each call, so one whose gear has come into view or gone does not
    // linger.
    for (auto& row : OFF_MAP_MODELS)
        for (int16_t& v : row)
            v = 0;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if (!ONTHESCREEN(x, y)) note_off_screen(x, y);
    const uint64_t print = GAME_SCREEN ? map_fingerprint() : 0;
    if (GAME_SCREEN && g_map_picture && print == g_map_print) {
        // The kept picture covers the whole screen, so a clip left by earlier drawing must not cut
        // the copy.
        set_clip(nullptr);
        SDL_SetSurfaceBlendMode(g_map_picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g_map_picture, nullptr, GAME_SCREEN, nullptr);
        if (shows_blinking_marks()) blink(); // the frame clock still owes them their step
        return;
    }
    CLRZONE(MAP_ZONE);
    set_clip(&MAP_ZONE);
    std::vector<Label> labels;
    for_each_shown_slot([&labels](const OVERLAY_DESCRIPTION& s, int x, int y, int z, int) {
        paint_slot(s, x, y, z);
        if (NAMES_ABOVE_HEADS && !s.NAME.empty()) labels.push_back(label_of(s, x, y, z));
    });
    paint_labels(labels);
    // Markers are drawn over sprites and names; the mini-map follows and covers both.
    for (int n = 0; n <= 16; ++n)
        for (int q : {1, 4, 3, 2})
            if (OFF_MAP_MODELS[q][n] > 0) DRAWOFFMAP(q, n);
    if (DISPLAY_MINI_MAP)
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y) {
                const int v = MINI_MAP[x - 1][y - 1];
                // Values 1 to 9 alternate with the next frame, so an ally's 5 becomes 5 or 6.
                // Others lose their hundreds: 105 is a steady 5, while a terrain value of 12 stays
                // 12.
                const int f = v > 0 && v < 10 ? v + blink() : v % 100;
                DRAWSPRITE(map_sheet(MINI_MAP_SPRITE),
                           {MAP_ZONE.x + 8 + 3 * x, MAP_ZONE.y + 8 + 3 * y, 3, 3}, f);
            }
    set_clip(nullptr);
    // Copied once everything is drawn and before the caller adds its panels, so the picture holds
    // the map alone.
    if (GAME_SCREEN) keep_map_picture(print);
}

namespace {

bool g_sheets_loaded = false;

// Clears the tried marks along with the pointers, so that after a new sdlmap_init even a file that
// was missing is looked for again.
void forget_sheets() {
    for (SheetFile& f : g_sheet_files) {
        *f.slot = nullptr;
        f.tried = false;
    }
}

} // namespace

void sdlmap_init() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: sdlmap");
    ORIGINX = 80;
    ORIGINY = -260;
    // The panel's gear may be freed while a battle runs (a purge of the board).
    COMDISPLAY_PC = nullptr;
    // Registers the address of the pointer, so sdlmap_fini has to detach it again.
    ATTACH_SMARTPOINTER("COMDISPLAY_PC: GearPtr", &COMDISPLAY_PC);
    MAP_ZONE = GETRECT(ZONE_MAP);
    set_map_mid();
    for (int l = 0; l < NUMOVERLAYS; ++l)
        CLEAROVERLAYLAYER(l);
    // The sheets wait for the first map: decoding them all made the main menu slow to come.
    g_sheets_loaded = false;
}

// Loads everything once, at the first painting. The flag is set first, so missing files do not
// make each frame go through the table again.
void load_map_sheets() {
    if (g_sheets_loaded) return;
    g_sheets_loaded = true;
    for (SheetFile& f : g_sheet_files)
        if (f.slot != &DEFAULT_POINTANIMATION_SPRITE || ENABLE_POINTANIMATION) map_sheet(*f.slot);
    if (USE_ALPHA_BLENDING && !MINI_MAP_SPRITE)
        ERRORMESSAGE_FORK("Sprite of minimap is not found.");
}

void sdlmap_fini() {
    DETACH_SMARTPOINTER(&COMDISPLAY_PC);
    COMDISPLAY_PC = nullptr;
    forget_map_picture();
    release_opening();
    // Overlay slots hold pointers to sprites, so the layers are cleared before the sheets are
    // forgotten.
    for (int l = 0; l < NUMOVERLAYS; ++l)
        CLEAROVERLAYLAYER(l);
    forget_sheets();
    g_sheets_loaded = false;
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: sdlmap(finalization)");
}

} // namespace zk::sdl
