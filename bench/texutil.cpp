// The per-line and per-message text routines: a design-file line taken apart word by
// word, a message template filled, the width of a UTF-8 line, and seeded draws.
#include "core/texutil.h"
#include "core/mbcs.h"
#include "core/random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zk;

void BM_ExtractLine(benchmark::State& state) {
    const std::string line = "  Mecha 5  Name <Heavy Laser Cannon> Stat 1 12 Stat 2 -3 Mass 40";
    for (auto _ : state) {
        std::string s = line;
        int32_t sum = 0;
        while (!s.empty()) {
            benchmark::DoNotOptimize(EXTRACTWORD(s));
            sum += EXTRACTVALUE(s);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ExtractLine);

void BM_ReplaceHash(benchmark::State& state) {
    const std::string msg = "#1 fires the #2 at #3 and hits for #4 damage.";
    for (auto _ : state)
        benchmark::DoNotOptimize(REPLACEHASH(msg, "Ann", "Heavy Laser", "the Raider", "12"));
}
BENCHMARK(BM_ReplaceHash);

void BM_WidthUtf8(benchmark::State& state) {
    SENC = UTF8;
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += i % 2 ? "a" : "\xE6\xBC\xA2";
    for (auto _ : state)
        benchmark::DoNotOptimize(WIDTHMBCHARSTR(line));
    SENC = ENC_UNKNOWN;
}
BENCHMARK(BM_WidthUtf8);

void BM_Rndx(benchmark::State& state) {
    SET_RNDX(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(RNDX(100));
}
BENCHMARK(BM_Rndx);

} // namespace
