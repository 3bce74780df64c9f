/*
 * Checks who sees whom on a small board, from a single spotting roll to the pass over all masters,
 * and how gears on a tile are counted and picked. The tests place masters, change terrain or
 * skills, run a check and then read its answer, the masters' sight records or the VISIBLE marks of
 * the tiles. Spotting draws from the shared general source, so a test that compares two runs seeds
 * it before each one and must make the same draws in the same order.
 */
#include "tests/world/world_fixtures.h"

#include "core/random.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/los.h"
#include "world/spots.h"
#include "world/vision.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct SightTest : ::testing::Test, BoardFixture {
    // The next draw of the general source after seeding and running f.
    template <typename F> static int draw_after(F f) {
        // Each draw made by f moves the source on, so the number returned afterwards shows whether
        // f drew as much as another call did, without looking inside it.
        seed_general_source(4242);
        f();
        return Random(1000000);
    }
};

TEST_F(SightTest, SpottingRollsOnlyWhenSomethingIsInTheWay) {
    Mecha a = mecha(10, 10, 1);
    Mecha b = mecha(15, 10, 2);
    const int untouched = draw_after([] {});
    bool seen = false;
    EXPECT_EQ(draw_after([&] { seen = CHECKLOS(gb, a.mek, b.mek); }), untouched);
    EXPECT_TRUE(seen) << "open ground: spotted without a roll";
    gb->MAP(12, 10).TERR = 15; // a wall in between
    // The yardstick for a blocked check: exactly the draws of one awareness roll. CHECKLOS must
    // leave the source at the same point.
    const int rolled = draw_after([&] { ROLLSTEP(SKILLVALUE(a.mek, NAS_AWARENESS)); });
    EXPECT_EQ(draw_after([&] { seen = CHECKLOS(gb, a.mek, b.mek); }), rolled);
    EXPECT_FALSE(seen) << "blocked: the roll is made and fails";
    EXPECT_FALSE(CHECKLOS(gb, nullptr, b.mek));
}

TEST_F(SightTest, VisionCheckRevealsAndMaps) {
    Mecha a = mecha(10, 10, 1);
    Mecha b = mecha(14, 10, 2);
    Mecha hidden = mecha(30, 10, 2);
    // Three wall tiles at x = 20, y = 9 to 11, stand across the line from the watcher at x = 10 to
    // the hidden mecha at x = 30.
    gb->MAP(20, 9).TERR = 15;
    gb->MAP(20, 10).TERR = 15;
    gb->MAP(20, 11).TERR = 15;
    VISIONCHECK(gb, a.mek);
    EXPECT_TRUE(MEKCANSEETARGET(gb, a.mek, b.mek));
    EXPECT_TRUE(MEKCANSEETARGET(gb, b.mek, a.mek));
    EXPECT_TRUE(MEKVISIBLE(gb, b.mek));
    EXPECT_FALSE(MEKCANSEETARGET(gb, a.mek, hidden.mek)) << "behind the wall";
    EXPECT_TRUE(gb->MAP(10, 10).VISIBLE) << "team 1 maps what it sees";
    EXPECT_TRUE(gb->MAP(11, 10).VISIBLE);
    EXPECT_FALSE(gb->MAP(25, 10).VISIBLE);
    // Allies share sight records; an item is seen by its tile.
    Mecha friend_ = mecha(40, 40, -3);
    // This mecha arrived after VISIONCHECK ran and has made no check of its own, so the answer
    // rests on what team 1 recorded.
    EXPECT_TRUE(MEKCANSEETARGET(gb, friend_.mek, b.mek));
    GEAR* item = put(GG_SWAG, 0, 1, 11, 10);
    EXPECT_TRUE(MEKVISIBLE(gb, item));
    gb->MAP(11, 10).VISIBLE = false;
    EXPECT_FALSE(MEKVISIBLE(gb, item));
    // Meta-terrain needs a seen tile and no hiding of its own.
    GEAR* door = put(GG_METATERRAIN, GS_METADOOR, 1, 10, 10);
    EXPECT_TRUE(MEKVISIBLE(gb, door));
    door->STAT[STAT_METAVISIBILITY] = 1;
    EXPECT_FALSE(MEKVISIBLE(gb, door));
    EXPECT_EQ(SEEKTARGET(gb, a.mek), b.mek);
    // Only the pilot is wrecked, yet the mecha stops being a target. The other enemy still works
    // but is unseen, so nothing is left to choose.
    wreck(b.pilot);
    EXPECT_EQ(SEEKTARGET(gb, a.mek), nullptr) << "only operational enemies";
}

