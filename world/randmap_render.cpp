/*
 * Holds the drawing routines behind the recipe words, along with the placement tests and door
 * handling they share with the map builder and the maze. Each PROCESS routine first takes its
 * terrains from the front of the recipe string through DECIDETERRAINTYPE, then changes tiles,
 * mostly through functions that drop off-board positions and illegal terrains. Doors become gears
 * in the scene's inventory, while the tile under them is set separately. PROCESSMITOSE also hands
 * back the chambers it made as text lines, which SELECTPLACEMENTPOINT later reads and uses up.
 */
#include "world/randmap_render.h"

#include "core/ascii.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/los.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zk {

namespace {

// Writes one tile; off-board tiles and unknown kinds are dropped.
void put(GAMEBOARD* GB, int X, int Y, int T) {
    if (GB && ONTHEMAP(X, Y) && ISLEGALTERRAIN(T)) GB->MAP(X, Y).TERR = static_cast<int16_t>(T);
}

bool is_door(const GEAR* g) {
    return is_live(g) && g->G == GG_METATERRAIN && g->S == GS_METADOOR;
}

// The terrain of the first orthogonal neighbour that is a wall, else of the last
// neighbour looked at, so a hidden door blends into the wall it sits in.
int local_wall(const GAMEBOARD* GB, int X, int Y) {
    // Terrain 1 is the answer when no neighbour is on the board.
    int found = 1;
    for (int d = 0; d < 8; d += 2) {
        const int nx = X + ANGDIR[d].X;
        const int ny = Y + ANGDIR[d].Y;
        if (!ONTHEMAP(nx, ny)) continue;
        found = GB->MAP(nx, ny).TERR;
        if (terrain(found).PASS < -99) return found;
    }
    return found;
}

// Clipped column and row ranges of an area, so that absurd sizes cost nothing.
int lo(int a) {
    return std::max(a, 1);
}
int hi_x(int a, int w) {
    return std::min(a + w - 1, XMAX);
}
int hi_y(int a, int h) {
    return std::min(a + h - 1, YMAX);
}

} // namespace

bool ISLEGALTERRAIN(int T) {
    return T >= 1 && T <= NUMTERR;
}

