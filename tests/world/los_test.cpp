#include "world/los.h"

#include "core/config.h"
#include "core/random.h"
#include "rules/ruledefs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zk {
namespace {

using Steps = std::vector<std::pair<int, int>>;

Steps steps2d(int x1, int y1, int x2, int y2) {
    Steps out;
    for (int n = 1; n <= SOLVELINE_GET_MAXN(x1, y1, 0, x2, y2, 0); ++n) {
        POINT p = SOLVELINE(x1, y1, x2, y2, n);
        out.emplace_back(p.X, p.Y);
    }
    return out;
}

// Boards owned by a test; the option switch restored afterwards.
struct LosTest : ::testing::Test {
    GAMEBOARD* gb = NEWMAP();
    bool fixed_before = CHEAT_FIX_SOLVELINE;
    ~LosTest() override {
        DISPOSEMAP(gb);
        CHEAT_FIX_SOLVELINE = fixed_before;
    }
    GEAR* add_meta(int x, int y, int altitude, int obscurement, int pass) {
        GEAR* m = ADDGEAR(gb->MEKS, nullptr);
        m->G = GG_METATERRAIN;
        m->STAT[STAT_ALTITUDE] = static_cast<int16_t>(altitude);
        m->STAT[STAT_OBSCUREMENT] = static_cast<int16_t>(obscurement);
        m->STAT[STAT_PASS] = static_cast<int16_t>(pass);
        SETNATT(m, NAG_LOCATION, NAS_X, x);
        SETNATT(m, NAG_LOCATION, NAS_Y, y);
        return m;
    }
};

TEST_F(LosTest, DefaultLineSteps) {
    EXPECT_EQ(steps2d(1, 1, 4, 2), (Steps{{2, 1}, {3, 2}, {4, 2}}));
    EXPECT_EQ(steps2d(10, 10, 7, 10), (Steps{{9, 10}, {8, 10}, {7, 10}}));
    EXPECT_EQ(steps2d(10, 10, 10, 13), (Steps{{10, 11}, {10, 12}, {10, 13}}));
    // A tile to itself: no steps, and step 0 or any step answers the tile.
    EXPECT_EQ(SOLVELINE_GET_MAXN(5, 5, 0, 5, 5, 0), 0);
    EXPECT_EQ(SOLVELINE(5, 5, 5, 5, 3).X, 5);
    // Negative coordinates round down, not toward zero.
    EXPECT_EQ(SOLVELINE(1, 1, -3, 1, 3).X, -2);
    // A steep line in the default model does not reach its end altitude.
    EXPECT_EQ(SOLVELINE(1, 1, 0, 2, 1, 5, 1).Z, 1);
    EXPECT_EQ(SOLVELINE_GET_RANGEDN(1, 1, 9, 9, 7), 7);
}

TEST_F(LosTest, FixedLineReachesItsEnd) {
    CHEAT_FIX_SOLVELINE = true;
    EXPECT_EQ(SOLVELINE_GET_MAXN(1, 1, 0, 2, 1, 5), 5);
    POINT end = SOLVELINE(1, 1, 0, 2, 1, 5, 5);
    EXPECT_EQ(end.X, 2);
    EXPECT_EQ(end.Z, 5);
    // Halves go to the even neighbour: 1 * 1 / 2 = 0.5 -> 0, 1 * 3 / 2 = 1.5 -> 2.
    EXPECT_EQ(SOLVELINE(0, 0, 0, 1, 2, 0, 1).X, 0);
    EXPECT_EQ(SOLVELINE(0, 0, 0, 1, 2, 0, 3).X, 2);
    EXPECT_EQ(SOLVELINE_GET_RANGEDN(0, 0, 0, 0, 0, 0, 4), 1);
    EXPECT_EQ(SOLVELINE_GET_RANGEDN(0, 0, 0, 3, 4, 0, 5), 4); // ceil(4 * 5 / 5)
}

TEST_F(LosTest, ObscurementAndWalls) {
    gb->MAP(12, 10).TERR = 3; // heavy forest
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 0, 14, 10, 0, gb), 3);
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 5, 14, 10, 5, gb), 0) << "over the trees";
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 0, 10, 10, 0, gb), 0);
    gb->MAP(14, 10).TERR = 23; // a wall at the end of the line does not block
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 0, 14, 10, 0, gb), 3);
    gb->MAP(13, 10).TERR = 23;
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 0, 14, 10, 0, gb), -1);
    EXPECT_EQ(CALCOBSCUREMENT(0, 10, 0, 14, 10, 0, gb), -1) << "an end off the map";
    EXPECT_EQ(CALCOBSCUREMENT(10, 10, 0, 14, 51, 0, nullptr), -1);
}

TEST_F(LosTest, FixedModelIgnoresOwnTileWallsOnly) {
    CHEAT_FIX_SOLVELINE = true;
    add_meta(20, 20, 0, 0, -100); // a closed door on the target's tile, at its height
    gb->COMTIME = 1;
    EXPECT_EQ(CALCOBSCUREMENT(16, 20, 0, 20, 20, 0, gb), 0);
    add_meta(18, 20, 0, 0, -100); // one in between always blocks
    UPDATESHADOWMAP(gb);
    EXPECT_EQ(CALCOBSCUREMENT(16, 20, 0, 20, 20, 0, gb), -1);
}

