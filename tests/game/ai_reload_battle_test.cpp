// A battle between two AI sides, started as the programs start, in which every gun
// begins empty with its clip in the mecha's inventory: the AI reloads through the
// item operations installed at start-up before it fires.
#include "tests/support/battle_runner.h"

#include "rules/ruledefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zk {
namespace {

void each_gear(GEAR* chain, const std::function<void(GEAR*)>& visit) {
    for (GEAR* g = chain; g; g = g->NEXT) {
        visit(g);
        each_gear(g->SUBCOM, visit);
        each_gear(g->INVCOM, visit);
    }
}

TEST(AiReloadBattle, EmptyGunsAreReloadedFromTheInventory) {
    testing::HeadlessGame game;
    testing::BattleSetup setup;
    setup.mecha_per_side = 3;
    setup.cap = 2 * 3600;
    setup.seed = 21;
    int emptied = 0;
    setup.prepare = [&](CAMPAIGN* camp) {
        for (GEAR* m = camp->GB->MEKS; m; m = m->NEXT) {
            if (m->G != GG_MECHA) continue;
            std::vector<GEAR*> clips;
            each_gear(m->SUBCOM, [&](GEAR* g) {
                if (g->G == GG_AMMO && g->PARENT && g->PARENT->G == GG_WEAPON) clips.push_back(g);
            });
            for (GEAR* clip : clips) {
                DELINKGEAR(clip->PARENT->SUBCOM, clip);
                SETSATT(clip, "TEST_SPARE <1>");
                INSERTINVCOM(m, clip);
                ++emptied;
            }
        }
    };
    int reloaded = 0;
    setup.inspect = [&](CAMPAIGN* camp) {
        each_gear(camp->GB->MEKS, [&](GEAR* g) {
            if (g->G == GG_AMMO && !GEARSATTVALUE(g, "TEST_SPARE").empty() && g->PARENT &&
                g->PARENT->G == GG_WEAPON && ISSUBCOM(g))
                ++reloaded;
        });
    };
    game.play(setup);
    ASSERT_GT(emptied, 0) << "the shipped mecha carry guns with clips";
    EXPECT_GT(reloaded, 0);
}

} // namespace
} // namespace zk