// Turned to upper case so that a search for the upper-case SPECIAL words finds them however the
// data spells them.
std::string GETSPECIAL(const GEAR* MF) {
    std::string s = GEARSATTVALUE(MF, "SPECIAL");
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// Takes two corners, both inclusive, unlike RECTRECTOVERLAP, which takes a corner and a size.
bool RECTPOINTOVERLAP(int X1, int Y1, int X2, int Y2, int PX, int PY) {
    return X1 <= PX && PX <= X2 && Y1 <= PY && PY <= Y2;
}

bool RECTRECTOVERLAP(int X1, int Y1, int W1, int H1, int X2, int Y2, int W2, int H2) {
    if (W1 < 1 || H1 < 1 || W2 < 1 || H2 < 1) return false;
    // The far edge is X + W - 1: a rectangle at 1 of width 3 covers 1 to 3, so one starting at 3
    // overlaps it and one starting at 4 does not.
    return X1 <= X2 + W2 - 1 && X2 <= X1 + W1 - 1 && Y1 <= Y2 + H2 - 1 && Y2 <= Y1 + H1 - 1;
}

// A positive SCHECK wants STERR somewhere in the region, a negative one wants it nowhere, and 0
// accepts anything.
bool REGIONCLEAR(const GAMEBOARD* GB, int SCHECK, int STERR, int X, int Y, int W, int H) {
    if (SCHECK == 0 || !GB) return true;
    bool found = false;
    // The search takes in a border of one tile round the rectangle: X = 5 with W = 3 looks at
    // columns 4 to 8.
    for (int x = lo(X - 1); x <= hi_x(X - 1, W + 2) && !found; ++x)
        for (int y = lo(Y - 1); y <= hi_y(Y - 1, H + 2); ++y)
            if (GB->MAP(x, y).TERR == STERR) {
                found = true;
                break;
            }
    return SCHECK > 0 ? found : !found;
}

POINT RANDOMPOINTWITHINBOUNDS(const GEAR* CONTAINER, int W, int H) {
    POINT p;
    if (!is_live(CONTAINER) || CONTAINER->G == GG_SCENE) {
        // On the whole board the rectangle stays between 3 and 48: for W = 10 the start is 3 to
        // 39, and 39 + 9 is 48.
        p.X = static_cast<int16_t>(3 + Random(47 - W));
        p.Y = static_cast<int16_t>(3 + Random(47 - H));
        return p;
    }
    const int cx = CONTAINER->STAT[STAT_XPOS];
    const int cy = CONTAINER->STAT[STAT_YPOS];
    const int cw = CONTAINER->STAT[STAT_MFWIDTH];
    const int ch = CONTAINER->STAT[STAT_MFHEIGHT];
    int x = cx + 1;
    // A feature that does not fit keeps the fixed offset of one tile. With cw = 20 and W = 10 the
    // start is cx + 1 to cx + 6.
    if (cw - 3 > W) x += Random(cw - W - 4);
    int y = cy + 1;
    if (ch - 3 > H) y += Random(ch - H - 4);
    p.X = static_cast<int16_t>(x);
    p.Y = static_cast<int16_t>(y);
    return p;
}

bool PLACEMENTPOINTISGOOD(const GAMEBOARD* GB, GEAR* CONTAINER, int SCHECK, int STERR, int X0,
                          int Y0, int W, int H) {
    if (is_live(CONTAINER)) {
        for (GEAR* c = CONTAINER->SUBCOM; c; c = c->NEXT) {
            if (!is_live(c) || c->G != GG_MAPFEATURE) continue;
            // Children not yet placed lie off the map and are passed over. This also covers the
            // feature being placed, which would otherwise collide with itself.
            if (!ONTHEMAP(c->STAT[STAT_XPOS], c->STAT[STAT_YPOS])) continue;
            // The new rectangle is widened by one tile on each side, so two features never touch.
            if (RECTRECTOVERLAP(X0 - 1, Y0 - 1, W + 2, H + 2, c->STAT[STAT_XPOS],
                                c->STAT[STAT_YPOS], c->STAT[STAT_MFWIDTH], c->STAT[STAT_MFHEIGHT]))
                return false;
        }
    }
    return REGIONCLEAR(GB, SCHECK, STERR, X0, Y0, W, H);
}

// Settles the rectangle of a child in one of three ways: a cell if there are any, else its own
// position if that is on the map, else a random search.
void SELECTPLACEMENTPOINT(const GAMEBOARD* GB, GEAR* CONTAINER, GEAR* MF, SATT*& CELLS, int SCHECK,
                          int STERR) {
    if (!is_live(MF)) return;
    if (CELLS) {
        SATT* cell = SELECTRANDOMSATT(CELLS);
        std::string line = cell->INFO;
        // The order must match the one add_cell writes. The cell replaces the child's size as well
        // as its position, even a position that was already set.
        for (int stat : {STAT_XPOS, STAT_YPOS, STAT_MFWIDTH, STAT_MFHEIGHT})
            MF->STAT[stat] = static_cast<int16_t>(EXTRACTVALUE(line));
        // A used cell leaves the list, so no two children get the same one. CELLS is a reference,
        // so the caller sees the list shrink.
        REMOVESATT(CELLS, cell);
        PURGESATT(CELLS);
        return;
    }
    if (ONTHEMAP(MF->STAT[STAT_XPOS], MF->STAT[STAT_YPOS])) return;
    const int w = MF->STAT[STAT_MFWIDTH];
    const int h = MF->STAT[STAT_MFHEIGHT];
    // The last thousand tries drop the terrain test, so a crowded map still places it.
    for (int tries = 1; tries <= 10000; ++tries) {
        if (tries > 9000) SCHECK = 0;
        const POINT p = RANDOMPOINTWITHINBOUNDS(CONTAINER, w, h);
        if (PLACEMENTPOINTISGOOD(GB, CONTAINER, SCHECK, STERR, p.X, p.Y, w, h)) {
            MF->STAT[STAT_XPOS] = p.X;
            MF->STAT[STAT_YPOS] = p.Y;
            return;
        }
    }
    // After 10000 failures the feature is put down anyway, even over a neighbour, so that its
    // statistics always hold a position to render at.
    const POINT p = RANDOMPOINTWITHINBOUNDS(CONTAINER, w, h);
    MF->STAT[STAT_XPOS] = p.X;
    MF->STAT[STAT_YPOS] = p.Y;
}

int16_t DECIDETERRAINTYPE(const GEAR* MF, std::string& CMD, int D) {
    // The number is taken off the recipe even when the gear's own statistic wins below. Otherwise
    // it would be read as the next argument.
    const int32_t n = EXTRACTVALUE(CMD);
    if (is_live(MF) && D >= 1 && D <= NUMGEARSTATS && ISLEGALTERRAIN(MF->STAT[D]))
        return MF->STAT[D];
    // 0 is the normal way to say "no terrain" and passes without a message; put later drops it.
    if (n != 0 && !ISLEGALTERRAIN(n)) {
        ERRORMESSAGE_FORK("ERROR: Random map recipe names terrain " + BSTR(n) +
                          ", which is not in 1.." + BSTR(NUMTERR) + "; it is not drawn.");
        return 0;
    }
    return static_cast<int16_t>(n);
}

void DRAWTERRAIN(GAMEBOARD* GB, int X, int Y, int T1, int T2) {
    if (!GB || !ONTHEMAP(X, Y)) return;
    // T2 falls on about one tile in three, and a T2 of 0 means T1 everywhere. The roll is made in
    // both cases; testing T2 first would shift the random numbers that later steps receive.
    put(GB, X, Y, (Random(3) == 1 && T2 != 0) ? T2 : T1);
}

void RECTFILL(GAMEBOARD* GB, int T1, int T2, int X0, int Y0, int W, int H) {
    for (int x = lo(X0); x <= hi_x(X0, W); ++x)
        for (int y = lo(Y0); y <= hi_y(Y0, H); ++y)
            DRAWTERRAIN(GB, x, y, T1, T2);
}

GEAR* door_prototype_in(GEAR* chain) {
    return SEEKCURRENTLEVELGEAR(chain, GG_METATERRAIN, GS_METADOOR);
}

int16_t terrain_at(const GAMEBOARD* GB, int X, int Y) {
    // Off the board the answer is terrain 1, so callers can probe beyond the edge without a test
    // of their own.
    return (GB && ONTHEMAP(X, Y)) ? GB->MAP(X, Y).TERR : 1;
}

void add_cell(SATT*& cells, int X, int Y, int W, int H) {
    STORESATT(cells, BSTR(X) + " " + BSTR(Y) + " " + BSTR(W) + " " + BSTR(H));
}

void ADDDOOR(GAMEBOARD* GB, GEAR* MF, const GEAR* DOORPROTOTYPE, int X, int Y) {
    // A door belongs to the scene; without one there is nowhere to keep it.
    if (!GB || !is_live(GB->SCENE) || !ONTHEMAP(X, Y)) return;
    GEAR* door = nullptr;
    if (is_live(DOORPROTOTYPE)) {
        // A copy is used because the same prototype serves many doors.
        door = CLONEGEAR(DOORPROTOTYPE);
    } else {
        door = NEWGEAR(nullptr);
        door->G = GG_METATERRAIN;
        door->S = GS_METADOOR;
        door->V = 5;
        INITGEAR(door);
    }
    SETNATT(door, NAG_LOCATION, NAS_X, X);
    SETNATT(door, NAG_LOCATION, NAS_Y, Y);
    if (is_live(MF)) {
        const std::string i18n = GEARSATTVALUE(MF, "NAME_I18N");
        std::string name = GEARSATTVALUE(MF, "NAME");
        // The sign uses either name, with NAME first. With neither, the door gets no name at all.
        if (name.empty()) name = i18n;
        if (!name.empty()) {
            SETSATT(door,
                    "NAME <" + REPLACEHASH(I18N_MSGSTRING("RANDMAPS", "DoorSign"), name) + ">");
            if (!i18n.empty())
                SETSATT(door, "NAME_I18N <" +
                                  REPLACEHASH(I18N_MSGSTRING("RANDMAPS", "DoorSign_I18N"), i18n) +
                                  ">");
            else
                ERRORMESSAGE_FORK(
                    "NOTICE: There is no NAME_I18N at AddDoor(). The name of the door is \"" +
                    name + "\".");
        }
        const int lock = NATTVALUE(MF, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE);
        if (lock > 0) {
            const int r = Random(100);
            // One roll decides both whether there is a lock and how hard it is. With a chance of
            // 40, a roll of 30 locks the door at 30 / 4 + 5 = 12, while a roll of 40 or more
            // leaves it open; a higher chance therefore also allows harder locks.
            if (r < lock) door->STAT[STAT_LOCK] = static_cast<int16_t>(r / 4 + 5);
        }
        const int secret = NATTVALUE(MF, NAG_NARRATIVE, NAS_SECRETDOORCHANCE);
        if (secret > 0) {
            const int r = Random(100);
            if (r < secret) {
                // The tile takes on the look of the wall. Callers therefore have to draw the
                // threshold before calling ADDDOOR; drawn afterwards, it would give the hidden
                // door away.
                DRAWTERRAIN(GB, X, Y, local_wall(GB, X, Y), 0);
                door->STAT[STAT_METAVISIBILITY] = static_cast<int16_t>(r / 4 + 5);
            }
        }
    }
    // The scene owns the door from here on.
    INSERTINVCOM(GB->SCENE, door);
}

void CONVERTDOORS(GAMEBOARD* GB, const GEAR* DOORPROTOTYPE, int X0, int Y0, int W, int H) {
    if (!GB || !is_live(GB->SCENE) || !is_live(DOORPROTOTYPE)) return;
    // Marks the tiles already served. The copies join the very list being walked, so without the
    // marks a copy met later would be replaced again.
    std::array<std::array<bool, YMAX>, XMAX> converted{};
    GEAR* scene = GB->SCENE;
    GEAR* g = scene->INVCOM;
    while (g) {
        // Read before the door is removed, as g cannot be used after that.
        GEAR* next = g->NEXT;
        const int x = NATTVALUE(g, NAG_LOCATION, NAS_X);
        const int y = NATTVALUE(g, NAG_LOCATION, NAS_Y);
        if (is_door(g) && ONTHEMAP(x, y) && !converted[x - 1][y - 1] &&
            RECTPOINTOVERLAP(X0 - 1, Y0 - 1, X0 + W, Y0 + H, x, y)) {
            REMOVEGEAR(scene->INVCOM, g);
            GEAR* copy = CLONEGEAR(DOORPROTOTYPE);
            SETNATT(copy, NAG_LOCATION, NAS_X, x);
            SETNATT(copy, NAG_LOCATION, NAS_Y, y);
            INSERTINVCOM(scene, copy);
            converted[x - 1][y - 1] = true;
        }
        g = next;
    }
}

void DRAWWALL(GAMEBOARD* GB, int X, int Y, int L, int STYLE, int WALLTYPE,
              const GEAR* DOORPROTOTYPE) {
    // Keeps the door off the first tile: a wall of length 6 has it at tile 2 to 5, clear of both
    // ends.
    const int dl = Random(L - 2) + 2;
    for (int t = 1; t <= L; ++t) {
        // The wall ends at the board edge; if that comes before tile dl, it has no door.
        if (!ONTHEMAP(X, Y)) break;
        if (t == dl) {
            put(GB, X, Y, TERRAIN_THRESHOLD);
            ADDDOOR(GB, nullptr, DOORPROTOTYPE, X, Y);
        } else {
            put(GB, X, Y, WALLTYPE);
        }
        if (STYLE == DW_HORIZONTAL)
            ++X;
        else
            ++Y;
    }
}

int16_t WALLCOVERAGE(const GAMEBOARD* GB, int X0, int Y0, int W, int H, int WALLTYPE) {
    if (!GB) return 0;
    int tiles = 0;
    int walls = 0;
    for (int x = lo(X0); x <= hi_x(X0, W); ++x)
        for (int y = lo(Y0); y <= hi_y(Y0, H); ++y) {
            ++tiles;
            if (GB->MAP(x, y).TERR == WALLTYPE) ++walls;
        }
    // A whole percentage rounded down, so 2 of 3 tiles give 66. An area wholly off the board gives
    // 0.
    return tiles ? static_cast<int16_t>(walls * 100 / tiles) : 0;
}

void PROCESSFILL(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int t1 = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int t2 = DECIDETERRAINTYPE(MF, CMD, STAT_MFMARBLE);
    RECTFILL(GB, t1, t2, X0, Y0, W, H);
}

void PROCESSWALL(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H,
                 bool ADDGAPS, bool ADDDOORS) {
    const int wall = DECIDETERRAINTYPE(MF, CMD, STAT_MFBORDER);
    // Gaps need a live feature; without one the wall is drawn closed, whatever the flags say.
    const bool gaps = ADDGAPS && is_live(MF);
    GEAR* proto = (gaps && ADDDOORS) ? door_prototype_in(MF->SUBCOM) : nullptr;
    auto draw_now = [&](int x, int y, bool gap) {
        if (!ONTHEMAP(x, y)) return;
        if (!gap || !gaps) {
            put(GB, x, y, wall);
        } else if (!ADDDOORS) {
            put(GB, x, y, 1);
        } else {
            put(GB, x, y, TERRAIN_THRESHOLD);
            ADDDOOR(GB, MF, proto, x, y);
        }
    };
    // Top, bottom, right, left: each side in full, with one gap away from its corners.
    for (int y : {Y0, Y0 + H - 1}) {
        const int gap = X0 + 1 + Random(W - 2);
        for (int x = X0; x <= X0 + W - 1; ++x)
            draw_now(x, y, x == gap);
    }
    for (int x : {X0 + W - 1, X0}) {
        const int gap = Y0 + 1 + Random(H - 2);
        for (int y = Y0; y <= Y0 + H - 1; ++y)
            draw_now(x, y, y == gap);
    }
}

void PROCESSCARVE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int floor1 = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int floor2 = DECIDETERRAINTYPE(MF, CMD, STAT_MFMARBLE);
    const int wall = DECIDETERRAINTYPE(MF, CMD, STAT_MFBORDER);
    RECTFILL(GB, wall, 0, X0, Y0, W, H);
    // Carves an L from a point: one arm of 3 to 17 tiles left or right, and one of 2 to 11 up or
    // down.
    auto draw_anl = [&](int x, int y) {
        int a = x;
        int b = x;
        if (Random(2) == 1)
            a = x - 3 - Random(15);
        else
            b = x + 3 + Random(15);
        int c = y;
        int d = y;
        if (Random(2) == 1)
            c = y - 2 - Random(10);
        else
            d = y + 2 + Random(10);
        for (int i = a; i <= b; ++i)
            DRAWTERRAIN(GB, i, y, floor1, floor2);
        for (int j = c; j <= d; ++j)
            DRAWTERRAIN(GB, x, j, floor1, floor2);
    };
    // The first L gives the loop below some floor to grow from.
    draw_anl(X0 + W / 2, Y0 + H / 2);
    // A floor that equals the wall, or that cannot be drawn, never lowers the
    // coverage: the number of tries is bounded so such a recipe still ends.
    for (int tries = 0; tries < 20000 && WALLCOVERAGE(GB, X0, Y0, W, H, wall) > 50; ++tries) {
        const int x = X0 + 1 + Random(W - 2);
        const int y = Y0 + 1 + Random(H - 2);
        // New arms start only from tiles already carved, which keeps the floor in one connected
        // piece.
        if (ONTHEMAP(x, y) && GB->MAP(x, y).TERR != wall) draw_anl(x, y);
    }
}

