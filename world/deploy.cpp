#include "world/deploy.h"

#include "core/designfile.h"
#include "core/random.h"
#include "rules/movement.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/movecost.h"
#include "world/teams.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

namespace zk {

int16_t PC_TEAM_X = 0;
int16_t PC_TEAM_Y = 0;
int16_t SCRIPT_GATE_TO_SEEK = 0;
int16_t SCRIPT_TERRAIN_TO_SEEK = 0;

void clear_deployment_hints() {
    PC_TEAM_X = PC_TEAM_Y = 0;
    SCRIPT_GATE_TO_SEEK = SCRIPT_TERRAIN_TO_SEEK = 0;
}

namespace {

POINT spot(int X, int Y) {
    return POINT{static_cast<int16_t>(X), static_cast<int16_t>(Y), 0};
}

POINT own_spot(const GEAR* g) {
    return spot(NATTVALUE(g, NAG_LOCATION, NAS_X), NATTVALUE(g, NAG_LOCATION, NAS_Y));
}

// Random(k) - Random(k), the first draw made first.
int jitter(int k) {
    const int a = Random(k);
    return a - Random(k);
}

// The map feature named by the gear's "HOME" attribute in the board's scene; nil
// without a scene or a name.
GEAR* home_feature(const GAMEBOARD* GB, const GEAR* g) {
    if (!GB || !is_live(GB->SCENE) || !g) return nullptr;
    const std::string name = GEARSATTVALUE(g, "HOME");
    if (name.empty()) return nullptr;
    if (GEAR* f = SEEKGEARBYNAME(GB->SCENE->SUBCOM, name)) return f;
    return SEEKGEARBYNAME(GB->SCENE->INVCOM, name);
}

POINT random_tile_of(const GEAR* feature) {
    const int x = feature->STAT[STAT_XPOS] + Random(feature->STAT[STAT_MFWIDTH]);
    return spot(x, feature->STAT[STAT_YPOS] + Random(feature->STAT[STAT_MFHEIGHT]));
}

POINT random_tile() {
    const int x = Random(XMAX) + 1;
    return spot(x, Random(YMAX) + 1);
}

bool is_doorway(const GAMEBOARD* GB, int X, int Y) {
    return ONTHEMAP(X, Y) && GB->MAP(X, Y).TERR == TERRAIN_THRESHOLD;
}

// ---- Ways out ----

size_t tile_index(int X, int Y) {
    return size_t(Y - 1) * XMAX + size_t(X - 1);
}

// The tiles from which a kind of mover gets over the terrain into an area.
struct WayMap {
    uint64_t board = 0, terrain = 0; // the board's identity and its terrain's fingerprint
    uint32_t mover = 0;
    BoardArea area{};
    bool any = false; // some tile of the board leads in
    std::array<bool, XMAX * YMAX> from{};
};

// Deployment asks for a few movers and areas at a time; a change of board or terrain
// makes the kept maps useless.
std::deque<WayMap> g_ways;

uint64_t terrain_fingerprint(const GAMEBOARD* GB) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 1; y <= YMAX; ++y)
        for (int x = 1; x <= XMAX; ++x)
            h = (h ^ static_cast<uint16_t>(GB->MAP(x, y).TERR)) * 1099511628211ull;
    return h;
}

int ground_mode(const GEAR* g) {
    const int32_t m = NATTVALUE(g, NAG_ACTION, NAS_MOVEMODE);
    return m >= MM_WALK && m <= MM_SKIM ? m : 0;
}

// What the terrain rules look at in a mover: its mode, whether it floats on water,
// whether it is a master gear, and whether water stops it when walking.
uint32_t mover_key(const GAMEBOARD* GB, GEAR* g) {
    const int m = ground_mode(g);
    const bool floats = m == MM_SKIM && BASEMOVERATE(g, MM_SKIM) > 0;
    const bool small = g->G == GG_CHARACTER || g->SCALE < GB->SCALE;
    return uint32_t(m) | uint32_t(floats) << 4 | uint32_t(ISMASTERGEAR(g)) << 5 |
           uint32_t(small) << 6;
}

