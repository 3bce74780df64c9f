#include "world/ai_hotmaps.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/random.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/ai_equipment.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace zk {

namespace {

constexpr HotTerrTable make_hot_terr() {
    HotTerrTable t{};
    for (auto& row : t.cost)
        for (auto& c : row)
            c = 2;
    struct Row {
        int kind;
        int8_t c[5];
    };
    constexpr Row special[] = {
        {2, {3, 3, -1, 3, 2}},  {3, {4, 4, -1, 4, 2}},     {4, {-1, 5, -1, 2, 2}},
        {5, {2, 2, 3, 2, 2}},   {6, {2, 2, 1, 2, 2}},      {7, {3, 3, 4, 3, 2}},
        {8, {3, 3, 3, 3, 2}},   {9, {4, 4, 4, 4, 2}},      {10, {5, 5, 5, 5, 2}},
        {11, {3, 3, 4, 2, 2}},  {12, {-1, -1, -1, -1, 2}}, {21, {-1, 5, 5, 2, 2}},
        {22, {-1, 5, 5, 2, 2}}, {40, {4, 4, -1, 4, 2}},
    };
    for (const Row& r : special)
        for (int mm = 0; mm < 5; ++mm)
            t.cost[mm][r.kind] = r.c[mm];
    constexpr int walls[] = {13, 15, 18, 23, 24, 27, 29, 31, 32, 33, 34, 35, 36, 37, 38, 42};
    for (int w : walls)
        for (int mm = 0; mm < 5; ++mm)
            t.cost[mm][w] = -1;
    return t;
}

// The fill files tiles in eight buckets by cost, so a step must cost 1 to 7.
constexpr bool costs_fit_buckets(const HotTerrTable& t) {
    for (const auto& row : t.cost)
        for (int c : row)
            if (c == 0 || c > 6) return false;
    return true;
}
static_assert(costs_fit_buckets(make_hot_terr()));

// The cache. Slot 0 is never filled: it stands for "no map". A slot also remembers the
// board it was made on, so a new board never reads an old board's map.
int16_t HOTMAP[NUMFFMAP + 1][XMAX][YMAX];
int16_t COLDMAP[NUMFFMAP + 1][XMAX][YMAX];
std::array<int32_t, NUMFFMAP + 1> MAPUPDATE = [] {
    std::array<int32_t, NUMFFMAP + 1> a{};
    a.fill(-1);
    return a;
}();
int32_t MAPTEAM[NUMFFMAP + 1];
int16_t MAPMOVEMODE[NUMFFMAP + 1];
int16_t MAPORDER[NUMFFMAP + 1];
uint64_t MAPBOARD[NUMFFMAP + 1];

bool valid_slot(int N) {
    return N >= 1 && N <= NUMFFMAP;
}

int16_t& hot(int N, int X, int Y) {
    return HOTMAP[N][X - 1][Y - 1];
}

int terrain_kind(const GAMEBOARD* GB, int X, int Y) {
    const int kind = GB->MAP(X, Y).TERR;
    return kind < 1 || kind > NUMTERR ? 1 : kind;
}

// The table's cost, except that a kind the row's move mode may not enter at all is
// impassable: the table lets wheels into deep water, where the move rules stop them,
// and a path through it left the gear stuck at the water's edge.
int tile_cost(const GAMEBOARD* GB, int X, int Y, int MM) {
    const int kind = terrain_kind(GB, X, Y);
    const int mode = MM == 0 ? MM_WALK : MM;
    if (terrain(kind).MMPASS[mode - 1] == 0) return -1;
    return HOT_TERR.cost[MM][kind];
}

// The fill works on the board with a ring of impassable tiles around it, so a step
// never asks whether it is still on the map.
constexpr int RING_W = XMAX + 2;
constexpr int RING_CELLS = RING_W * (YMAX + 2);

constexpr int ring_index(int X, int Y) {
    return Y * RING_W + X;
}

// The eight steps on the ringed board, with the extra cost of a diagonal.
struct RingStep {
    int offset;
    int extra;
};
constexpr RingStep RING_STEPS[8] = {
    {1, 0},          {-1, 0},         {RING_W, 0},      {-RING_W, 0},
    {RING_W + 1, 1}, {RING_W - 1, 1}, {-RING_W + 1, 1}, {-RING_W - 1, 1},
};

// What a tile costs to enter under movement row MM, -1 where the fill never enters it
// (HOTTILEBLOCKSLOS: sight blocked at altitude 5, or terrain impassable for the row).
void tile_costs(GAMEBOARD* GB, int MM, int8_t cost[RING_CELLS]) {
    static bool blocks[XMAX][YMAX];
    tiles_blocking_los(GB, 5, blocks);
    std::fill(cost, cost + RING_CELLS, int8_t{-1});
    for (int X = 1; X <= XMAX; ++X)
        for (int Y = 1; Y <= YMAX; ++Y)
            if (!blocks[X - 1][Y - 1])
                cost[ring_index(X, Y)] = static_cast<int8_t>(tile_cost(GB, X, Y, MM));
}

// The surface of each tile, and the height a gear of row MM stands at on it (a
// skimmer rides on water), for the move rules' limit of one step of climb per tile.
void tile_heights(const GAMEBOARD* GB, int MM, int8_t surface[RING_CELLS],
                  int8_t stand[RING_CELLS]) {
    for (int X = 1; X <= XMAX; ++X)
        for (int Y = 1; Y <= YMAX; ++Y) {
            const int a = terrain(terrain_kind(GB, X, Y)).ALTITUDE;
            surface[ring_index(X, Y)] = static_cast<int8_t>(a);
            stand[ring_index(X, Y)] = static_cast<int8_t>(MM == MM_SKIM ? std::max(a, 0) : a);
        }
}

// The slot's tiles at 0 are the goal; every other tile the fill reaches gets the least
// sum of entry costs (a diagonal step one more) along a path from it to the goal, which
// is the fixed point the repeated two-pass sweep over the board settles on. Costs are
// small whole numbers, so the tiles are taken in order of cost from a ring of buckets
// (one per remainder of the cost modulo a power of two above the dearest step). A
// ground path never climbs more than one level from one tile to the next, as the move
// rules allow; the step onto a goal tile is not tested, since a gear that seeks another
// stops beside it.
void HOTMAPFLOODFILL(GAMEBOARD* GB, int N, int MM) {
    static int8_t cost[RING_CELLS];
    static int8_t surface[RING_CELLS];
    static int8_t stand[RING_CELLS];
    static int16_t value[RING_CELLS];
    constexpr int BUCKETS = 8;
    static std::vector<int16_t> bucket[BUCKETS];
    static_assert(HOT_MAP_UPPERLIMIT < (1 << 15) - 8, "a value and a step fit 16 bits");

    tile_costs(GB, MM, cost);
    const bool climbs = MM != MM_FLY;
    if (climbs) tile_heights(GB, MM, surface, stand);
    std::fill(value, value + RING_CELLS, HOT_MAP_UPPERLIMIT);
    for (auto& b : bucket)
        b.clear();
    int pending = 0;
    for (int X = 1; X <= XMAX; ++X)
        for (int Y = 1; Y <= YMAX; ++Y) {
            const int16_t v = hot(N, X, Y);
            value[ring_index(X, Y)] = v;
            if (v == 0) {
                bucket[0].push_back(static_cast<int16_t>(ring_index(X, Y)));
                ++pending;
            }
        }
    for (int d = 0; pending > 0; ++d) {
        std::vector<int16_t>& now = bucket[d % BUCKETS];
        // Steps cost at least 1, so nothing joins this bucket while it is emptied.
        for (const int16_t at : now) {
            --pending;
            if (value[at] != d) continue; // reached cheaper since it was filed
            for (const RingStep& s : RING_STEPS) {
                const int to = at + s.offset;
                const int c = cost[to];
                if (c < 0) continue;
                // The gear steps from `to` onto `at`.
                if (climbs && d > 0 && surface[at] > stand[to] + 1) continue;
                const int v = d + c + s.extra;
                if (v < value[to]) {
                    value[to] = static_cast<int16_t>(v);
                    bucket[v % BUCKETS].push_back(static_cast<int16_t>(to));
                    ++pending;
                }
            }
        }
        now.clear();
    }
    for (int X = 1; X <= XMAX; ++X)
        for (int Y = 1; Y <= YMAX; ++Y)
            hot(N, X, Y) = value[ring_index(X, Y)];
}

// Blockers on the map when it is made: operational masters and solid meta-terrain.
// Returns whether the gear is a counted master (the only kind the enemy and team maps
// seed from).
bool count_blocker(int N, GEAR* M) {
    const POINT P = GEARCURRENTLOCATION(M);
    if (!ONTHEMAP(P.X, P.Y)) return false;
    if (ISMASTERGEAR(M) && GEAROPERATIONAL(M)) {
        ++COLDMAP[N][P.X - 1][P.Y - 1];
        return true;
    }
    if (M->G == GG_METATERRAIN && M->STAT[STAT_PASS] <= -100 && NOTDESTROYED(M))
        ++COLDMAP[N][P.X - 1][P.Y - 1];
    return false;
}

void seed(int N, const POINT& P) {
    hot(N, P.X, P.Y) = 0;
}

void CALC_SDMAP(GAMEBOARD* GB, int N, int32_t TEAM, int MM) {
    bool seeded = false;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M) || !count_blocker(N, M)) continue;
        const int team = NATTVALUE(M, NAG_LOCATION, NAS_TEAM);
        if (TEAMCANSEETARGET(GB, TEAM, M) && AREENEMIES(GB, TEAM, team)) {
            seed(N, GEARCURRENTLOCATION(M));
            seeded = true;
        }
    }
    if (seeded) HOTMAPFLOODFILL(GB, N, MM);
}

