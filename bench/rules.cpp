// The used-names registry with many thousand names (every design and saved gear adds
// its names), and the value and mass of a whole mecha tree.
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zk;

// The probes cycle through numbers 0 to 19999, so with 1000 names registered at most 1 probe in 20
// can hit, and with 10000 at most half. Names are stored as "Pilot" and probed as "pilot", so a
// hit also needs the registry to ignore case. Building the probe string is part of the measured
// time.
void BM_NameRegistryLookup(benchmark::State& state) {
    PURGE_CHECK_DUPLICATENAMES();
    for (int i = 0; i < state.range(0); ++i)
        SET_CHECK_DUPLICATENAMES("Pilot " + std::to_string(i));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CHECK_DUPLICATENAMES("pilot " + std::to_string(i++ % 20000)));
    PURGE_CHECK_DUPLICATENAMES();
}
BENCHMARK(BM_NameRegistryLookup)->Arg(1000)->Arg(10000);

void BM_RandomName(benchmark::State& state) {
    // The registry outlives a benchmark, so it is emptied before and after each one that uses it.
    PURGE_CHECK_DUPLICATENAMES();
    for (auto _ : state)
        benchmark::DoNotOptimize(RANDOMNAME());
    PURGE_CHECK_DUPLICATENAMES();
}
BENCHMARK(BM_RandomName);

GEAR* part(GEAR* parent, int G, int S, int V) {
    GEAR* g = NEWGEAR(parent);
    g->G = static_cast<int16_t>(G);
    g->S = static_cast<int16_t>(S);
    g->V = static_cast<int16_t>(V);
    // The gear hangs below its parent, with G, S and V set, before INITGEAR sees it.
    INSERTSUBCOM(parent, g);
    INITGEAR(g);
    return g;
}

// A mecha of ten modules, each with a few parts.
GEAR* sample_mecha() {
    GEAR* mecha = NEWGEAR(nullptr);
    mecha->G = GG_MECHA;
    mecha->V = 6;
    INITGEAR(mecha);
    for (int m = 1; m <= 10; ++m) {
        // One body and nine arms, each with three parts: with the root, 41 gears are made here.
        GEAR* module = part(mecha, GG_MODULE, m == 1 ? GS_BODY : GS_ARM, 6);
        part(module, GG_WEAPON, GS_BALLISTIC, 8);
        part(module, GG_SENSOR, GS_MAINSENSOR, 3);
        part(module, GG_HOLDER, GS_MOUNT, 1);
    }
    return mecha;
}

void BM_MechaValue(benchmark::State& state) {
    GEAR* mecha = sample_mecha();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEARVALUE(mecha));
    DISPOSEGEAR(mecha);
}
BENCHMARK(BM_MechaValue);

void BM_MechaMass(benchmark::State& state) {
    GEAR* mecha = sample_mecha();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEARMASS(mecha));
    DISPOSEGEAR(mecha);
}
BENCHMARK(BM_MechaMass);

} // namespace
