/*
 * Works out who can see whom and stores the answers in two places: NAG_VISIBILITY records on the
 * gear that was seen, keyed by the spotting team, and the VISIBLE flag on map tiles. CHECKLOS
 * rolls the dice, REVEALMEK writes a record, and TEAMCANSEETARGET reads the stored answers without
 * rolling. VISIONCHECK joins these for one gear against the rest of the board.
 * UNIVERSALVISIONCHECK repeats that for the masters on the map, after rebuilding the shadow map
 * that cover tests read. During either check a shared cache, reached through g_pass, keeps
 * per-gear values from being recomputed.
 */
#include "world/vision.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/random.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/teams.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zk {

namespace {

int team_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

// The text builds redraw every tile whose look a sight change alters.
void redraw_tile(GAMEBOARD* GB, int X, int Y) {
    if (text_frontend() && ONTHEMAP(X, Y)) REDRAWTILE(GB, X, Y);
}

void redraw_gear(GAMEBOARD* GB, GEAR* g) {
    if (!text_frontend()) return;
    const POINT p = GEARCURRENTLOCATION(g);
    redraw_tile(GB, p.X, p.Y);
}

// What spotting asks of a gear, worked out once per sight pass. Nothing a pass does
// (sight records, mapped tiles, dice) changes any of it.
struct Facts {
    // The flags are separate from the values because 0 and false are valid results and cannot
    // stand for "not worked out yet".
    bool altitude_known = false, awareness_known = false, stealth_known = false;
    bool cover_known = false, operational_known = false;
    int16_t altitude = 0, awareness = 0, stealth = 0;
    bool in_cover = false, operational = false;
};

struct SightPass {
    std::unordered_map<const GEAR*, Facts> facts;
    // Creates an empty entry on first use. References into an unordered_map survive later
    // insertions, so a caller may hold one while other gears are added.
    Facts& of(const GEAR* g) { return facts[g]; }
};

// Points into the PassScope that owns the running pass. When null, the helpers below compute
// afresh on each call.
SightPass* g_pass = nullptr;

int16_t altitude(GAMEBOARD* GB, GEAR* g) {
    if (!g_pass) return MEKALTITUDE(GB, g);
    Facts& f = g_pass->of(g);
    if (!f.altitude_known) {
        f.altitude = MEKALTITUDE(GB, g);
        f.altitude_known = true;
    }
    return f.altitude;
}

int16_t awareness(GEAR* g) {
    if (!g_pass) return SKILLVALUE(g, NAS_AWARENESS);
    Facts& f = g_pass->of(g);
    if (!f.awareness_known) {
        f.awareness = SKILLVALUE(g, NAS_AWARENESS);
        f.awareness_known = true;
    }
    return f.awareness;
}

int16_t stealth_rating(GEAR* g) {
    if (!g_pass) return MECHASTEALTHRATING(g);
    Facts& f = g_pass->of(g);
    if (!f.stealth_known) {
        f.stealth = MECHASTEALTHRATING(g);
        f.stealth_known = true;
    }
    return f.stealth;
}

bool operational(GEAR* g) {
    if (!g_pass) return GEAROPERATIONAL(g);
    Facts& f = g_pass->of(g);
    if (!f.operational_known) {
        f.operational = GEAROPERATIONAL(g);
        f.operational_known = true;
    }
    return f.operational;
}

bool in_cover(GAMEBOARD* GB, GEAR* g) {
    if (!g_pass) return ISINCOVER(GB, g);
    Facts& f = g_pass->of(g);
    if (!f.cover_known) {
        f.in_cover = ISINCOVER(GB, g);
        f.cover_known = true;
    }
    return f.in_cover;
}

// Holds a sight pass for its lifetime unless one is already running.
class PassScope {
  public:
    // Only the outermost scope installs its cache. A VISIONCHECK called from UNIVERSALVISIONCHECK
    // finds g_pass set, leaves its own pass_ unused and does not clear the pointer on exit.
    PassScope() {
        if (!g_pass) {
            g_pass = &pass_;
            owner_ = true;
        }
    }
    ~PassScope() {
        if (owner_) g_pass = nullptr;
    }
    // g_pass holds the address of pass_ inside this object, and a copied owner_ would end the pass
    // early.
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