void PROCESSSCATTER(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int t1 = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int t2 = DECIDETERRAINTYPE(MF, CMD, STAT_MFMARBLE);
    const int t3 = DECIDETERRAINTYPE(MF, CMD, STAT_MFSPECIAL);
    if (!GB || W < 1 || H < 1) return;
    // Throws half as many tiles as the area holds: 20 by 10 gives 100. The bounds keep the product
    // small for absurd sizes.
    const int count = std::min(W, 2 * XMAX) * std::min(H, 2 * YMAX) / 2;
    for (int i = 0; i < count; ++i) {
        // The difference of two rolls favours small values, so hits gather round the middle: for W
        // = 20 the offset runs from 1 to 19, with 10 the likeliest.
        const int x = X0 + W / 2 + Random((W + 1) / 2) - Random((W + 1) / 2);
        const int y = Y0 + H / 2 + Random((H + 1) / 2) - Random((H + 1) / 2);
        if (!ONTHEMAP(x, y)) continue;
        const int t = GB->MAP(x, y).TERR;
        // Every further hit raises a tile one stage: other ground becomes t1, t1 becomes t2, t2
        // becomes t3, and t3 stays. The crowded middle therefore gets furthest.
        if (t == t1 && ISLEGALTERRAIN(t2))
            put(GB, x, y, t2);
        else if (t == t2 && ISLEGALTERRAIN(t3))
            put(GB, x, y, t3);
        else if (t != t3 && ISLEGALTERRAIN(t1))
            put(GB, x, y, t1);
    }
}