void CALC_TEAMMAP(GAMEBOARD* GB, int N, int32_t TEAM, int MM) {
    bool seeded = false;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M) || !count_blocker(N, M)) continue;
        if (NATTVALUE(M, NAG_LOCATION, NAS_TEAM) == TEAM) {
            seed(N, GEARCURRENTLOCATION(M));
            seeded = true;
        }
    }
    if (seeded) HOTMAPFLOODFILL(GB, N, MM);
}

// Board number 0 belongs to no gear (gears not yet deployed read 0), so it is no leader.
void CALC_FOLLOWMAP(GAMEBOARD* GB, int N, int32_t UID, int MM) {
    bool seeded = false;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M)) continue;
        count_blocker(N, M);
        const POINT P = GEARCURRENTLOCATION(M);
        if (UID != 0 && NATTVALUE(M, NAG_EPISODEDATA, NAS_UID) == UID && ONTHEMAP(P.X, P.Y)) {
            seed(N, P);
            seeded = true;
        }
    }
    if (seeded) HOTMAPFLOODFILL(GB, N, MM);
}

void count_all_blockers(GAMEBOARD* GB, int N) {
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (is_live(M)) count_blocker(N, M);
}

void CALC_SPOTMAP(GAMEBOARD* GB, int N, int32_t PDAT, int MM) {
    count_all_blockers(GB, N);
    const int X = PDAT % 51;
    const int Y = PDAT / 51;
    if (ONTHEMAP(X, Y)) hot(N, X, Y) = 0;
    MAPUPDATE[N] = GB->COMTIME + 100;
    HOTMAPFLOODFILL(GB, N, MM);
}

