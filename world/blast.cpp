/*
 * Works out which tiles an area effect reaches, and sets off explosions that belong to no
 * attacker. DRAWBLASTEFFECT casts lines from the centre to the rim of a square, notes reached and
 * shadowed tiles in a grid of its own, and copies the reached ones within range into the shared
 * STENCIL. Each draw wipes the previous one, so callers must read the stencil before another
 * effect is drawn. EXPLOSION is such a caller: it draws, then damages the gears and scenery of the
 * marked tiles.
 */
#include "world/blast.h"

#include "core/texutil.h"
#include "rules/damage.h"
#include "rules/ruleutil.h"
#include "rules/weapons.h"
#include "world/attackreport.h"
#include "world/effects.h"
#include "world/los.h"
#include "world/spots.h"

#include <algorithm>
#include <vector>

namespace zk {

bool STENCIL[XMAX][YMAX] = {};

bool stencil(int X, int Y) {
    return ONTHEMAP(X, Y) && STENCIL[X - 1][Y - 1];
}

void mark_stencil(int X, int Y) {
    if (ONTHEMAP(X, Y)) STENCIL[X - 1][Y - 1] = true;
}

int16_t BLASTRADIUS(const GAMEBOARD* GB, GEAR* ATTACKER, const std::string& ALIST) {
    if (!is_live(ATTACKER)) return 0;
    std::string words = ALIST;
    int r = 0;
    while (!words.empty()) {
        const std::string w = EXTRACTWORD(words);
        if (w.empty()) break;
        if (ruleutil::upcase(w) != "BLAST") continue;
        // The number is read off the words that follow, as they come.
        const int32_t n = EXTRACTVALUE(words);
        if (n != 0) {
            r = std::clamp<int32_t>(n, -1000, 1000);
            // The first BLAST with a nonzero number wins; one whose number reads 0 is passed over
            // and the search goes on.
            break;
        }
    }
    // Each scale step between attacker and board doubles or halves the radius. A rating of 3 two
    // scales above the board becomes 12 unless the cap is passed on the way; a rating of 5 two
    // scales below it becomes 2, then 1.
    if (GB) {
        for (int step = GB->SCALE; step < ATTACKER->SCALE && r >= 1 && r <= MAX_BLAST_RATING;
             ++step)
            r *= 2;
        for (int step = ATTACKER->SCALE; step < GB->SCALE && r != 0; ++step)
            r /= 2;
    }
    // A live attacker gets at least 1, even without a BLAST word or when halving reached 0; a
    // result of 0 means the attacker is not live.
    return static_cast<int16_t>(std::clamp<int>(r, 1, MAX_BLAST_RATING));
}

void CLEARSTENCIL() {
    for (auto& column : STENCIL)
        std::fill(std::begin(column), std::end(column), false);
}

namespace {

constexpr int R_MAX = MAX_BLAST_RATING;

// Offsets run from -R_MAX to R_MAX on both axes and are shifted to start at 0. The zero fill
// equals DBA_MAYBE, so all tiles begin undecided.
struct BlastGrid {
    int16_t cell[2 * R_MAX + 1][2 * R_MAX + 1] = {};
    int16_t& at(int dx, int dy) { return cell[dx + R_MAX][dy + R_MAX]; }
};

// One line from the centre: a blocking tile is reached itself, the tile behind it is
// shadowed and ends the line, and a line also ends at a tile an earlier line shadowed.
void cast(GAMEBOARD* gb, BlastGrid& grid, int x0, int y0, int z0, int dx, int dy, int rng) {
    const int n = SOLVELINE_GET_RANGEDN(0, 0, dx, dy, rng);
    bool blocked = false;
    for (int i = 1; i <= n; ++i) {
        const POINT p = SOLVELINE(0, 0, dx, dy, i);
        if (std::abs(p.X) > R_MAX || std::abs(p.Y) > R_MAX) break;
        if (!ONTHEMAP(x0 + p.X, y0 + p.Y)) continue;
        int16_t& c = grid.at(p.X, p.Y);
        // This must precede the next test: it overwrites even a tile that an earlier line reached.
        // With a blocking tile at (2,0), that tile is reached, (3,0) becomes shadowed and the line
        // stops there.
        if (blocked) c = DBA_FALSE;
        if (c == DBA_FALSE) break;
        if (c == DBA_MAYBE) c = DBA_TRUE;
        if (TILEBLOCKSLOS(gb, x0 + p.X, y0 + p.Y, z0)) blocked = true;
    }
}

} // namespace

void DRAWBLASTEFFECT(GAMEBOARD* GB, int X0, int Y0, int Z0, int RNG) {
    if (GB) UPDATESHADOWMAP(GB);
    // Cleared before the early return, so a missing board or a centre off the map leaves an empty
    // stencil, not the last effect's tiles.
    CLEARSTENCIL();
    if (!GB || !ONTHEMAP(X0, Y0)) return;
    const int rng = std::clamp(RNG, 0, R_MAX);
    BlastGrid grid;
    grid.at(0, 0) = DBA_TRUE;
    // A centre that itself blocks at height Z0 keeps the blast on its own tile.
    if (!TILEBLOCKSLOS(GB, X0, Y0, Z0)) {
        auto line = [&](int dx, int dy) { cast(GB, grid, X0, Y0, Z0, dx, dy, rng); };
        for (auto [dx, dy] : {std::pair{0, rng},
                              {0, -rng},
                              {rng, 0},
                              {-rng, 0},
                              {rng, rng},
                              {rng, -rng},
                              {-rng, rng},
                              {-rng, -rng}})
            line(dx, dy);
        // The order of lines affects the shape, because a shadow left by one line stops later
        // ones. Axes and diagonals go first, then each side from its corners inward. For range 3
        // that is 8 + 16 = 24 lines, the whole rim of a 7 by 7 square.
        if (rng >= 2) {
            for (int dx = -rng + 1; dx <= -1; ++dx) {
                line(dx, -rng);
                line(dx, rng);
            }
            for (int dx = rng - 1; dx >= 1; --dx) {
                line(dx, -rng);
                line(dx, rng);
            }
            for (int dy = -rng + 1; dy <= -1; ++dy) {
                line(rng, dy);
                line(-rng, dy);
            }
            for (int dy = rng - 1; dy >= 1; --dy) {
                line(rng, dy);
                line(-rng, dy);
            }
        }
    }
    for (int dx = -rng; dx <= rng; ++dx)
        for (int dy = -rng; dy <= rng; ++dy)
            if (grid.at(dx, dy) == DBA_TRUE && RANGE(0, 0, dx, dy) <= rng)
                mark_stencil(X0 + dx, Y0 + dy);
}

void EXPLOSION(GAMEBOARD* GB, int X0, int Y0, int DC, int R) {
    if (!GB) return;
    CLEARATTACKHISTORY();
    EFFECTREQUEST req;
    req.FXTYPE = FX_DODAMAGE;
    req.FXDICE = ruleutil::clamp16(DC);
    req.FXOPTION = 0;
    req.FXSKILL = 10;
    req.FXMOD = 0;
    req.AF.CANTCALLSHOT = true;
    req.AF.CANDODGE = true;
    req.AF.CANBLOCK = true;
    req.AF.ATAT = "BLAST";
    // A centre off the map reads the scratch tile here, and the draw then marks nothing, so the
    // loops below find no tile.
    DRAWBLASTEFFECT(GB, X0, Y0, terrain(GB->MAP(X0, Y0).TERR).ALTITUDE, R);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            if (!stencil(x, y)) continue;
            // The gears are gathered first because an effect may remove or move some, which would
            // upset numbering by position. Each is tested again just before its turn.
            std::vector<GEAR*> there;
            for (int n = 1, count = NUMGEARSXY(GB, x, y); n <= count; ++n)
                if (GEAR* g = FINDGEARXY(GB, x, y, n)) there.push_back(g);
            req.TX = static_cast<int16_t>(x);
            req.TY = static_cast<int16_t>(y);
            for (GEAR* g : there) {
                if (!is_live(g) || !NOTDESTROYED(g)) continue;
                req.TARGET = g;
                PROCESSATTACKEFFECT(GB, req);
            }
            SCENERYCHEWING(GB, x, y, DC, true, "BLAST");
            ADD_POINT_ANIMATION(x, y, terrain(GB->MAP(x, y).TERR).ALTITUDE, GS_AREAATTACK, "");
        }
}

} // namespace zk
