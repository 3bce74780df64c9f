/*
 * Keeps the pictures laid over the map tiles, converts between tiles and screen pixels, and picks
 * sprites and colours for gears. Slots are handed out by overlay(), which also marks the cells
 * that forget_rebuilt_layers() later clears. Both directions of the projection read MAP_ZONE and
 * the origin that RECENTERDISPLAY moves, so a screen position holds only until the next scroll.
 * Chosen sprite names and colours are stored on the gear, so later calls repeat them. The
 * indicators write into the OVERLAY_IMAGE layer of the same slots.
 */
#include "gfx/sdlmap.h"

#include "core/colors.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/random.h"
#include "gfx/sdlgfx.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/movecost.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zk::sdl {

namespace {

// The slots of the whole board (180,000 of them), made when the first one is asked for
// rather than before the main menu, [X][Y][Z][layer] as overlay() indexes them.
constexpr size_t OVERLAY_SLOTS = size_t{XMAX} * YMAX * (HIALT - LOWALT + 1) * NUMOVERLAYS;
// Empty until overlay() first succeeds and not resized again in this file, so slot pointers stay
// good.
std::vector<OVERLAY_DESCRIPTION> g_overlay;

} // namespace

int32_t ORIGINX = 80;
int32_t ORIGINY = -260;
Rect MAP_ZONE;
Rect MAP_MID;

const char* const FORM_DEFAULT[9] = {"btr_buruburu.png", "zoa_scylla.png",   "ghu_ultari.png",
                                     "ara_kojedo.png",   "aer_wraith.png",   "orn_wasp.png",
                                     "ger_harpy.png",    "aer_bluebird.png", "gca_rover.png"};

namespace {
// The tiles and altitudes whose rebuilt layers may have been set since they were last
// cleared. Every slot is reached through overlay(), so the full repaint at each frame
// clears only these, not the whole map.
bool g_rebuilt_in_use[XMAX][YMAX][HIALT - LOWALT + 1];
} // namespace

OVERLAY_DESCRIPTION* overlay(int x, int y, int z, int layer) {
    // Tiles count from 1 and altitudes from LOWALT. Anything outside gives nullptr, which callers
    // must test unless they have checked the ranges themselves.
    if (!ONTHEMAP(x, y) || z < LOWALT || z > HIALT || layer < 0 || layer >= NUMOVERLAYS)
        return nullptr;
    if (g_overlay.empty()) g_overlay.resize(OVERLAY_SLOTS);
    // Marked on any access, even a mere read, since the caller may write through the pointer.
    // Layers above NUMCONSTANTLAYERS are not marked and so survive forget_rebuilt_layers().
    if (layer <= NUMCONSTANTLAYERS) g_rebuilt_in_use[x - 1][y - 1][z - LOWALT] = true;
    // Tile (1, 1) is number 0, (1, 2) is number 1, and (2, 1) is number YMAX.
    const size_t tile = size_t(x - 1) * YMAX + size_t(y - 1);
    return &g_overlay[(tile * (HIALT - LOWALT + 1) + size_t(z - LOWALT)) * NUMOVERLAYS + layer];
}

// ---- Projection -----------------------------------------------------------------------
int32_t RELATIVEX(int x, int y) {
    return int32_t(x - y) * HALFTILEWIDTH;
}
int32_t RELATIVEY(int x, int y) {
    return int32_t(x + y - 2) * HALFTILEHEIGHT;
}
int32_t SCREENX(int x, int y) {
    return RELATIVEX(x, y) + MAP_ZONE.x + ORIGINX;
}
int16_t SCREENY(int x, int y) {
    return int16_t(RELATIVEY(x, y) + MAP_ZONE.y + ORIGINY);
}

bool ONTHESCREEN(int x, int y) {
    const int32_t sx = SCREENX(x, y), sy = SCREENY(x, y);
    // The margin of 64 pixels lets a tile count while part of its picture may still reach into the
    // zone.
    return MAP_ZONE.x - 64 <= sx && sx <= MAP_ZONE.x + MAP_ZONE.w + 64 && MAP_ZONE.y - 64 <= sy &&
           sy <= MAP_ZONE.y + MAP_ZONE.h + 64;
}

bool ONTHESCREEN(const GEAR* mek) {
    if (!is_live(mek)) return false;
    return ONTHESCREEN(NATTVALUE(mek, NAG_LOCATION, NAS_X), NATTVALUE(mek, NAG_LOCATION, NAS_Y));
}

void RECENTERDISPLAY(int x, int y) {
    // Solves SCREENX and SCREENY for the origin, so the tile's corner lands 32 pixels left of the
    // zone's middle and 64 above it.
    ORIGINX = MAP_ZONE.w / 2 - RELATIVEX(x, y) - 32;
    ORIGINY = MAP_ZONE.h / 2 - RELATIVEY(x, y) - 64;
}

