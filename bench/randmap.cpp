// Whole scene maps from the shipped recipes: open country, city streets, caverns and a
// bunker complex. Run from the tree root, or with ZK_SOURCE_DIR naming it.
#include "world/randmap.h"
#include "core/textlist.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace zk;

void BM_RandomMap(benchmark::State& state) {
    const char* root = std::getenv("ZK_SOURCE_DIR");
    STANDARD_PARAM_LIST =
        LOADSTRINGLIST(std::string(root ? root : ".") + "/data/GameData/randmaps.txt");
    if (!STANDARD_PARAM_LIST) state.SkipWithError("no recipe file");
    for (auto _ : state) {
        GEAR* scene = NEWGEAR(nullptr);
        scene->G = GG_SCENE;
        scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(state.range(0));
        GAMEBOARD* gb = RANDOMMAP(scene);
        benchmark::DoNotOptimize(gb->MAP(25, 25).TERR);
        DISPOSEMAP(gb);
    }
    DISPOSESATT(STANDARD_PARAM_LIST);
}
BENCHMARK(BM_RandomMap)->Arg(MG_NORMAL)->Arg(MG_CITY)->Arg(MG_CAVE)->Arg(10);

} // namespace