void PROCESSELLIPSE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int t1 = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int t2 = DECIDETERRAINTYPE(MF, CMD, STAT_MFMARBLE);
    const int t3 = DECIDETERRAINTYPE(MF, CMD, STAT_MFSPECIAL);
    if (W < 1 || H < 1) return;
    const int mx = X0 + (W - 1) / 2;
    const int my = Y0 + (H - 1) / 2;
    for (int x = lo(X0); x <= hi_x(X0, W); ++x)
        for (int y = lo(Y0); y <= hi_y(Y0, H); ++y) {
            // Distances are scaled to percent of the size, so an oblong area gives an ellipse. In
            // a width of 20, a tile 5 from the middle counts as 25.
            const int sx = std::abs(x - mx) * 100 / W;
            const int sy = std::abs(y - my) * 100 / H;
            const int sr = RANGE(0, 0, sx, sy);
            // Three nested zones, tested from the inside out. If a zone's terrain is not legal its
            // tiles fall through to the next, so without t3 the core is drawn in t2.
            if (sr <= 17 && ISLEGALTERRAIN(t3))
                put(GB, x, y, t3);
            else if (sr <= 33 && ISLEGALTERRAIN(t2))
                put(GB, x, y, t2);
            else if (sr <= 50 && ISLEGALTERRAIN(t1))
                put(GB, x, y, t1);
        }
}