// Integer steps in 16 bits, as the picking rule was laid down: truncating division and a
// remainder with the dividend's sign.
POINT SCREENTOMAP(int x, int y) {
    // A point outside the zone is treated as the nearest one on its border. The result is not
    // checked against the board, so it can lie off the map.
    x = std::max(x, MAP_ZONE.x);
    y = std::max(y, MAP_ZONE.y);
    x = std::min(x, MAP_ZONE.x + MAP_ZONE.w);
    y = std::min(y, MAP_ZONE.y + MAP_ZONE.h);
    // With zone corner and origin at zero, the point (100, 100) gives py = 5, then dx = 228, ax =
    // 3 and xm = 36, and ends at tile (4, 2).
    int16_t dx = int16_t(x - MAP_ZONE.x - ORIGINX);
    const int16_t dy = int16_t(y - MAP_ZONE.y - ORIGINY);
    int16_t py = int16_t(dy / 16 - 1);
    int16_t px = 1;
    dx = int16_t(dx + (py - 1) * 32);
    const int16_t ax = int16_t(dx / 64), xm = int16_t(dx % 64), ym = int16_t(dy % 16);
    // The remainders place the point inside a cell of 64 by 16. Its upper left corner belongs to
    // the neighbour one lower in x, its upper right corner to the one lower in y; the factor 2
    // follows the slope of the tile's edge.
    if (xm < 32 && 31 - 2 * ym > xm)
        px = int16_t(px - 1);
    else if (xm > 32 && xm - 32 > 2 * ym)
        py = int16_t(py - 1);
    POINT p;
    p.X = int16_t(px + ax);
    p.Y = int16_t(py - ax);
    return p;
}

bool ISMOUSEONMAP() {
    const int mx = KEYS.MOUSE_X, my = KEYS.MOUSE_Y;
    // The borders are included, as in the clamping of SCREENTOMAP.
    return MAP_ZONE.x <= mx && mx <= MAP_ZONE.x + MAP_ZONE.w && MAP_ZONE.y <= my &&
           my <= MAP_ZONE.y + MAP_ZONE.h;
}

POINT MOUSEMAPPOS() {
    return SCREENTOMAP(KEYS.MOUSE_X, KEYS.MOUSE_Y);
}

// ---- Overlay slots --------------------------------------------------------------------
namespace {

void clear_slot(OVERLAY_DESCRIPTION& s) {
    // F keeps its old value, so whoever sets SPRITE must set F as well.
    s.SPRITE = nullptr;
    s.SUBICON = 0;
    s.USEALPHA = false;
    s.NAME.clear();
}

} // namespace

void CLEAROVERLAYLAYER(int layer) {
    if (layer < 0 || layer >= NUMOVERLAYS) return;
    // The layer is the last index, so steps of NUMOVERLAYS visit this layer in every cell. Before
    // the slots exist the loop does nothing.
    for (size_t i = size_t(layer); i < g_overlay.size(); i += NUMOVERLAYS)
        clear_slot(g_overlay[i]);
}

void forget_rebuilt_layers() {
    for (int x = 0; x < XMAX; ++x)
        for (int y = 0; y < YMAX; ++y)
            for (int z = 0; z <= HIALT - LOWALT; ++z) {
                if (!g_rebuilt_in_use[x][y][z]) continue;
                g_rebuilt_in_use[x][y][z] = false;
                // The same formula as in overlay(), with indices already counted from 0; the two
                // must change together. A mark is set only after the slots are made, so the index
                // is within the vector.
                const size_t cell = (size_t(x) * YMAX + size_t(y)) * (HIALT - LOWALT + 1) + z;
                for (int l = 0; l <= NUMCONSTANTLAYERS; ++l)
                    clear_slot(g_overlay[cell * NUMOVERLAYS + l]);
            }
}

void ADDINSTANTOVERLAY(int x, int y, int z, int layer, int frame, Sprite* sheet) {
    // Positions off the board are ignored. The slot's NAME stays as it was.
    if (OVERLAY_DESCRIPTION* s = overlay(x, y, z, layer)) {
        s->SPRITE = sheet;
        s->F = int16_t(frame);
    }
}

void ADDOVERLAYIFCLEAR(int x, int y, int z, int layer, int frame, Sprite* sheet) {
    OVERLAY_DESCRIPTION* s = overlay(x, y, z, layer);
    if (s && !s->SPRITE) ADDINSTANTOVERLAY(x, y, z, layer, frame, sheet);
}