void CALC_EDGEMAP(GAMEBOARD* GB, int N, int32_t D, int MM) {
    count_all_blockers(GB, N);
    const Step s = D >= 0 && D < 8 ? ANGDIR[D] : Step{0, 0};
    for (int i = 1; i <= 50; ++i) {
        if (s.Y == -1) hot(N, i, 1) = 0;
        if (s.Y == 1) hot(N, i, YMAX) = 0;
        if (s.X == -1) hot(N, 1, i) = 0;
        if (s.X == 1) hot(N, XMAX, i) = 0;
    }
    MAPUPDATE[N] = GB->COMTIME + 100;
    HOTMAPFLOODFILL(GB, N, MM);
}

void CALCULATEHOTMAP(GAMEBOARD* GB, int N, int32_t TEAM, int MM, int O) {
    MAPUPDATE[N] = GB->COMTIME + HOT_MAP_VALIDITY;
    MAPTEAM[N] = TEAM;
    MAPMOVEMODE[N] = static_cast<int16_t>(MM);
    MAPORDER[N] = static_cast<int16_t>(O);
    MAPBOARD[N] = GB->IDENTITY;
    for (int X = 0; X < XMAX; ++X)
        for (int Y = 0; Y < YMAX; ++Y) {
            HOTMAP[N][X][Y] = HOT_MAP_UPPERLIMIT;
            COLDMAP[N][X][Y] = 0;
        }
    UPDATESHADOWMAP(GB);
    switch (O) {
    case ORD_SEEKSINGLEMODEL:
        CALC_FOLLOWMAP(GB, N, TEAM, MM);
        break;
    case ORD_SEEKSPOT:
        CALC_SPOTMAP(GB, N, TEAM, MM);
        break;
    case ORD_SEEKEDGE:
        CALC_EDGEMAP(GB, N, TEAM, MM);
        break;
    case ORD_SEEKTEAM:
        CALC_TEAMMAP(GB, N, TEAM, MM);
        break;
    default:
        CALC_SDMAP(GB, N, TEAM, MM);
        break;
    }
}