void PROCESSLATTICE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int field = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int line = DECIDETERRAINTYPE(MF, CMD, STAT_MFSPECIAL);
    RECTFILL(GB, field, 0, X0, Y0, W, H);
    // Each band starts at least one tile on, so a freak roll cannot stall the walk.
    for (int p = X0; p < X0 + W;) {
        p += std::max(1, 8 + ROLLSTEP(10));
        // A band is four tiles wide, cut off at the area's edge. The next step is counted from the
        // start of this band, not its end, so a short step makes two bands merge.
        for (int x = p; x <= p + 3 && x < X0 + W; ++x)
            for (int y = Y0; y < Y0 + H; ++y)
                put(GB, x, y, line);
    }
    for (int p = Y0; p < Y0 + H;) {
        p += std::max(1, 8 + ROLLSTEP(10));
        for (int y = p; y <= p + 3 && y < Y0 + H; ++y)
            for (int x = X0; x < X0 + W; ++x)
                put(GB, x, y, line);
    }
}

namespace {

// Splits a chamber by a wall with a door and repeats this on both halves until they are small;
// what is left undivided becomes a cell. Each split uses up one row or column, so the halves
// shrink and the recursion ends.
struct Mitosis {
    GAMEBOARD* GB;
    int wall;
    const GEAR* proto;
    SATT* cells = nullptr;