const WayMap& ways_into(GAMEBOARD* GB, GEAR* G, const BoardArea& area, uint64_t fp) {
    const uint32_t key = mover_key(GB, G);
    if (!g_ways.empty() && (g_ways.front().board != GB->IDENTITY || g_ways.front().terrain != fp))
        g_ways.clear();
    for (const WayMap& w : g_ways)
        if (w.mover == key && w.area.X1 == area.X1 && w.area.Y1 == area.Y1 &&
            w.area.X2 == area.X2 && w.area.Y2 == area.Y2)
            return w;
    WayMap& w = g_ways.emplace_back();
    w.board = GB->IDENTITY;
    w.terrain = fp;
    w.mover = key;
    w.area = area;

    // Which kinds the mover may step onto from which, by the rules' own obstacle test
    // with the mover standing on a tile of each kind the board holds.
    std::array<uint8_t, XMAX * YMAX> kinds{};
    std::array<POINT, NUMTERR + 1> sample{};
    std::array<bool, NUMTERR + 1> present{};
    for (int y = 1; y <= YMAX; ++y)
        for (int x = 1; x <= XMAX; ++x) {
            const auto k = static_cast<uint8_t>(std::clamp<int>(GB->MAP(x, y).TERR, 1, NUMTERR));
            kinds[tile_index(x, y)] = k;
            if (!present[k]) {
                present[k] = true;
                sample[k] = spot(x, y);
            }
        }
    const POINT was = own_spot(G);
    std::array<std::array<bool, NUMTERR + 1>, NUMTERR + 1> step{};
    for (int a = 1; a <= NUMTERR; ++a) {
        if (!present[size_t(a)]) continue;
        SETNATT(G, NAG_LOCATION, NAS_X, sample[size_t(a)].X);
        SETNATT(G, NAG_LOCATION, NAS_Y, sample[size_t(a)].Y);
        for (int b = 1; b <= NUMTERR; ++b)
            if (present[size_t(b)]) step[size_t(a)][size_t(b)] = !ISOBSTACLE(GB, G, b);
    }
    SETNATT(G, NAG_LOCATION, NAS_X, was.X);
    SETNATT(G, NAG_LOCATION, NAS_Y, was.Y);

    // Backwards from the area's tiles the mover can stand on.
    std::vector<size_t> open;
    open.reserve(XMAX * YMAX);
    for (int y = std::max(area.Y1, 1); y <= std::min(area.Y2, int(YMAX)); ++y)
        for (int x = std::max(area.X1, 1); x <= std::min(area.X2, int(XMAX)); ++x) {
            const size_t i = tile_index(x, y);
            if (step[kinds[i]][kinds[i]]) {
                w.from[i] = true;
                open.push_back(i);
            }
        }
    for (size_t n = 0; n < open.size(); ++n) {
        const size_t b = open[n];
        const int bx = int(b % XMAX) + 1, by = int(b / XMAX) + 1;
        for (int d = 0; d < 8; ++d) {
            const int ax = bx - ANGDIR[d].X, ay = by - ANGDIR[d].Y;
            if (ax < 1 || ay < 1 || ax > XMAX || ay > YMAX) continue;
            const size_t a = tile_index(ax, ay);
            if (w.from[a] || !step[kinds[a]][kinds[a]] || !step[kinds[a]][kinds[b]]) continue;
            w.from[a] = true;
            open.push_back(a);
        }
    }
    w.any = !open.empty();
    return w;
}

// The area a deployment wants its mover to get to, with the board's terrain fingerprint
// taken once for all its attempts.
struct WayWanted {
    BoardArea area;
    uint64_t terrain;
};

// A spot from which a ground mover cannot reach the area is no good, unless no tile of
// the board can.
bool leads_into(GAMEBOARD* GB, GEAR* G, const POINT& P, const WayWanted& want) {
    if (!ground_mode(G)) return true;
    const WayMap& w = ways_into(GB, G, want.area, want.terrain);
    return !w.any || w.from[tile_index(P.X, P.Y)];
}