  private:
    SightPass pass_;
    bool owner_ = false;
};

// Rounds once, after scaling, then caps at 32767 so the narrowing cannot wrap. With f = 1, offsets
// 3, 4, 0 give 5, and 1, 1, 1 give 1.73, so 2.
int16_t scaled_length(double f, int64_t dx, int64_t dy, int64_t dz) {
    const double r = std::round(f * std::sqrt(double(dx * dx + dy * dy + dz * dz)));
    return static_cast<int16_t>(std::min(r, 32767.0));
}

} // namespace

// Treats the tile's terrain altitude as the height of the target point. Returns -1 for a missing
// board, a dead spotter or an off-map end, the same value CHECKLOS takes as unseen.
int16_t CALCOBSCUREMENT(GEAR* SPOTTER, int X, int Y, GAMEBOARD* GB) {
    if (!GB || !is_live(SPOTTER)) return -1;
    GEAR* root = FINDROOT(SPOTTER);
    if (!ONTHEMAP(root) || !ONTHEMAP(X, Y)) return -1;
    const POINT p = GEARCURRENTLOCATION(root);
    return CALCOBSCUREMENT(p.X, p.Y, MEKALTITUDE(GB, root), X, Y,
                           terrain(GB->MAP(X, Y).TERR).ALTITUDE, GB);
}

int16_t CALCOBSCUREMENT(GEAR* G1, GEAR* G2, GAMEBOARD* GB) {
    if (!GB || !is_live(G1) || !is_live(G2)) return -1;
    GEAR* a = FINDROOT(G1);
    GEAR* b = FINDROOT(G2);
    if (!ONTHEMAP(a) || !ONTHEMAP(b)) return -1;
    const POINT p = GEARCURRENTLOCATION(a), q = GEARCURRENTLOCATION(b);
    return CALCOBSCUREMENT(p.X, p.Y, altitude(GB, a), q.X, q.Y, altitude(GB, b), GB);
}

// The order of tests decides the result: below altitude 0 is cover, and standing higher than the
// terrain is not, whatever the shadows. At altitude 2 over terrain of altitude 1 the answer is
// false before obscurement or shadow_at is consulted.
bool ISINCOVER(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return false;
    GEAR* root = FINDROOT(MEK);
    if (!ONTHEMAP(root)) return false;
    const POINT p = GEARCURRENTLOCATION(root);
    const int A = MEKALTITUDE(GB, root);
    const TERRDESC& t = terrain(GB->MAP(p.X, p.Y).TERR);
    if (A < 0) return true;
    if (t.ALTITUDE < A) return false;
    if (t.OBSCUREMENT > 0) return true;
    return shadow_at(GB, p.X, p.Y, A) >= 1;
}

// An obscurement of 0 is seen without dice. Otherwise the awareness roll less the obscurement must
// beat the stealth rating, and then a possible hiding roll.
bool CHECKLOS(GAMEBOARD* GB, GEAR* OBSERVER, GEAR* TARGET) {
    if (!GB || !is_live(OBSERVER) || !is_live(TARGET)) return false;
    const int B = CALCOBSCUREMENT(OBSERVER, TARGET, GB);
    if (B == 0) return true;
    // Rolled before the -1 test, so a blocked line still uses up dice; moving it would change the
    // rolls that follow.
    const int R = ROLLSTEP(awareness(OBSERVER)) - B;
    if (B == -1) return false;
    // Each step the target's scale lies below the board's adds one STEALTH_PER_SCALE. Ties favour
    // the target: R = 7 against S = 7 is not seen.
    const int S = stealth_rating(TARGET) + STEALTH_PER_SCALE * (GB->SCALE - TARGET->SCALE);
    if (R <= S) return false;
    // The second roll happens only for a skilled target in cover and not at full speed. It must
    // exceed R, so here a tie favours the observer.
    const bool hides =
        in_cover(GB, TARGET) && NATTVALUE(TARGET, NAG_ACTION, NAS_MOVEACTION) != NAV_FULLSPEED &&
        HASSKILL(TARGET, NAS_STEALTH) && ROLLSTEP(SKILLVALUE(TARGET, NAS_STEALTH) + 5) > R;
    return !hides;
}