    // A new wall must not end against a doorway in the surrounding wall, since it would block it.
    bool good_anchor(int x, int y) const {
        return ONTHEMAP(x, y) && GB->MAP(x, y).TERR != TERRAIN_THRESHOLD;
    }

    void divide(int cx, int cy, int cw, int ch) {
        // Sides over 6 may be split at random first; the later branches cut the longer side while
        // it exceeds 4. A 5 by 3 chamber is cut across its width, and a 4 by 4 one fails every
        // test and is kept as a cell.
        if (cw > 6 && ch > 1 && Random(2) == 1)
            across_width(cx, cy, cw, ch);
        else if (ch > 6 && cw > 1 && Random(2) == 1)
            across_height(cx, cy, cw, ch);
        else if (cw > ch && cw > 4 && ch > 1)
            across_width(cx, cy, cw, ch);
        else if (ch > 4 && cw > 1)
            across_height(cx, cy, cw, ch);
        else
            add_cell(cells, cx, cy, cw, ch);
    }

    void across_width(int cx, int cy, int cw, int ch) {
        for (int tries = 0; tries < 6; ++tries) {
            // Leaves at least one column on both sides: cw = 7 allows d from 1 to 5. For d = 2 the
            // parts are 2 and 4 wide, with the wall between them.
            const int d = Random(cw - 2) + 1;
            if (good_anchor(cx + d, cy - 1) && good_anchor(cx + d, cy + ch)) {
                // The wall and its door are drawn before the halves are divided, so that
                // good_anchor can see the new doorway.
                DRAWWALL(GB, cx + d, cy, ch, DW_VERTICAL, wall, proto);
                divide(cx, cy, d, ch);
                divide(cx + d + 1, cy, cw - d - 1, ch);
                return;
            }
        }
        // If six positions all end at doorways, the chamber stays whole, even a large one.
        add_cell(cells, cx, cy, cw, ch);
    }

    void across_height(int cx, int cy, int cw, int ch) {
        for (int tries = 0; tries < 6; ++tries) {
            const int d = Random(ch - 2) + 1;
            if (good_anchor(cx - 1, cy + d) && good_anchor(cx + cw, cy + d)) {
                DRAWWALL(GB, cx, cy + d, cw, DW_HORIZONTAL, wall, proto);
                divide(cx, cy, cw, d);
                divide(cx, cy + d + 1, cw, ch - d - 1);
                return;
            }
        }
        add_cell(cells, cx, cy, cw, ch);
    }
};

} // namespace

SATT* PROCESSMITOSE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H) {
    const int floor = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int wall = DECIDETERRAINTYPE(MF, CMD, STAT_MFBORDER);
    if (!GB) return nullptr;
    Mitosis m{GB, wall, door_prototype_in(is_live(MF) ? MF : nullptr)};
    // The outermost ring of tiles is left as it was. The first splits check it for doorways, so an
    // outer wall with doors has to come earlier in the recipe.
    RECTFILL(GB, floor, 0, X0 + 1, Y0 + 1, W - 2, H - 2);
    m.divide(X0 + 1, Y0 + 1, W - 2, H - 2);
    return m.cells;
}

} // namespace zk