bool good_spot(GAMEBOARD* GB, GEAR* G, const POINT& P, const WayWanted* way = nullptr) {
    if (ISBLOCKED(G, GB, P.X, P.Y)) {
        const TERRDESC& t = terrain(GB->MAP(P.X, P.Y).TERR);
        for (int m = 1; m <= NUMMOVEMODE; ++m) {
            if (t.MMPASS[m - 1] == 0 || BASEMOVERATE(G, m) <= 0) continue;
            SETNATT(G, NAG_ACTION, NAS_MOVEMODE, m);
            if (!ISBLOCKED(G, GB, P.X, P.Y)) break;
        }
        return !ISBLOCKED(G, GB, P.X, P.Y) && (!way || leads_into(GB, G, P, *way));
    }
    if (way && !leads_into(GB, G, P, *way)) return false;
    if (G->G == GG_PROP) {
        if (is_doorway(GB, P.X, P.Y)) return false;
        for (int d = 0; d < 8; d += 2)
            if (is_doorway(GB, P.X + ANGDIR[d].X, P.Y + ANGDIR[d].Y)) return false;
        return true;
    }
    if (G->G == GG_METATERRAIN && G->S == GS_METADOOR) return true;
    return !is_doorway(GB, P.X, P.Y);
}

} // namespace

BoardArea team_corner(int team) {
    const bool low_x = (team % 4) % 2 == 1, low_y = (team % 4) / 2 == 1;
    return BoardArea{low_x ? 1 : 26, low_y ? 1 : 26, low_x ? 25 : XMAX, low_y ? 25 : YMAX};
}

bool way_into_area(GAMEBOARD* GB, GEAR* MEK, int X, int Y, const BoardArea& area) {
    if (!GB || !is_live(MEK) || !ONTHEMAP(X, Y)) return false;
    if (!ground_mode(MEK)) return true;
    return ways_into(GB, MEK, area, terrain_fingerprint(GB)).from[tile_index(X, Y)];
}

POINT FINDSPOTNEARGATE(GAMEBOARD* GB, GEAR* MEK, int SCENE_ID) {
    if (!GB) return spot(0, 0);
    auto is_gate = [SCENE_ID](const GEAR* g) {
        return is_live(g) && g->G == GG_METATERRAIN && g->STAT[STAT_DESTINATION] == SCENE_ID;
    };
    GEAR* gate = nullptr;
    for (GEAR* g = GB->MEKS; g && !gate; g = g->NEXT)
        if (is_gate(g)) gate = g;
    if (!gate && is_live(GB->SCENE))
        for (GEAR* g = GB->SCENE->INVCOM; g && !gate; g = g->NEXT)
            if (is_gate(g)) gate = g;
    if (!gate) return spot(0, 0);
    const POINT at = own_spot(gate);
    if (gate->STAT[STAT_PASS] > -100) return at;
    const int d = Random(8);
    for (int i = 0; i < 8; ++i) {
        const Step s = ANGDIR[(d + i) % 8];
        const POINT next = spot(at.X + s.X, at.Y + s.Y);
        if (!ISBLOCKED(MEK, GB, next.X, next.Y)) return ONTHEMAP(next.X, next.Y) ? next : at;
    }
    return at;
}

POINT FINDSPOTNEARSPOT(GAMEBOARD* GB, GEAR* MEK, int X, int Y) {
    POINT candidate = spot(X, Y);
    for (int i = 0; i <= 200; ++i) {
        const int k = i <= 50 ? 3 : (i <= 100 ? 4 : 7);
        const int cx = X + jitter(k);
        candidate = spot(cx, Y + jitter(k));
        if (!ISBLOCKED(MEK, GB, candidate.X, candidate.Y)) break;
    }
    return candidate;
}