void ADDOVERLAY(int x, int y, int z, int layer, const std::string& name, const std::string& color,
                const std::string& gname, int w, int h, int frame) {
    OVERLAY_DESCRIPTION* s = overlay(x, y, z, layer);
    if (!s) return;
    Sprite* sheet = CONFIRMSPRITE(name, color, w, h);
    // A sheet without an image is stored as null, so the slot still counts as clear for
    // ADDOVERLAYIFCLEAR.
    s->SPRITE = sheet && sheet->IMG ? sheet : nullptr;
    s->F = int16_t(frame);
    s->NAME = gname.substr(0, 255);
}

// ---- Gear appearance ------------------------------------------------------------------
namespace {

int16_t team_of(const GEAR* m) {
    return int16_t(NATTVALUE(m, NAG_LOCATION, NAS_TEAM));
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A character's sheet by gender and job; a job that names a folder is no job.
std::string character_sprite(const GEAR* m) {
    const int32_t gender = NATTVALUE(m, NAG_CHARDESCRIPTION, NAS_GENDER);
    const char* head = gender == 0   ? DEFAULTMALESPRITEHEAD
                       : gender == 1 ? DEFAULTFEMALESPRITEHEAD
                                     : DEFAULTNONBINARYSPRITEHEAD;
    const std::string job = lower(GEARSATTVALUE(m, "JOB"));
    std::string it;
    if (job.find_first_of("/\\") == std::string::npos) {
        SATT* found = CREATEFILELIST(std::string("Image/") + head + job + ".*");
        // The pattern leaves the extension open, so several files may match and one is drawn at
        // random. Its name is copied before the list is disposed of.
        if (SATT* pick = SELECTRANDOMSATT(found)) it = pick->INFO;
        DISPOSESATT(found);
    }
    if (!it.empty()) return it;
    if (gender == 0) return DEFAULTMALESPRITENAME;
    if (gender == 1) return DEFAULTFEMALESPRITENAME;
    return Random(2) == 0 ? DEFAULTMALESPRITENAME : DEFAULTFEMALESPRITENAME;
}

} // namespace

std::string GEARSPRITENAME(GAMEBOARD* gb, GEAR* m) {
    if (!is_live(m)) return {};
    // Returned without being stored, since it depends on the board's scale: on another board the
    // character has its own sheet again.
    if (m->G == GG_CHARACTER && gb && m->SCALE < gb->SCALE) return PILOT_ON_FOOT_SPRITE;
    std::string it = GEARSATTVALUE(m, "SDL_SPRITE");
    if (it.empty()) {
        if (m->G == GG_CHARACTER)
            it = character_sprite(m);
        else if (m->G == GG_MECHA && m->S >= 0 && m->S <= 8)
            it = FORM_DEFAULT[m->S];
        else
            it = ITEMS_SPRITE_NAME;
        // Storing the name keeps a random pick from changing at the next frame.
        SETSATT(m, "SDL_SPRITE <" + it + ">");
    }
    return it;
}

std::string TEAMCOLORSTRING(GAMEBOARD* gb, GEAR* m) {
    if (!is_live(m)) return {};
    std::string it = GEARSATTVALUE(m, "SDL_COLORS");
    // The gear's own colours come first, then its team's, then a default by side; without a board
    // three random colours are used.
    if (!it.empty()) return it;
    if (gb) {
        const int16_t t = team_of(m);
        if (GEAR* team = LOCATETEAM(gb, t)) it = GEARSATTVALUE(team, "TEAM_COLORS");
        if (it.empty()) {
            const bool chara = m->G == GG_CHARACTER;
            if (t == NAV_DEFPLAYERTEAM)
                it = chara ? SDL_COLORS_TEAMCOLOR_CHARACTER_DEFPLAYERTEAM
                           : SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM;
            else if (AREENEMIES(gb, t, NAV_DEFPLAYERTEAM))
                it = chara ? SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES
                           : SDL_COLORS_TEAMCOLOR_MECHA_ENEMIES;
            else if (AREALLIES(gb, t, NAV_DEFPLAYERTEAM))
                it = chara ? SDL_COLORS_TEAMCOLOR_CHARACTER_ALLIES
                           : SDL_COLORS_TEAMCOLOR_MECHA_ALLIES;
            else
                it = chara ? SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS
                           : SDL_COLORS_TEAMCOLOR_MECHA_OTHERS;
        }
        // Characters get two more colours after the team's, whether that came from the team itself
        // or from the defaults.
        if (m->G == GG_CHARACTER) it += ' ' + RANDOMCOLORSTRING(2) + " " + RANDOMCOLORSTRING(3);
    } else {
        it = RANDOMCOLORSTRING(4) + " " + RANDOMCOLORSTRING(5) + " " + RANDOMCOLORSTRING(6);
    }
    // From here on the stored string wins, so a change of team does not recolour the gear while
    // the attribute remains.
    SETSATT(m, "SDL_COLORS <" + it + ">");
    return it;
}

Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* g) {
    if (!is_live(g) || !gb) return ColourName::NEUTRALGREY;
    // Tested before the side, so a gear out of action is grey whichever team it belongs to.
    if (!GEAROPERATIONAL(g)) return ColourName::DARKGREY;
    const int16_t t = team_of(g);
    if (t == NAV_DEFPLAYERTEAM) return ColourName::PLAYERBLUE;
    if (AREENEMIES(gb, NAV_DEFPLAYERTEAM, t)) return ColourName::ENEMYRED;
    if (AREALLIES(gb, NAV_DEFPLAYERTEAM, t)) return ColourName::ALLYPURPLE;
    return ColourName::NEUTRALBROWN;
}

