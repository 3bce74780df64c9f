// Attribute lookup and update on a gear with 50 attributes; clone and dispose of a
// 200-gear tree.
#include "core/gears.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zk;

// Gives the gear count numeric and count string attributes. The index is part of each key, so none
// overwrites another: i = 23 is stored under 4, 23 with the value 24.
GEAR* gear_with_attributes(int count) {
    GEAR* g = NEWGEAR(nullptr);
    for (int i = 0; i < count; ++i) {
        SETNATT(g->NA, 1 + i % 10, i, i + 1);
        SETSATT(g->SA, "LABEL" + std::to_string(i) + " <value " + std::to_string(i) + ">");
    }
    return g;
}

void BM_NAttValue(benchmark::State& state) {
    GEAR* g = gear_with_attributes(50);
    int i = 0;
    for (auto _ : state) {
        // Always finds an entry, because 50 is a multiple of 10 and both keys stay in step: i = 73
        // asks for 4, 23, as stored for 23.
        benchmark::DoNotOptimize(NATTVALUE(g->NA, 1 + i % 10, i % 50));
        ++i;
    }
    DISPOSEGEAR(g);
}
BENCHMARK(BM_NAttValue);

void BM_SetNAtt(benchmark::State& state) {
    GEAR* g = gear_with_attributes(50);
    int i = 0;
    for (auto _ : state) {
        // The keys repeat those already on the gear, so values are replaced and the list stays at
        // 50: i = 50 writes 51 over the 1 under 1, 0.
        SETNATT(g->NA, 1 + i % 10, i % 50, i + 1);
        ++i;
    }
    DISPOSEGEAR(g);
}
BENCHMARK(BM_SetNAtt);

void BM_SAttValue(benchmark::State& state) {
    GEAR* g = gear_with_attributes(50);
    int i = 0;
    // The first, middle and last labels added, and one that is absent, take turns, so the time is
    // an average over hits and a miss.
    const std::string labels[] = {"LABEL0", "LABEL25", "LABEL49", "MISSING"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(SATTVALUE(g->SA, labels[i++ % 4]));
    }
    DISPOSEGEAR(g);
}
BENCHMARK(BM_SAttValue);

void BM_SetSAtt(benchmark::State& state) {
    GEAR* g = gear_with_attributes(50);
    int i = 0;
    for (auto _ : state) {
        // The time includes building the string as well as storing it.
        SETSATT(g->SA, "LABEL" + std::to_string(i % 50) + " <changed>");
        ++i;
    }
    DISPOSEGEAR(g);
}
BENCHMARK(BM_SetSAtt);

// 1 + 9 * (1 + 21) = 199 gears, plus the root's inventory item: 200.
GEAR* tree_of_200() {
    GEAR* root = gear_with_attributes(5);
    for (int m = 0; m < 9; ++m) {
        GEAR* module = gear_with_attributes(5);
        INSERTSUBCOM(root, module);
        for (int p = 0; p < 21; ++p)
            INSERTSUBCOM(module, gear_with_attributes(3));
    }
    INSERTINVCOM(root, gear_with_attributes(3));
    return root;
}

// Each iteration copies and frees 620 attributes of each kind: 10 gears with 5 and 190 with 3.
void BM_CloneAndDispose200(benchmark::State& state) {
    GEAR* tree = tree_of_200();
    for (auto _ : state) {
        GEAR* copy = CLONEGEAR(tree);
        DISPOSEGEAR(copy);
    }
    DISPOSEGEAR(tree);
}
BENCHMARK(BM_CloneAndDispose200);

} // namespace