TEST_F(SightTest, PatternsCountAndChoose) {
    GEAR* wreckage = put(GG_PROP, 0, 20, 5, 5);
    wreck(wreckage);
    GEAR* crate = put(GG_PROP, 0, 20, 5, 5);
    put(GG_SWAG, 0, 1, 6, 5);
    EXPECT_EQ(NUMGEARSXY(gb, 5, 5), 2);
    EXPECT_EQ(FINDGEARXY(gb, 5, 5, 3), crate) << "fewer matches than asked: the last";
    // Index 0 gives the first gear on the tile and an index past the end the last, so the two
    // calls return different gears.
    EXPECT_EQ(FINDGEARXY(gb, 5, 5, 0), wreckage);
    EXPECT_EQ(FINDBLOCKERXYZ(gb, 5, 5, 0), crate) << "the working one wins at equal altitude";
    EXPECT_EQ(NUMVISIBLEGEARS(gb, 5, 5), 0) << "the tile has not been seen";
    EXPECT_EQ(FINDGEARXY(gb, 7, 7, 1), nullptr);
    SETSATT(crate, "USE <open it>");
    gb->MAP(5, 5).VISIBLE = true;
    EXPECT_EQ(NUMVISIBLEUSABLEGEARSXY(gb, 5, 5, "USE"), 0)
        << "props are masters: seen by sight records";
    EXPECT_EQ(NUMVISIBLEITEMSATSPOT(gb, 6, 5), 0);
    gb->MAP(6, 5).VISIBLE = true;
    EXPECT_EQ(NUMVISIBLEITEMSATSPOT(gb, 6, 5), 1);
    EXPECT_FALSE(ISBLOCKER(nullptr));
}

} // namespace
} // namespace zk

namespace zk {
namespace {

using namespace zk::testing;

// Every master's sight records and the mapped tiles, as one string.
std::string sight_state(GAMEBOARD* gb) {
    std::string s;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
        for (NATT* n = g->NA; n; n = n->NEXT)
            if (n->G == NAG_VISIBILITY)
                s += std::to_string(n->S) + "=" + std::to_string(n->V) + ",";
        // Closes each master's entry, even an empty one, so that records moved from one master to
        // another change the string.
        s += ";";
    }
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            s += gb->MAP(x, y).VISIBLE ? '1' : '0';
    return s;
}

// A wooded board with a few walls and twenty masters of four teams.
void populate(BoardFixture& f) {
    // The fixed seed makes two calls build identical boards, which the comparison of the two
    // passes relies on.
    seed_general_source(5);
    // A quarter of the tiles get terrain 3. Of the remaining three quarters a ninth, or one tile
    // in twelve overall, gets 15, and the rest get 1.
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            f.gb->MAP(x, y).TERR =
                static_cast<int16_t>(Random(4) == 0 ? 3 : (Random(9) == 0 ? 15 : 1));
    // i % 4 deals the teams 1 to 4 in turn, five masters each.
    for (int i = 0; i < 20; ++i) {
        Mecha m = f.mecha(Random(50) + 1, Random(50) + 1, 1 + i % 4);
        SETNATT(m.pilot, NAG_SKILL, NAS_AWARENESS, Random(8));
    }
}

TEST(SightPass, OnePassSeesWhatSeparateChecksSee) {
    BoardFixture a, b;
    populate(a);
    populate(b);
    seed_general_source(77);
    UNIVERSALVISIONCHECK(a.gb);
    seed_general_source(77);
    // Checking master by master needs the shadow map brought up to date first; the single pass on
    // the other board is called without this step.
    UPDATESHADOWMAP(b.gb);
    // Goes in list order, since the rolls are shared out in the order the masters are checked.
    for (GEAR* m = b.gb->MEKS; m; m = m->NEXT)
        VISIONCHECK(b.gb, m);
    EXPECT_EQ(sight_state(a.gb), sight_state(b.gb));
    EXPECT_NE(sight_state(a.gb).find("1=1"), std::string::npos) << "somebody was seen";
}

TEST(SightPass, RunningTargetsCannotHide) {
    BoardFixture f;
    f.gb->MAP(20, 20).TERR = 3; // heavy forest: cover
    Mecha watcher = f.mecha(10, 20, 1);
    SETNATT(watcher.pilot, NAG_SKILL, NAS_AWARENESS, 30);
    Mecha sneak = f.mecha(20, 20, 2);
    SETNATT(sneak.pilot, NAG_SKILL, NAS_STEALTH, 30);
    // Without cover the walker would have nothing to slip away in, and the comparison below would
    // mean nothing.
    ASSERT_TRUE(ISINCOVER(f.gb, sneak.mek));
    int walking = 0, running = 0;
    for (int i = 0; i < 100; ++i) {
        // Both gaits get the same seed, so in each round only the movement differs: round 7 uses
        // 1007 twice.
        seed_general_source(1000 + i);
        SETNATT(sneak.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
        walking += CHECKLOS(f.gb, watcher.mek, sneak.mek);
        seed_general_source(1000 + i);
        SETNATT(sneak.mek, NAG_ACTION, NAS_MOVEACTION, NAV_FULLSPEED);
        running += CHECKLOS(f.gb, watcher.mek, sneak.mek);
    }
    EXPECT_EQ(running, 100) << "a strong observer always spots a runner";
    EXPECT_LT(walking, running) << "a walker in the trees slips away sometimes";
}

} // namespace
} // namespace zk