bool TEAMCANSEETARGET(GAMEBOARD* GB, int TEAM, GEAR* TARGET) {
    if (!is_live(TARGET)) return false;
    // Allies are seen without any record.
    if (AREALLIES(GB, TEAM, team_of(TARGET))) return true;
    if (ISMASTERGEAR(TARGET)) {
        // n->S is the team that made the sighting, so one team's record serves its allies too.
        for (NATT* n = TARGET->NA; n; n = n->NEXT)
            if (n->G == NAG_VISIBILITY && n->V == NAV_SPOTTED && AREALLIES(GB, n->S, TEAM))
                return true;
        return false;
    }
    // Gears that are not masters carry no sight test of their own here; they show when their tile
    // is mapped, whichever team asks.
    if (!GB || !ONTHEMAP(TARGET)) return false;
    const POINT p = GEARCURRENTLOCATION(TARGET);
    return GB->MAP(p.X, p.Y).VISIBLE;
}

// The observer supplies only its team, so this can be true for a gear with no line of its own to
// the target.
bool MEKCANSEETARGET(GAMEBOARD* GB, GEAR* OBSERVER, GEAR* TARGET) {
    if (!is_live(OBSERVER) || !is_live(TARGET)) return false;
    return TEAMCANSEETARGET(GB, team_of(OBSERVER), TARGET);
}

bool MEKVISIBLE(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return false;
    if (MEK->G == GG_METATERRAIN && GB && ONTHEMAP(MEK)) {
        const POINT p = GEARCURRENTLOCATION(MEK);
        return GB->MAP(p.X, p.Y).VISIBLE && MEK->STAT[STAT_METAVISIBILITY] == 0;
    }
    return TEAMCANSEETARGET(GB, NAV_DEFPLAYERTEAM, MEK);
}

void REVEALMEK(GAMEBOARD* GB, GEAR* MEK, GEAR* SPOTTER) {
    if (!is_live(MEK) || !is_live(SPOTTER)) return;
    SETNATT(MEK, NAG_VISIBILITY, team_of(SPOTTER), NAV_SPOTTED);
    redraw_gear(GB, MEK);
}

// Looks both ways between MEK and each other master. MEK's old records must go before the loop, or
// MEKCANSEETARGET would still find them, skip the roll and keep MEK in sight. An inoperative MEK
// returns earlier and keeps its records.
void VISIONCHECK(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    PassScope pass;
    if (!operational(MEK)) return;
    if (text_frontend() && !ONTHEMAP(MEK)) return;
    // A gear's sight marks are rebuilt at every step it takes; the old ones are freed at
    // once instead of piling up on its list until the periodic purge.
    STRIPNATT(MEK, NAG_VISIBILITY);
    PURGENATT(MEK->NA);
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (M == MEK || !ONTHEMAP(M) || !ISMASTERGEAR(M)) continue;
        // A target the team already sees is not rolled for again, so one success per team is
        // enough.
        if (!MEKCANSEETARGET(GB, MEK, M) && CHECKLOS(GB, MEK, M)) REVEALMEK(GB, M, MEK);
        // A gear that is not operational can be spotted but does not spot.
        if (operational(M) && !MEKCANSEETARGET(GB, M, MEK) && CHECKLOS(GB, M, MEK))
            REVEALMEK(GB, MEK, M);
    }
    const int team = team_of(MEK);
    if (team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM) CHECKVISIBLEAREA(GB, MEK);
    redraw_gear(GB, MEK);
}

void UNIVERSALVISIONCHECK(GAMEBOARD* GB) {
    if (!GB) return;
    // Must come before the checks, since ISINCOVER reads shadow_at and the pass then caches its
    // answer.
    UPDATESHADOWMAP(GB);
    PassScope pass;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (is_live(M) && ISMASTERGEAR(M) && ONTHEMAP(M)) VISIONCHECK(GB, M);
}

