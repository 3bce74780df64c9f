// An effect string against a shipped mecha: an ordinary one and one of huge dice and
// hits (which must stay under a millisecond). Run in the working folder (data/).
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/startup.h"
#include "world/attack.h"
#include "world/board.h"
#include "world/deploy.h"
#include "world/startup.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zk;

// Starts the modules and then keeps the first mecha of the design file as a template to clone.
// design ends up null if the file yields no mecha, which effect_on_a_mecha checks before cloning.
struct World {
    GEAR* design = nullptr;
    World() {
        DEBUG_MEMORYLEAK = false;
        start_module({"i18nmsg", i18nmsg_init, i18nmsg_fini});
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        start_world_modules();
        design = LOADFILE("Kestrel.txt", DESIGN_DIRECTORY);
        while (design && design->G != GG_MECHA)
            design = design->NEXT;
    }
};

// The static is built on the first call, so both benchmarks, and repeated runs of either, share
// one start of the modules.
World& world() {
    static World w;
    return w;
}

void effect_on_a_mecha(benchmark::State& state, const char* effect) {
    World& w = world();
    if (!w.design) {
        state.SkipWithError("no shipped design (run in data/)");
        return;
    }
    // Seeded once per run, before the loop: each run draws the same sequence of dice, while the
    // iterations within it still differ from one another.
    seed_general_source(4242);
    for (auto _ : state) {
        // Each iteration gets a new board and a new clone, outside the timing, so damage from one
        // effect can't carry over and change the work of the next.
        state.PauseTiming();
        GAMEBOARD* gb = NEWMAP();
        GEAR* mek = CLONEGEAR(w.design);
        SETNATT(mek, NAG_LOCATION, NAS_X, 10);
        SETNATT(mek, NAG_LOCATION, NAS_Y, 10);
        SETNATT(mek, NAG_LOCATION, NAS_TEAM, 2);
        DEPLOYMEK(gb, mek, true);
        state.ResumeTiming();
        HANDLEEFFECTSTRING(gb, nullptr, mek, effect, "");
        state.PauseTiming();
        // The clone has no dispose call of its own because it was deployed on this board.
        DISPOSEMAP(gb);
        state.ResumeTiming();
    }
}

void BM_OrdinaryEffectString(benchmark::State& state) {
    effect_on_a_mecha(state, "0 10 2 10");
}
BENCHMARK(BM_OrdinaryEffectString)->Unit(benchmark::kMicrosecond);

void BM_HugeDiceAndHits(benchmark::State& state) {
    effect_on_a_mecha(state, "x 32767 32767 3");
}
BENCHMARK(BM_HugeDiceAndHits)->Unit(benchmark::kMicrosecond);

} // namespace
