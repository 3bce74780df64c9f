// Sight, line of sight and deployment on a 50 x 50 city map with 40 masters; the full
// sight update runs beside libtcod's field of view for the same viewpoints.
#include "tests/rules/rules_fixtures.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/vision.h"

#include <benchmark/benchmark.h>

#include <vector>

#ifdef ZK_HAVE_LIBTCOD
#include <libtcod/fov.h>
#endif

namespace {

using namespace zk;
using namespace zk::testing;

// Blocks of buildings (walls around floors) with streets between them.
void city(GAMEBOARD* gb) {
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            const int bx = (x - 1) % 10, by = (y - 1) % 10;
            int16_t t = 6; // pavement
            if (bx >= 2 && bx <= 7 && by >= 2 && by <= 7)
                t = (bx == 2 || bx == 7 || by == 2 || by == 7) ? 32 : 16;
            if (t == 32 && bx == 4 && by == 7) t = TERRAIN_THRESHOLD; // a door
            if ((x * 7 + y * 3) % 41 == 0 && t == 6) t = 2;           // trees
            gb->MAP(x, y).TERR = t;
        }
}

GEAR* new_mecha(int team) {
    Tree t;
    Mecha m = build_mecha(t);
    t.list = nullptr;
    RESCALE(m.mek, DEFAULTSCALE);
    m.pilot->SCALE = 0;
    SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, team);
    return m.mek;
}

struct CityBoard {
    GAMEBOARD* gb = NEWMAP();
    std::vector<GEAR*> masters;
    CityBoard() {
        city(gb);
        for (int i = 0; i < 40; ++i) {
            GEAR* m = new_mecha(i % 2 ? 2 : 1);
            DEPLOYMEK(gb, m, true);
            masters.push_back(m);
        }
    }
    ~CityBoard() { DISPOSEMAP(gb); }
};

void BM_VisionUpdate(benchmark::State& state) {
    CityBoard city_board;
    GAMEBOARD* gb = city_board.gb;
    for (auto _ : state) {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                gb->MAP(x, y).VISIBLE = false;
        UNIVERSALVISIONCHECK(gb);
        // As the combat loop does now and then: nothing removed is left to lengthen the
        // next pass's attribute lists, so the figure does not grow with the iterations.
        PURGE_ATT(gb->MEKS);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VisionUpdate)->Unit(benchmark::kMicrosecond);

#ifdef ZK_HAVE_LIBTCOD
void BM_TcodFovSameViewpoints(benchmark::State& state) {
    CityBoard city_board;
    GAMEBOARD* gb = city_board.gb;
    TCOD_Map* map = TCOD_map_new(XMAX, YMAX);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            const TERRDESC& t = terrain(gb->MAP(x, y).TERR);
            TCOD_map_set_properties(map, x - 1, y - 1, t.ALTITUDE<6, t.PASS> - 100);
        }
    for (auto _ : state) {
        for (GEAR* m : city_board.masters) {
            const POINT p = GEARCURRENTLOCATION(m);
            TCOD_map_compute_fov(map, p.X - 1, p.Y - 1, 0, true, FOV_BASIC);
        }
        benchmark::DoNotOptimize(TCOD_map_is_in_fov(map, 0, 0));
    }
    TCOD_map_delete(map);
}
BENCHMARK(BM_TcodFovSameViewpoints)->Unit(benchmark::kMicrosecond);
#endif

void BM_CheckLosFarCorners(benchmark::State& state) {
    GAMEBOARD* gb = NEWMAP();
    GEAR* a = new_mecha(1);
    GEAR* b = new_mecha(2);
    APPENDGEAR(gb->MEKS, a);
    APPENDGEAR(gb->MEKS, b);
    SETNATT(a, NAG_LOCATION, NAS_X, 1);
    SETNATT(a, NAG_LOCATION, NAS_Y, 1);
    SETNATT(b, NAG_LOCATION, NAS_X, 50);
    SETNATT(b, NAG_LOCATION, NAS_Y, 50);
    gb->MAP(25, 25).TERR = 3; // heavy forest on the way: the spotting roll is made
    UPDATESHADOWMAP(gb);
    for (auto _ : state)
        benchmark::DoNotOptimize(CHECKLOS(gb, a, b));
    DISPOSEMAP(gb);
}
BENCHMARK(BM_CheckLosFarCorners);

void BM_DeployOnCrowdedMap(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GAMEBOARD* gb = NEWMAP();
        city(gb);
        std::vector<GEAR*> gears;
        for (int i = 0; i < 40; ++i)
            gears.push_back(new_mecha(1 + i % 4));
        state.ResumeTiming();
        for (GEAR* g : gears)
            DEPLOYMEK(gb, g, true);
        state.PauseTiming();
        DISPOSEMAP(gb);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_DeployOnCrowdedMap)->Unit(benchmark::kMicrosecond);

} // namespace