POINT FINDDEPLOYMENTSPOT(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return spot(-1, -1);
    int t = NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM);
    if (t == NAV_LANCEMATETEAM) t = NAV_DEFPLAYERTEAM;
    t = std::abs(t);
    GEAR* team = LOCATETEAM(GB, t);
    GEAR* own_home = home_feature(GB, MEK);
    GEAR* team_home = home_feature(GB, team);
    GEAR* scene = is_live(GB->SCENE) ? GB->SCENE : nullptr;
    // A side with no home of its own deploys where its ground movers can get to the
    // corner of the side facing it (on random maps a spot in a pocket of forest, water
    // or walls kept them there for the whole battle). Only the last quarter of the
    // attempts does without, so that a corner with no way at all still gets its gears.
    const bool has_home = own_home || team_home ||
                          (team && ONTHEMAP(NATTVALUE(team, NAG_PARALOCATION, 0),
                                            NATTVALUE(team, NAG_PARALOCATION, 1)));
    const bool led_in = t == 1 && (SCRIPT_GATE_TO_SEEK != 0 || SCRIPT_TERRAIN_TO_SEEK != 0 ||
                                   (scene && NATTVALUE(scene, NAG_PARALOCATION, 0) != 0));
    const bool wants_way = t >= 1 && !has_home && !led_in && ISMASTERGEAR(MEK) && !MEK->PARENT;
    const WayWanted facing{team_corner(t % 2 == 1 ? t + 1 : t - 1),
                           wants_way ? terrain_fingerprint(GB) : 0};
    POINT P{};
    for (int n = 1000; n >= 1; --n) {
        // When the first tries found no room with a way out (near the side's first gear,
        // say), the next ones try the whole of the side's corner before going without.
        const bool crowded = wants_way && n <= 500 && n > 250;
        if (t == 1 && ONTHEMAP(PC_TEAM_X, PC_TEAM_Y) && !crowded) {
            P = FINDSPOTNEARSPOT(GB, MEK, PC_TEAM_X, PC_TEAM_Y);
        } else if (t == 1 && SCRIPT_GATE_TO_SEEK != 0) {
            P = FINDSPOTNEARGATE(GB, MEK, SCRIPT_GATE_TO_SEEK);
            SCRIPT_GATE_TO_SEEK = 0;
        } else if (t == 1 && SCRIPT_TERRAIN_TO_SEEK != 0) {
            P = FINDTHISTERRAIN(GB, SCRIPT_TERRAIN_TO_SEEK);
            SCRIPT_TERRAIN_TO_SEEK = 0;
            if (P.X == 0 && P.Y == 0) P = random_tile();
        } else if (t == 1 && scene && NATTVALUE(scene, NAG_PARALOCATION, 0) != 0) {
            P = spot(NATTVALUE(scene, NAG_PARALOCATION, 0), NATTVALUE(scene, NAG_PARALOCATION, 1));
            SETNATT(scene, NAG_PARALOCATION, 0, 0);
            SETNATT(scene, NAG_PARALOCATION, 1, 0);
        } else if (own_home && n > 250) {
            P = random_tile_of(own_home);
        } else if (team_home && n > 250) {
            P = random_tile_of(team_home);
        } else if (team && n > 250 &&
                   ONTHEMAP(NATTVALUE(team, NAG_PARALOCATION, 0),
                            NATTVALUE(team, NAG_PARALOCATION, 1))) {
            const int x = NATTVALUE(team, NAG_PARALOCATION, 0) + jitter(5);
            const int y = NATTVALUE(team, NAG_PARALOCATION, 1) + jitter(5);
            P = spot(std::clamp(x, 1, XMAX), std::clamp(y, 1, YMAX));
        } else if ((t == 0 || team) && !crowded) {
            P = random_tile();
        } else {
            const int x = (t % 4) % 2 == 1 ? Random(25) + 1 : XMAX - Random(25);
            P = spot(x, (t % 4) / 2 == 1 ? Random(25) + 1 : YMAX - Random(25));
        }
        if (ONTHEMAP(P.X, P.Y) && good_spot(GB, MEK, P, wants_way && n > 250 ? &facing : nullptr))
            break;
    }
    // Every attempt failed (a crowded corner keeps offering tiles off the map): the
    // first good tile in scan order from a random tile, so the gear still lands.
    if (!ONTHEMAP(P.X, P.Y) || !good_spot(GB, MEK, P)) {
        const int start = Random(XMAX * YMAX);
        for (int i = 0; i < XMAX * YMAX; ++i) {
            const int n = (start + i) % (XMAX * YMAX);
            const POINT Q = spot(n % XMAX + 1, n / XMAX + 1);
            if (good_spot(GB, MEK, Q)) {
                P = Q;
                break;
            }
        }
    }
    if (t == 1 && PC_TEAM_X == 0 && ONTHEMAP(P.X, P.Y)) {
        PC_TEAM_X = P.X;
        PC_TEAM_Y = P.Y;
    }
    return P;
}