// Scans a square of side 2R + 1 clipped to the map. It only ever sets VISIBLE, so mapped tiles
// stay mapped when the gear moves on.
void CHECKVISIBLEAREA(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    const POINT P = GEARCURRENTLOCATION(MEK);
    const int R = MAPPINGRANGE(MEK, GB->SCALE);
    const int Z = MEKALTITUDE(GB, MEK);
    const bool fixed = CHEAT_FIX_SOLVELINE;
    for (int X = std::max(1, P.X - R); X <= std::min(XMAX, P.X + R); ++X)
        for (int Y = std::max(1, P.Y - R); Y <= std::min(YMAX, P.Y + R); ++Y) {
            TILE& tile = GB->MAP(X, Y);
            if (tile.VISIBLE) continue;
            const int ground = terrain(tile.TERR).ALTITUDE;
            // The setting chooses which end the line is traced from.
            const int B = fixed ? CALCOBSCUREMENT(P.X, P.Y, Z, X, Y, ground, GB)
                                : CALCOBSCUREMENT(X, Y, ground, P.X, P.Y, Z, GB);
            // Obscurement uses up range tile for tile: with R = 8, a tile 6 away is mapped at B =
            // 2 but not at B = 3.
            if (B != -1 && RANGE(P.X, P.Y, X, Y) + B <= R) {
                tile.VISIBLE = true;
                redraw_tile(GB, X, Y);
            }
        }
}

int16_t RANGE(GAMEBOARD* GB, GEAR* G1, GEAR* G2) {
    if (!is_live(G1) || !is_live(G2)) return -1;
    return scaled_length(1.0,
                         NATTVALUE(G2, NAG_LOCATION, NAS_X) - NATTVALUE(G1, NAG_LOCATION, NAS_X),
                         NATTVALUE(G2, NAG_LOCATION, NAS_Y) - NATTVALUE(G1, NAG_LOCATION, NAS_Y),
                         MEKALTITUDE(GB, G2) - MEKALTITUDE(GB, G1));
}

int16_t RANGE_WITH_SCALE(GAMEBOARD* GB, GEAR* MEK, int X, int Y, int Z) {
    if (!is_live(MEK)) return -1;
    // A null board counts as scale 0.
    const double f = SCALERANGE(1, GB ? GB->SCALE : 0);
    return scaled_length(f, X - NATTVALUE(MEK, NAG_LOCATION, NAS_X),
                         Y - NATTVALUE(MEK, NAG_LOCATION, NAS_Y), Z - MEKALTITUDE(GB, MEK));
}

int16_t RANGE_WITH_SCALE(GAMEBOARD* GB, GEAR* G1, GEAR* G2) {
    if (!is_live(G2)) return -1;
    return RANGE_WITH_SCALE(GB, G1, NATTVALUE(G2, NAG_LOCATION, NAS_X),
                            NATTVALUE(G2, NAG_LOCATION, NAS_Y), MEKALTITUDE(GB, G2));
}

// Picks the enemy with the lowest score from those the team already sees, without rolling. Returns
// null if none qualifies.
GEAR* SEEKTARGET(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return nullptr;
    GEAR* best = nullptr;
    int best_score = 0;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M) || !AREENEMIES(GB, MEK, M) || !MEKCANSEETARGET(GB, MEK, M) ||
            !GEAROPERATIONAL(M))
            continue;
        if (CHEAT_DONOTTARGETMATERIAL && M->G != GG_MECHA && M->G != GG_CHARACTER) continue;
        int score = RANGE(GB, MEK, M) + CALCOBSCUREMENT(MEK, M, GB);
        // Facing can outweigh distance: a target at range 10 outside arc 1 scores 25, while one at
        // range 18 inside arc 0 scores 18 and wins, obscurement being 0 for both.
        if (!CHECKARC(MEK, M, 1))
            score += 15;
        else if (!CHECKARC(MEK, M, 0))
            score += 5;
        // The strict comparison keeps the gear that comes first in the list on a tie.
        if (!best || score < best_score) {
            best = M;
            best_score = score;
        }
    }
    return best;
}

} // namespace zk
