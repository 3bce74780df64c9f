// Ten against ten under the tactical AI with no front end, on every map style a player
// can choose: game seconds played per wall second of the combat loop, the median over
// the seeds of each style (and the slowest and fastest battle beside it, and the median
// per second of processor time).
#include "tests/support/battle_runner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace zk::testing;

constexpr int SEEDS = 11;
constexpr int32_t CAP = 10 * 3600;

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

} // namespace

// The game is started once, before the benchmarks are named by its map styles.
int main(int argc, char** argv) {
    HeadlessGame game(std::string(ZK_SOURCE_DIR) + "/data");
    for (int32_t style : game.map_styles())
        benchmark::RegisterBenchmark(("BM_TenAgainstTen/style:" + std::to_string(style)).c_str(),
                                     ten_against_ten, &game, style)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