void DEPLOYMEK(GAMEBOARD* GB, GEAR* MEK, bool ON_THE_MAP) {
    if (!GB || !is_live(MEK)) return;
    if (!ON_THE_MAP) {
        SETNATT(MEK, NAG_LOCATION, NAS_X, 0);
        SETNATT(MEK, NAG_LOCATION, NAS_Y, 0);
    } else {
        GEARUP(MEK);
        const POINT at = own_spot(MEK);
        GEAR* home = home_feature(GB, MEK);
        const bool inside_home = home && at.X >= home->STAT[STAT_XPOS] &&
                                 at.X <= home->STAT[STAT_XPOS] + home->STAT[STAT_MFWIDTH] &&
                                 at.Y >= home->STAT[STAT_YPOS] &&
                                 at.Y <= home->STAT[STAT_YPOS] + home->STAT[STAT_MFHEIGHT];
        if (!(ONTHEMAP(at.X, at.Y) && inside_home)) {
            if (!ONTHEMAP(at.X, at.Y) || !GEARSATTVALUE(MEK, "HOME").empty()) {
                const POINT P = FINDDEPLOYMENTSPOT(GB, MEK);
                SETNATT(MEK, NAG_LOCATION, NAS_X, P.X);
                SETNATT(MEK, NAG_LOCATION, NAS_Y, P.Y);
            }
            SETNATT(MEK, NAG_LOCATION, NAS_D, Random(8));
        }
    }
    SETNATT(MEK, NAG_EPISODEDATA, NAS_UID,
            int64_t{MAXIDTAG(GB->MEKS, NAG_EPISODEDATA, NAS_UID)} + 1);
    // A gear already on the board keeps its place: relinking it would cut the list.
    if (!ISFOUNDALONGTRACK(GB->MEKS, MEK)) {
        MEK->NEXT = nullptr;
        APPENDGEAR(GB->MEKS, MEK);
    }
    if (GEAR* team = LOCATETEAM(GB, NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM)))
        SETNATT(MEK, NAG_EPISODEDATA, NAS_ORDERS, team->STAT[STAT_TEAMORDERS]);
}

void DEPLOYMEK(GAMEBOARD* GB, GEAR* MECHA, GEAR* PILOT, int TEAM) {
    if (!GB || !is_live(MECHA) || !is_live(PILOT)) return;
    SETNATT(MECHA, NAG_LOCATION, NAS_TEAM, TEAM);
    SETNATT(PILOT, NAG_LOCATION, NAS_TEAM, TEAM);
    if (!BOARDMECHA(MECHA, PILOT)) DEPLOYMEK(GB, PILOT, false);
    DEPLOYMEK(GB, MECHA, true);
}

GEAR* LOCATEMEKBYUID(GAMEBOARD* GB, int32_t UID) {
    if (!GB || UID == 0) return nullptr;
    return SEEKGEARBYIDTAG(GB->MEKS, NAG_EPISODEDATA, NAS_UID, UID);
}

} // namespace zk
