// The blast stencil, the blast radius rule and the stand-alone explosion.
#include "tests/world/combat_fixtures.h"

#include "rules/damage.h"
#include "world/blast.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Blast : ::testing::Test, CombatBoard {
    int marked() const {
        int n = 0;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                n += stencil(x, y) ? 1 : 0;
        return n;
    }
};

constexpr int16_t STONE_WALL = 15;

TEST_F(Blast, RadiusOneOnOpenGround) {
    DRAWBLASTEFFECT(gb, 20, 20, 0, 1);
    // The diagonal neighbours are at range 1 as well (1.4 rounds to 1).
    EXPECT_EQ(marked(), 9);
    EXPECT_TRUE(stencil(19, 19));
    EXPECT_FALSE(stencil(22, 20));
    DRAWBLASTEFFECT(gb, 20, 20, 0, 3);
    EXPECT_TRUE(stencil(23, 20));
    EXPECT_FALSE(stencil(23, 23)) << "a corner of the square is out of range";
    EXPECT_FALSE(stencil(24, 20));
}

TEST_F(Blast, WallsCastShadows) {
    gb->MAP(21, 20).TERR = STONE_WALL;
    DRAWBLASTEFFECT(gb, 20, 20, 0, 4);
    EXPECT_TRUE(stencil(21, 20)) << "the wall itself is reached";
    EXPECT_FALSE(stencil(22, 20)) << "the tile behind it is shadowed";
    EXPECT_FALSE(stencil(23, 20));
    EXPECT_TRUE(stencil(19, 20)) << "the other side is open";
    // A blast inside a wall reaches only its own tile.
    DRAWBLASTEFFECT(gb, 21, 20, 0, 4);
    EXPECT_EQ(marked(), 1);
    // Off the map nothing at all; a blast at the edge stays on the map.
    DRAWBLASTEFFECT(gb, 0, 20, 0, 4);
    EXPECT_EQ(marked(), 0);
    DRAWBLASTEFFECT(gb, 1, 1, 0, 2);
    EXPECT_TRUE(stencil(1, 1));
    EXPECT_TRUE(stencil(3, 1));
    DRAWBLASTEFFECT(gb, 25, 25, 0, 1000);
    EXPECT_TRUE(stencil(25 + MAX_BLAST_RATING, 25));
    EXPECT_FALSE(stencil(25 + MAX_BLAST_RATING + 1, 25));
}

TEST_F(Blast, RadiusFollowsTheScales) {
    GEAR* list = nullptr;
    GEAR* w = add(list, nullptr, GG_WEAPON, GS_MISSILE, 5);
    struct Case {
        const char* what;
        int board_scale, weapon_scale;
        const char* attributes;
        int16_t radius;
    };
    const Case cases[] = {
        {"same scale", 2, 2, "BLAST 3", 3},
        {"larger weapon on a smaller board", 1, 2, "BLAST 4", 8},
        {"two steps down, halved to nothing", 2, 0, "BLAST 2", 1},
        {"the first non-zero blast counts", 2, 2, "blast 0 SWARM BLAST 5", 5},
        {"no blast at all", 2, 2, "SWARM", 1},
        {"a huge blast", 0, 2, "BLAST 16", 16},
        {"a blast word without a number", 2, 2, "BLAST", 1},
    };
    for (const Case& c : cases) {
        gb->SCALE = static_cast<int16_t>(c.board_scale);
        w->SCALE = static_cast<int16_t>(c.weapon_scale);
        EXPECT_EQ(BLASTRADIUS(gb, w, c.attributes), c.radius) << c.what;
    }
    EXPECT_EQ(BLASTRADIUS(gb, nullptr, "BLAST 3"), 0);
    DISPOSEGEAR(list);
}

TEST_F(Blast, ExplosionHitsEveryGearAndAnimatesEveryTile) {
    Mecha m = mecha(20, 20, 2);
    Mecha far = mecha(40, 40, 2);
    EXPLOSION(gb, 20, 21, 5, 2);
    // Every reached tile flashes, and the gear hit shows its impact.
    EXPECT_GT(marked(), 9);
    EXPECT_EQ(count_lines("ANIM_0_"), marked() + 1);
    // One report line for the gear in the blast, none for the one far away.
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
    (void)m;
    (void)far;
    // An empty area still animates every tile.
    CLEARATTACKHISTORY();
    EXPLOSION(gb, 5, 5, 5, 1);
    EXPECT_EQ(count_lines("ANIM_0_"), 9);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 0);
    EXPLOSION(nullptr, 5, 5, 5, 1);
}

} // namespace
} // namespace zk
