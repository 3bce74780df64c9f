// Battles under the tactical AI with no front end, on every map style a player can
// choose. Ten against ten: game seconds played per wall second of the combat loop, the
// median over the seeds of each style (and the slowest and fastest battle beside it,
// and the median per second of processor time). And the battles that never end: of 50
// battles a style with 1 to 4 mecha a side (the seed picks the number) and of 50 with
// ten a side, the share that the cap of ten game hours stops.
#include "tests/support/battle_runner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace zk::testing;

constexpr int SEEDS = 11;
constexpr int32_t CAP = 10 * 3600;
constexpr int CAPPED_SEEDS = 50;

void ten_against_ten(benchmark::State& state, HeadlessGame* game, int32_t style) {
    std::vector<double> rates, cpu_rates;
    int capped = 0;
    double game_seconds = 0;
    for (auto _ : state) {
        rates.clear();
        cpu_rates.clear();
        capped = 0;
        game_seconds = 0;
        for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
            BattleSetup setup;
            setup.map_style = style;
            setup.seed = seed;
            setup.mecha_per_side = 10;
            setup.cap = CAP;
            const BattleResult r = game->play(setup);
            rates.push_back(r.clock / std::max(r.loop_seconds, 1e-9));
            cpu_rates.push_back(r.clock / std::max(r.loop_cpu_seconds, 1e-9));
            game_seconds += r.clock;
            capped += r.capped;
        }
    }
    std::sort(rates.begin(), rates.end());
    std::sort(cpu_rates.begin(), cpu_rates.end());
    state.counters["median_game_s_per_s"] = rates[rates.size() / 2];
    // The same per second of processor time: what the figure is on a machine to itself.
    state.counters["median_game_s_per_cpu_s"] = cpu_rates[cpu_rates.size() / 2];
    state.counters["slowest"] = rates.front();
    state.counters["fastest"] = rates.back();
    state.counters["mean_clock"] = game_seconds / SEEDS;
    state.counters["capped"] = capped;
}

// PER_SIDE 0: 1 to 4 a side, by the seed.
void capped_share(benchmark::State& state, HeadlessGame* game, int32_t style, int per_side) {
    int capped = 0, battles = 0;
    for (auto _ : state) {
        capped = battles = 0;
        for (uint32_t seed = 1; seed <= CAPPED_SEEDS; ++seed) {
            BattleSetup setup;
            setup.map_style = style;
            setup.seed = seed;
            setup.mecha_per_side = per_side > 0 ? per_side : 1 + int(seed - 1) % 4;
            setup.cap = CAP;
            capped += game->play(setup).capped;
            ++battles;
        }
    }
    state.counters["battles"] = battles;
    state.counters["capped"] = capped;
    state.counters["capped_share"] = double(capped) / std::max(battles, 1);
}

} // namespace

// The game is started once, before the benchmarks are named by its map styles.
int main(int argc, char** argv) {
    HeadlessGame game(std::string(ZK_SOURCE_DIR) + "/data");
    for (int32_t style : game.map_styles()) {
        const std::string s = "/style:" + std::to_string(style);
        benchmark::RegisterBenchmark(("BM_TenAgainstTen" + s).c_str(), ten_against_ten, &game,
                                     style)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("BM_CappedBattles" + s + "/side:1to4").c_str(), capped_share,
                                     &game, style, 0)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("BM_CappedBattles" + s + "/side:10").c_str(), capped_share,
                                     &game, style, 10)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