// ---- Movers ----------------------------------------------------------------------------

struct Place {
    int X, Y, CD;
};

Place place_of(GEAR* MEK) {
    return {NATTVALUE(MEK, NAG_LOCATION, NAS_X), NATTVALUE(MEK, NAG_LOCATION, NAS_Y),
            NATTVALUE(MEK, NAG_LOCATION, NAS_D)};
}

Step ahead_of(const Place& p) {
    const Step s = angdir(p.CD);
    return {p.X + s.X, p.Y + s.Y};
}

// A direction 1 to 4 octants on in index order is a right turn, 5 to 7 a left one.
void turn_towards(GAMEBOARD* GB, GEAR* MEK, int CD, int D) {
    const int cd = ((CD % 8) + 8) % 8;
    for (int T = 1; T <= 4; ++T) {
        if ((cd + T) % 8 == D) {
            PREPACTION(GB, MEK, NAV_TURNRIGHT);
            return;
        }
        if ((cd + 8 - T) % 8 == D) {
            PREPACTION(GB, MEK, NAV_TURNLEFT);
            return;
        }
    }
}

void turn_at_random(GAMEBOARD* GB, GEAR* MEK) {
    PREPACTION(GB, MEK, Random(2) == 1 ? NAV_TURNRIGHT : NAV_TURNLEFT);
}

// The move on, at full speed only where allowed and a runner is able; false when
// neither speed is legal.
bool move_on(GAMEBOARD* GB, GEAR* MEK, bool full_allowed) {
    const bool runner =
        MEK->G == GG_MECHA || (!CHEAT_DONOTRUNWHENMOUSECLICKED && CURRENTSTAMINA(MEK) > 10);
    if (full_allowed && runner && MOVELEGAL(MEK, NAV_FULLSPEED, GB->COMTIME)) {
        PREPACTION(GB, MEK, NAV_FULLSPEED);
        return true;
    }
    if (MOVELEGAL(MEK, NAV_NORMSPEED, GB->COMTIME)) {
        PREPACTION(GB, MEK, NAV_NORMSPEED);
        return true;
    }
    return false;
}

bool DOORPRESENT(GAMEBOARD* GB, int X, int Y) {
    return ONTHEMAP(X, Y) && GB->MAP(X, Y).TERR == TERRAIN_THRESHOLD;
}

} // namespace

const HotTerrTable HOT_TERR = make_hot_terr();

void CLEARHOTMAPS() {
    MAPUPDATE.fill(-1);
}

int16_t hot_value(int N, int X, int Y) {
    if (!valid_slot(N) || !ONTHEMAP(X, Y)) return HOT_MAP_UPPERLIMIT;
    return hot(N, X, Y);
}

int16_t cold_value(int N, int X, int Y) {
    if (!valid_slot(N) || !ONTHEMAP(X, Y)) return 0;
    return COLDMAP[N][X - 1][Y - 1];
}

int32_t pack_hot_spot(int X, int Y) {
    return ONTHEMAP(X, Y) ? X + Y * 51 : 0;
}

int16_t GETHOTMAP(GAMEBOARD* GB, int32_t TEAM, int MM, int O) {
    if (GB == nullptr || MM < 0 || MM > NUMMOVEMODE) return 0;
    int match = 0;
    int replace = 1;
    for (int T = 1; T <= NUMFFMAP; ++T) {
        if (GB->COMTIME <= MAPUPDATE[T] && MAPBOARD[T] == GB->IDENTITY && MAPTEAM[T] == TEAM &&
            MAPMOVEMODE[T] == MM && MAPORDER[T] == O)
            match = T;
        if (MAPUPDATE[T] < MAPUPDATE[replace]) replace = T;
    }
    if (match != 0) return static_cast<int16_t>(match);
    CALCULATEHOTMAP(GB, replace, TEAM, MM, O);
    return static_cast<int16_t>(replace);
}