TEST_F(LosTest, ShadowMapFromMetaTerrain) {
    add_meta(5, 5, 1, 0, -100); // closed door: -1 from -3 up to 1
    add_meta(6, 6, 2, 2, 0);    // smoke: adds 2 up to altitude 2
    GEAR* wreck = add_meta(7, 7, 5, 0, -100);
    wreck->V = 10;
    SETNATT(wreck, NAG_DAMAGE, NAS_STRUCDAMAGE, 32000); // destroyed: adds nothing
    UPDATESHADOWMAP(gb);
    EXPECT_EQ(SHADOW_MAP_UPDATE, gb->COMTIME);
    EXPECT_TRUE(TILEBLOCKSLOS(gb, 5, 5, -3));
    EXPECT_TRUE(TILEBLOCKSLOS(gb, 5, 5, 1));
    EXPECT_FALSE(TILEBLOCKSLOS(gb, 5, 5, 2));
    EXPECT_FALSE(TILEBLOCKSLOS(gb, 7, 7, 0));
    EXPECT_EQ(shadow_at(gb, 6, 6, 2), 2);
    EXPECT_EQ(shadow_at(gb, 6, 6, 3), 0);
    EXPECT_EQ(CALCOBSCUREMENT(4, 6, 0, 8, 6, 0, gb), 2);
    gb->MAP(9, 9).TERR = 15; // full walls block at every altitude, even above the map's top
    EXPECT_TRUE(TILEBLOCKSLOS(gb, 9, 9, 9));
}

TEST_F(LosTest, ShadowMapBelongsToItsBoard) {
    add_meta(5, 5, 5, 0, -100);
    UPDATESHADOWMAP(gb);
    ASSERT_TRUE(TILEBLOCKSLOS(gb, 5, 5, 0));
    // A new board with the same clock must not see the last board's door, even when it
    // takes the freed board's address.
    DISPOSEMAP(gb);
    gb = NEWMAP();
    EXPECT_FALSE(TILEBLOCKSLOS(gb, 5, 5, 0));
    EXPECT_EQ(CALCOBSCUREMENT(3, 5, 0, 7, 5, 0, gb), 0);
}

TEST(Arcs, OctantsAndRanges) {
    struct Case {
        int dx, dy;
        std::vector<int> arcs;
    };
    const Case cases[] = {{3, 3, {0, 1}},   {0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
                          {5, 1, {0}},      {-1, 5, {2}},
                          {-5, -5, {4, 5}}, {2, -7, {6}}};
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int a = 0; a < 8; ++a)
            if (CHECKARC(10, 10, 10 + c.dx, 10 + c.dy, a)) got.push_back(a);
        EXPECT_EQ(got, c.arcs) << c.dx << "," << c.dy;
        EXPECT_FALSE(CHECKARC(10, 10, 10 + c.dx, 10 + c.dy, 8));
    }
    EXPECT_EQ(RANGE(1, 1, 4, 5), 5);
    GEAR* g = NEWGEAR(nullptr);
    SETNATT(g, NAG_LOCATION, NAS_X, 1);
    SETNATT(g, NAG_LOCATION, NAS_Y, 1);
    EXPECT_EQ(RANGE_WITH_SCALE(2, g, 4, 5), 20);
    EXPECT_EQ(RANGE(g, 4, 5), 5);
    EXPECT_EQ(RANGE(static_cast<const GEAR*>(nullptr), 4, 5), -1);
    EXPECT_FALSE(CHECKARC(static_cast<const GEAR*>(nullptr), 1, 1, 0));
    DISPOSEGEAR(g);
}

} // namespace
} // namespace zk

namespace zk {
namespace {

// The obscurement rule written out step by step with SOLVELINE, as a reference for
// the traced one.
int reference_obscurement(GAMEBOARD* gb, int x1, int y1, int z1, int x2, int y2, int z2) {
    const int n = SOLVELINE_GET_MAXN(x1, y1, z1, x2, y2, z2);
    int O = 0;
    for (int t = 1; t <= n; ++t) {
        POINT p = SOLVELINE(x1, y1, z1, x2, y2, z2, t);
        const TERRDESC& k = terrain(gb->MAP(p.X, p.Y).TERR);
        if (p.Z == k.ALTITUDE) O += k.OBSCUREMENT + std::max<int>(0, shadow_at(gb, p.X, p.Y, p.Z));
        if (t < n && TILEBLOCKSLOS(gb, p.X, p.Y, p.Z)) return -1;
    }
    return O;
}

TEST_F(LosTest, TracedLinesMatchTheStepRule) {
    seed_general_source(99);
    const int16_t kinds[] = {1, 2, 3, 4, 8, 9, 10, 12, 15, 21, 22, 40};
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).TERR = kinds[Random(12)];
    for (int i = 0; i < 30; ++i)
        add_meta(Random(50) + 1, Random(50) + 1, Random(7) - 2, Random(3), Random(2) ? 0 : -100);
    UPDATESHADOWMAP(gb);
    for (int i = 0; i < 3000; ++i) {
        const int x1 = Random(50) + 1, y1 = Random(50) + 1, z1 = Random(10) - 3;
        const int x2 = Random(50) + 1, y2 = Random(50) + 1, z2 = Random(10) - 3;
        ASSERT_EQ(CALCOBSCUREMENT(x1, y1, z1, x2, y2, z2, gb),
                  reference_obscurement(gb, x1, y1, z1, x2, y2, z2))
            << x1 << "," << y1 << "," << z1 << " -> " << x2 << "," << y2 << "," << z2;
    }
}

} // namespace
} // namespace zk