// ---- Indicators -----------------------------------------------------------------------
void INDICATETILE(GAMEBOARD*, int x, int y, int z, bool primary) {
    if (!ONTHEMAP(x, y)) return;
    if (z < LOWALT || z > HIALT) z = 0;
    // The range checks above are what allow the pointer to be used untested.
    OVERLAY_DESCRIPTION* s = overlay(x, y, z, OVERLAY_IMAGE);
    // A tile may be marked before the first map is painted (the unit that acts first
    // in a battle): the marker's sheet is loaded then, or the slot would stay empty.
    s->SPRITE = map_sheet(TARGETING_SPRITE);
    s->F = 0;
    if (primary) RECENTERDISPLAY(x, y);
}

void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary) {
    if (!is_live(mek)) return;
    // A visible gear off the screen is marked only if it is on the player's team, so others do not
    // pull the view towards them.
    if (!MEKVISIBLE(gb, mek) || !(ONTHESCREEN(mek) || team_of(mek) == NAV_DEFPLAYERTEAM)) return;
    sdl::INDICATETILE(gb, NATTVALUE(mek, NAG_LOCATION, NAS_X), NATTVALUE(mek, NAG_LOCATION, NAS_Y),
                      MEKALTITUDE(gb, mek), primary);
}

void INDICATETILE(GAMEBOARD* gb, int x, int y) {
    if (!ONTHEMAP(x, y) || !gb) return;
    sdl::INDICATETILE(gb, x, y, terrain(gb->MAP(x, y).TERR).ALTITUDE, true);
}

void MOUSEATTILE(GAMEBOARD*, int x, int y) {
    // Clearing the whole layer leaves one cursor on the map, and also removes the marks set by
    // INDICATETILE.
    CLEAROVERLAYLAYER(OVERLAY_IMAGE);
    if (OVERLAY_DESCRIPTION* s = overlay(x, y, 0, OVERLAY_IMAGE)) {
        s->SPRITE = map_sheet(TARGETING_SPRITE);
        s->F = 1;
    }
}

void REDRAWTILE(GAMEBOARD*, int x, int y) {
    if (!ONTHEMAP(x, y)) return;
    // The mark may sit at any altitude, so the whole column is emptied.
    for (int z = LOWALT; z <= HIALT; ++z)
        overlay(x, y, z, OVERLAY_IMAGE)->SPRITE = nullptr;
}

void REDRAWTILE(GAMEBOARD* gb, GEAR* mek) {
    if (!is_live(mek)) return;
    const POINT p = GEARCURRENTLOCATION(mek);
    if (ONTHEMAP(p.X, p.Y)) sdl::REDRAWTILE(gb, p.X, p.Y);
}

void MAPEDITTILEINFO(int pen, Rect dest) {
    load_map_sheets();
    if (pen >= 8 && pen <= 10) {
        DRAWSPRITE(pen == 8 ? HILL_1 : pen == 9 ? HILL_2 : HILL_3, dest, 0);
    } else if (pen < 0) {
        // Negative pens show the first terrain frame. Other plain pens count from 1, so pen 5
        // shows frame 4.
        DRAWSPRITE(TERRAIN_SPRITE, dest, 0);
    } else if (pen == 4 || pen == 21 || pen == 22) {
        const int f = pen == 4 ? 0 : pen == 21 ? 8 : 16;
        // Water is made of two sheets drawn over each other with the same frame, so their order
        // matters.
        DRAWSPRITE(WATER_SPRITE1, dest, f);
        DRAWSPRITE(WATER_SPRITE2, dest, f);
    } else {
        DRAWSPRITE(TERRAIN_SPRITE, dest, pen - 1);
    }
}

} // namespace zk::sdl
