// The AI's hot maps beside libtcod's Dijkstra on the same boards and costs: a random map
// of each map style a player can choose, with ten shipped mecha a side as the battle
// benchmark deploys them. One goal (a spot) and every visible enemy (the seek-and-destroy
// map of team 1, all ten enemies seen). The hot map is made as the AI gets it, from an
// empty cache: shadow map, blockers, costs and the spreading.
//
// libtcod is given each tile's cost through its cost callback (the hot map's entry cost
// of the tile stepped onto, one more for a diagonal, impassable where the hot map never
// enters, and no climb of more than one level but onto the root); its Dijkstra has a
// single root, so the enemy map is one run per enemy and the least value of the ten on
// each tile. Before timing, every tile's value is checked to be the same on both sides.
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "tests/support/battle_runner.h"
#include "world/ai_hotmaps.h"
#include "world/los.h"
#include "world/teams.h"

#include <benchmark/benchmark.h>

#ifdef ZK_HAVE_LIBTCOD
#include <libtcod/path.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace zk;
using namespace zk::testing;

constexpr int ROW = 1; // walking mecha

struct Goals {
    POINT spot{};
    std::vector<POINT> enemies; // team 2, all seen by team 1
};

Goals goals_of(GAMEBOARD* gb) {
    Goals g;
    for (GEAR* m = gb->MEKS; m; m = m->NEXT) {
        if (!ISMASTERGEAR(m) || !ONTHEMAP(m) || NATTVALUE(m, NAG_LOCATION, NAS_TEAM) != 2) continue;
        SETNATT(m, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
        g.enemies.push_back(GEARCURRENTLOCATION(m));
    }
    g.spot = g.enemies.empty() ? POINT{25, 25, 0} : g.enemies.front();
    return g;
}

#ifdef ZK_HAVE_LIBTCOD
// The hot map's entry cost of every tile, 0 where it is impassable, and its height,
// [x][y] from 0; the root of the run in progress.
struct TcodCosts {
    float cost[XMAX][YMAX];
    int height[XMAX][YMAX];
    int root_x = -1, root_y = -1;
};

TcodCosts tcod_costs(GAMEBOARD* gb) {
    TcodCosts c{};
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            const TERRDESC& t = terrain(gb->MAP(x, y).TERR);
            const int k = t.MMPASS[ROW - 1] == 0 ? -1 : HOT_TERR.cost[ROW][gb->MAP(x, y).TERR];
            c.cost[x - 1][y - 1] = TILEBLOCKSLOS(gb, x, y, 5) || k < 0 ? 0.f : float(k);
            c.height[x - 1][y - 1] = t.ALTITUDE;
        }
    return c;
}

// The run spreads from the root, so the gear steps from (xt, yt) onto (xf, yf).
float tcod_step(int xf, int yf, int xt, int yt, void* data) {
    const TcodCosts& d = *static_cast<TcodCosts*>(data);
    const float c = d.cost[xt][yt];
    const bool root = xf == d.root_x && yf == d.root_y;
    if (c == 0.f || (!root && d.height[xf][yf] > d.height[xt][yt] + 1)) return 0.f;
    return c + (xf != xt && yf != yt ? 1.f : 0.f);
}

// The least distance from any of the roots, HOT_MAP_UPPERLIMIT where none reaches.
void tcod_field(TCOD_dijkstra_t d, TcodCosts& costs, const std::vector<POINT>& roots,
                std::vector<int>& field) {
    std::fill(field.begin(), field.end(), int{HOT_MAP_UPPERLIMIT});
    for (const POINT& r : roots) {
        costs.root_x = r.X - 1;
        costs.root_y = r.Y - 1;
        TCOD_dijkstra_compute(d, r.X - 1, r.Y - 1);
        for (int x = 0; x < XMAX; ++x)
            for (int y = 0; y < YMAX; ++y) {
                const float v = TCOD_dijkstra_get_distance(d, x, y);
                if (v >= 0 && v < HOT_MAP_UPPERLIMIT)
                    field[x * YMAX + y] = std::min(field[x * YMAX + y], int(v));
            }
    }
}

bool same_values(int hm, const std::vector<int>& field) {
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if (hot_value(hm, x, y) != field[(x - 1) * YMAX + (y - 1)]) return false;
    return true;
}
#endif

enum class Side { HotMap, Tcod };
enum class Goal { Spot, Enemies };

void hot_map(benchmark::State& state, HeadlessGame* game, int32_t style, Side side, Goal goal) {
    BattleSetup setup;
    setup.map_style = style;
    setup.mecha_per_side = 10;
    setup.seed = 1;
    setup.prepare = [&](CAMPAIGN* camp) {
        GAMEBOARD* gb = camp->GB;
        gb->QUITTHEGAME = true; // the board is wanted, not the battle
        const Goals g = goals_of(gb);
        auto make = [&] {
            CLEARHOTMAPS();
            return goal == Goal::Spot
                       ? GETHOTMAP(gb, pack_hot_spot(g.spot.X, g.spot.Y), ROW, ORD_SEEKSPOT)
                       : GETHOTMAP(gb, NAV_DEFPLAYERTEAM, ROW, ORD_SEEKENEMY);
        };
        if (side == Side::HotMap) {
            for (auto _ : state)
                benchmark::DoNotOptimize(make());
            return;
        }
#ifdef ZK_HAVE_LIBTCOD
        TcodCosts costs = tcod_costs(gb);
        TCOD_dijkstra_t d = TCOD_dijkstra_new_using_function(XMAX, YMAX, tcod_step, &costs, 1.f);
        const std::vector<POINT> roots =
            goal == Goal::Spot ? std::vector<POINT>{g.spot} : g.enemies;
        std::vector<int> field(XMAX * YMAX);
        tcod_field(d, costs, roots, field);
        if (!same_values(make(), field)) {
            state.SkipWithError("libtcod's values differ from the hot map's");
        } else {
            for (auto _ : state) {
                tcod_field(d, costs, roots, field);
                benchmark::DoNotOptimize(field.data());
            }
        }
        TCOD_dijkstra_delete(d);
#endif
    };
    game->play(setup);
}

} // namespace

int main(int argc, char** argv) {
    HeadlessGame game(std::string(ZK_SOURCE_DIR) + "/data");
    for (int32_t style : game.map_styles())
        for (Goal goal : {Goal::Spot, Goal::Enemies}) {
            const std::string what = std::string(goal == Goal::Spot ? "OneGoal" : "EveryEnemy") +
                                     "/style:" + std::to_string(style);
            benchmark::RegisterBenchmark(("BM_HotMap_" + what).c_str(), hot_map, &game, style,
                                         Side::HotMap, goal)
                ->Unit(benchmark::kMicrosecond);
#ifdef ZK_HAVE_LIBTCOD
            benchmark::RegisterBenchmark(("BM_TcodDijkstra_" + what).c_str(), hot_map, &game, style,
                                         Side::Tcod, goal)
                ->Unit(benchmark::kMicrosecond);
#endif
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