bool blocked_ahead(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK)) return true;
    const Step ahead = ahead_of(place_of(MEK));
    return ISBLOCKED(MEK, GB, ahead.X, ahead.Y);
}

int16_t HOTMOVEMODE(GEAR* MEK) {
    if (!is_live(MEK)) return -1;
    const int32_t mm = NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE);
    if (MEK->G == GG_CHARACTER && mm == MM_WALK) return 0;
    return static_cast<int16_t>(mm);
}

bool XMOVETOWARDSGOAL(GAMEBOARD* GB, GEAR* MEK, int HM, int OPTMAX, int OPTMIN) {
    if (GB == nullptr || !is_live(MEK)) return false;
    const Place p = place_of(MEK);
    const int H = hot_value(HM, p.X, p.Y);
    const Step ahead = ahead_of(p);
    auto move_is_okay = [&](int action, int X, int Y) {
        return MOVELEGAL(MEK, action, GB->COMTIME) && !ISBLOCKED(MEK, GB, X, Y);
    };
    auto gear_up_maybe = [&] {
        if (Random(2) == 1) GEARUP(MEK);
    };
    // Backing off goes at full speed where the gear may, else at normal speed: a gear
    // that may never go at full speed (a jumper) was ordered it, stood, and stayed too
    // close for ever, its guns facing away from the enemy beside it.
    auto back_off = [&](bool full) {
        PREPACTION(GB, MEK,
                   full && MOVELEGAL(MEK, NAV_FULLSPEED, GB->COMTIME) ? NAV_FULLSPEED
                                                                      : NAV_NORMSPEED);
    };

    if (H < OPTMIN) {
        const Step b = angdir(((p.CD % 8) + 12) % 8);
        const int BX = p.X + b.X, BY = p.Y + b.Y;
        if (ONTHEMAP(BX, BY) && hot_value(HM, BX, BY) > H && move_is_okay(NAV_REVERSE, BX, BY)) {
            PREPACTION(GB, MEK, NAV_REVERSE);
            return true;
        }
        if (ONTHEMAP(ahead.X, ahead.Y) && hot_value(HM, ahead.X, ahead.Y) > H &&
            move_is_okay(NAV_NORMSPEED, ahead.X, ahead.Y)) {
            back_off(MEK->G != GG_CHARACTER);
            return true;
        }
        int best = H, D = -1;
        for (int d = 0; d < 8; ++d) {
            const int X = p.X + ANGDIR[d].X, Y = p.Y + ANGDIR[d].Y;
            if (ONTHEMAP(X, Y) && hot_value(HM, X, Y) > best && cold_value(HM, X, Y) < 1 &&
                !ISBLOCKED(MEK, GB, X, Y)) {
                best = hot_value(HM, X, Y);
                D = d;
            }
        }
        if (D < 0) {
            gear_up_maybe();
            return false;
        }
        if (D != p.CD)
            turn_towards(GB, MEK, p.CD, D);
        else
            back_off(true);
        return true;
    }

    if (H < OPTMAX && (Random(15) < H || ISINCOVER(GB, MEK))) {
        int best = H, D = -1;
        for (int d = 0; d < 8; ++d) {
            const int X = p.X + ANGDIR[d].X, Y = p.Y + ANGDIR[d].Y;
            if (ONTHEMAP(X, Y) && hot_value(HM, X, Y) < best) {
                best = hot_value(HM, X, Y);
                D = d;
            }
        }
        if (D >= 0 && D != p.CD) {
            turn_towards(GB, MEK, p.CD, D);
        } else {
            if (D < 0) gear_up_maybe();
            WAITAMINUTE(GB, MEK, REACTIONTIME(MEK));
        }
        return true;
    }

    if (ONTHEMAP(ahead.X, ahead.Y) && hot_value(HM, ahead.X, ahead.Y) < H && H < Random(4) &&
        !blocked_ahead(MEK, GB))
        return move_on(GB, MEK, true);
    int best = H, D = -1;
    for (int d = 0; d < 8; ++d) {
        const int X = p.X + ANGDIR[d].X, Y = p.Y + ANGDIR[d].Y;
        if (ONTHEMAP(X, Y) && hot_value(HM, X, Y) < best && cold_value(HM, X, Y) < 1 &&
            !ISBLOCKED(MEK, GB, X, Y)) {
            best = hot_value(HM, X, Y);
            D = d;
        }
    }
    if (D < 0) {
        gear_up_maybe();
        return false;
    }
    if (D != p.CD) {
        turn_towards(GB, MEK, p.CD, D);
        return true;
    }
    if (blocked_ahead(MEK, GB)) return false;
    return move_on(GB, MEK, OPTMAX * 3 / 2 < H);
}

void MOVETOWARDSGOAL(GAMEBOARD* GB, GEAR* MEK, int HM) {
    if (!is_live(MEK)) return;
    if (!XMOVETOWARDSGOAL(GB, MEK, HM, 0, 0)) WANDER(MEK, GB);
}

void FLEEFROMGOAL(GAMEBOARD* GB, GEAR* MEK, int HM) {
    if (GB == nullptr || !is_live(MEK)) return;
    const Place p = place_of(MEK);
    const int H = hot_value(HM, p.X, p.Y);
    const Step ahead = ahead_of(p);
    if (ONTHEMAP(ahead.X, ahead.Y) && hot_value(HM, ahead.X, ahead.Y) > H && H > Random(8) &&
        !blocked_ahead(MEK, GB)) {
        PREPACTION(GB, MEK, NAV_NORMSPEED);
        return;
    }
    int best = H, D = -1;
    for (int d = 0; d < 8; ++d) {
        const int X = p.X + ANGDIR[d].X, Y = p.Y + ANGDIR[d].Y;
        if (ONTHEMAP(X, Y) && cold_value(HM, X, Y) < 1 && hot_value(HM, X, Y) > best) {
            best = hot_value(HM, X, Y);
            D = d;
        }
    }
    if (D < 0)
        MILLAROUND(GB, MEK);
    else if (D != p.CD)
        turn_towards(GB, MEK, p.CD, D);
    else
        PREPACTION(GB, MEK, NAV_NORMSPEED);
}

void MILLAROUND(GAMEBOARD* GB, GEAR* MEK) {
    if (GB == nullptr || !is_live(MEK)) return;
    if (Random(3) == 1) {
        PREPACTION(GB, MEK, NAV_STOP);
    } else if (Random(3) == 1) {
        const Step ahead = ahead_of(place_of(MEK));
        if (!ONTHEMAP(ahead.X, ahead.Y)) return;
        const bool stop = ISBLOCKED(MEK, GB, ahead.X, ahead.Y) || DOORPRESENT(GB, ahead.X, ahead.Y);
        PREPACTION(GB, MEK, stop ? NAV_STOP : NAV_NORMSPEED);
    } else {
        turn_at_random(GB, MEK);
    }
}

void WANDER(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return;
    const Step ahead = ahead_of(place_of(MEK));
    // A mecha that may not go at full speed (a jumper) goes on at normal speed: ordering
    // it full speed would stop it, and it would never wander at all.
    if (ONTHEMAP(ahead.X, ahead.Y) && Random(5) != 1 && !blocked_ahead(MEK, GB))
        PREPACTION(GB, MEK,
                   MEK->G == GG_MECHA && MOVELEGAL(MEK, NAV_FULLSPEED, GB->COMTIME)
                       ? NAV_FULLSPEED
                       : NAV_NORMSPEED);
    else
        turn_at_random(GB, MEK);
}

bool MOVE_MODEL_TOWARDS_SPOT(GEAR* MEK, GAMEBOARD* GB, int GX, int GY) {
    if (GB == nullptr || !is_live(MEK)) return false;
    if (Random(3) == 1) SELECTMOVEMODE(MEK, GB);
    const Place p = place_of(MEK);
    if (p.X == GX && p.Y == GY) return false;
    if (std::abs(p.X - GX) <= 1 && std::abs(p.Y - GY) <= 1 && ISBLOCKED(MEK, GB, GX, GY))
        return false;
    const int HM = GETHOTMAP(GB, pack_hot_spot(GX, GY), HOTMOVEMODE(MEK), ORD_SEEKSPOT);
    if (hot_value(HM, p.X, p.Y) > 1000) return false;
    return XMOVETOWARDSGOAL(GB, MEK, HM, 0, 0);
}

} // namespace zk
