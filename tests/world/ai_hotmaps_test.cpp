#include "tests/world/combat_fixtures.h"

#include "core/random.h"
#include "rules/ruledefs.h"
#include "world/ai_hotmaps.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/randmap.h"
#include "world/teams.h"
#include "world/vision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

constexpr int WALK_ROW = 1; // a walking mecha
constexpr int FOOT_ROW = 0; // a character on foot

struct HotMapTest : ::testing::Test, CombatBoard {
    HotMapTest() { CLEARHOTMAPS(); }
    ~HotMapTest() override { CLEARHOTMAPS(); }
    int spot_map(int x, int y, int row = WALK_ROW) {
        return GETHOTMAP(gb, pack_hot_spot(x, y), row, ORD_SEEKSPOT);
    }
    void wall_column(int x, int y0, int y1, int terr = 13) {
        for (int y = y0; y <= y1; ++y)
            gb->MAP(x, y).TERR = static_cast<int16_t>(terr);
    }
    static bool all_unreached(int hm) {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                if (hot_value(hm, x, y) != HOT_MAP_UPPERLIMIT) return false;
        return true;
    }
};

TEST_F(HotMapTest, OpenGroundCostsTwoPerStepAndThreePerDiagonal) {
    const int hm = spot_map(10, 10);
    ASSERT_GE(hm, 1);
    EXPECT_EQ(hot_value(hm, 10, 10), 0);
    EXPECT_EQ(hot_value(hm, 11, 10), 2);
    EXPECT_EQ(hot_value(hm, 10, 8), 4);
    EXPECT_EQ(hot_value(hm, 11, 11), 3);
    EXPECT_EQ(hot_value(hm, 13, 13), 9);
    EXPECT_EQ(hot_value(hm, 1, 1), 27);
    EXPECT_EQ(hot_value(hm, 0, 1), HOT_MAP_UPPERLIMIT) << "off the map";
    EXPECT_EQ(hot_value(0, 10, 10), HOT_MAP_UPPERLIMIT) << "slot 0 is no map";
    EXPECT_EQ(hot_value(NUMFFMAP + 1, 10, 10), HOT_MAP_UPPERLIMIT);
}

TEST_F(HotMapTest, AWallBetweenIsWalkedRound) {
    wall_column(20, 1, 45); // open at Y 46..50
    const int hm = spot_map(25, 10);
    EXPECT_EQ(hot_value(hm, 20, 10), HOT_MAP_UPPERLIMIT) << "the wall itself is never reached";
    // Straight through would cost 2 x 10; round the end of the wall is far more.
    EXPECT_GT(hot_value(hm, 15, 10), 60);
    EXPECT_LT(hot_value(hm, 15, 10), HOT_MAP_UPPERLIMIT);
    wall_column(20, 46, 50);
    CLEARHOTMAPS();
    const int closed = spot_map(25, 10);
    EXPECT_EQ(hot_value(closed, 15, 10), HOT_MAP_UPPERLIMIT) << "a sealed wall cuts the map";
    EXPECT_LT(hot_value(closed, 30, 10), HOT_MAP_UPPERLIMIT);
}

TEST_F(HotMapTest, ATargetBehindWaterByMovementRow) {
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 14; y <= 16; ++y)
            gb->MAP(x, y).TERR = 4; // a river across the whole board
    const int mecha_map = spot_map(10, 20, WALK_ROW);
    const int foot_map = spot_map(10, 20, FOOT_ROW);
    EXPECT_NE(mecha_map, foot_map) << "another row is another slot";
    // A walking mecha wades (5 a tile); a character on foot cannot.
    EXPECT_EQ(hot_value(mecha_map, 10, 13), 2 * 4 + 5 * 3);
    EXPECT_EQ(hot_value(foot_map, 10, 13), HOT_MAP_UPPERLIMIT);
    EXPECT_EQ(hot_value(foot_map, 10, 17), 6);
}

// A path goes only where the move rules let the row's mode go: wheels stay out of deep
// water, and no step climbs more than one level (a gear following the map stood still
// at the water's edge or at the foot of the cliff).
TEST_F(HotMapTest, PathsKeepToWhatTheModeMayEnterAndClimb) {
    constexpr int ROLL_ROW = MM_ROLL;
    for (int x = 1; x <= 45; ++x)
        for (int y = 14; y <= 16; ++y)
            gb->MAP(x, y).TERR = 21; // deep water, open at X 46..50
    const int wheels = spot_map(10, 20, ROLL_ROW);
    EXPECT_EQ(hot_value(wheels, 10, 15), HOT_MAP_UPPERLIMIT) << "never into deep water";
    EXPECT_GT(hot_value(wheels, 10, 13), 2 * 70) << "round by the dry end";
    EXPECT_LT(hot_value(wheels, 10, 13), HOT_MAP_UPPERLIMIT);
    const int walkers = spot_map(10, 20, WALK_ROW);
    // Walkers may wade in, but no step climbs out of it two levels onto the far bank.
    EXPECT_EQ(hot_value(walkers, 10, 16), HOT_MAP_UPPERLIMIT);
    EXPECT_GT(hot_value(walkers, 10, 13), 2 * 70);

    CLEARHOTMAPS();
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 14; y <= 16; ++y)
            gb->MAP(x, y).TERR = 1;
    // A plateau two levels high, reached by a step of one level at its east end only.
    for (int x = 1; x <= 40; ++x)
        for (int y = 30; y <= YMAX; ++y)
            gb->MAP(x, y).TERR = 9;
    for (int y = 30; y <= YMAX; ++y)
        gb->MAP(41, y).TERR = 8;
    const int up = spot_map(10, 40, WALK_ROW);
    EXPECT_GT(hot_value(up, 10, 28), 2 * 60) << "up by the ramp, not the cliff";
    EXPECT_LT(hot_value(up, 10, 28), HOT_MAP_UPPERLIMIT);
    const int down = spot_map(10, 20, WALK_ROW);
    EXPECT_EQ(hot_value(down, 10, 31), 2 * 9 + 4 * 2) << "down the cliff is allowed";
    EXPECT_EQ(hot_value(spot_map(10, 40, MM_FLY), 10, 28), 2 * 12) << "flyers go straight";
}

TEST_F(HotMapTest, SpotsOffTheBoardSeedNothing) {
    for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {51, 1}, {52, 1}, {60, 3}, {3, 51}, {-4, 9}}) {
        CLEARHOTMAPS();
        EXPECT_TRUE(all_unreached(spot_map(x, y))) << x << "," << y;
    }
    Mecha m = mecha(10, 10, 2);
    for (auto [x, y] : {std::pair{0, 10}, {52, 1}, {11, 51}})
        EXPECT_FALSE(MOVE_MODEL_TOWARDS_SPOT(m.mek, gb, x, y)) << x << "," << y;
}

TEST_F(HotMapTest, EdgeMapsSeedTheirRowsAndColumns) {
    struct Case {
        int dir;
        bool east, south, west, north;
    };
    const Case cases[] = {{0, true, false, false, false},
                          {1, true, true, false, false},
                          {4, false, false, true, false},
                          {5, false, false, true, true},
                          {6, false, false, false, true}};
    for (const Case& c : cases) {
        const int hm = GETHOTMAP(gb, c.dir, WALK_ROW, ORD_SEEKEDGE);
        EXPECT_EQ(hot_value(hm, 50, 25) == 0, c.east) << c.dir;
        EXPECT_EQ(hot_value(hm, 25, 50) == 0, c.south) << c.dir;
        EXPECT_EQ(hot_value(hm, 1, 25) == 0, c.west) << c.dir;
        EXPECT_EQ(hot_value(hm, 25, 1) == 0, c.north) << c.dir;
    }
    EXPECT_TRUE(all_unreached(GETHOTMAP(gb, 9, WALK_ROW, ORD_SEEKEDGE))) << "no such direction";
}

TEST_F(HotMapTest, EnemyMapsSeedOnlySeenEnemiesAndCountBlockers) {
    Mecha seen = mecha(30, 30, 2);
    Mecha unseen = mecha(5, 5, 2);
    Mecha friendly = mecha(40, 40, 1);
    SETNATT(seen.mek, NAG_VISIBILITY, 1, NAV_SPOTTED);
    const int hm = GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKENEMY);
    EXPECT_EQ(hot_value(hm, 30, 30), 0);
    EXPECT_GT(hot_value(hm, 5, 5), 0) << "an enemy nobody saw is no goal";
    EXPECT_GT(hot_value(hm, 40, 40), 0);
    EXPECT_EQ(cold_value(hm, 5, 5), 1) << "but it still stands in the way";
    EXPECT_EQ(cold_value(hm, 40, 40), 1);
    EXPECT_EQ(cold_value(hm, 20, 20), 0);
    // With two seen enemies every tile holds the cost to the nearer one.
    SETNATT(unseen.mek, NAG_VISIBILITY, 1, NAV_SPOTTED);
    gb->COMTIME += HOT_MAP_VALIDITY + 1;
    const int both = GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKENEMY);
    EXPECT_EQ(hot_value(both, 7, 5), 4);
    EXPECT_EQ(hot_value(both, 28, 30), 4);
    (void)friendly;
    // The team's own map seeds its members.
    const int team = GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKTEAM);
    EXPECT_EQ(hot_value(team, 40, 40), 0);
    EXPECT_EQ(hot_value(team, 30, 30), 30) << "ten diagonals";
}

TEST_F(HotMapTest, FollowMapsSeekOneBoardNumber) {
    Mecha leader = mecha(30, 10, 2);
    SETNATT(leader.mek, NAG_EPISODEDATA, NAS_UID, 7);
    const int hm = GETHOTMAP(gb, 7, WALK_ROW, ORD_SEEKSINGLEMODEL);
    EXPECT_EQ(hot_value(hm, 30, 10), 0);
    EXPECT_EQ(hot_value(hm, 25, 10), 10);
    EXPECT_TRUE(all_unreached(GETHOTMAP(gb, 8, WALK_ROW, ORD_SEEKSINGLEMODEL))) << "gone";
    EXPECT_TRUE(all_unreached(GETHOTMAP(gb, 0, WALK_ROW, ORD_SEEKSINGLEMODEL)))
        << "board number 0 is nobody";
}

TEST_F(HotMapTest, CacheSharesReplacesAndExpires) {
    const int a = spot_map(10, 10);
    EXPECT_EQ(spot_map(10, 10), a) << "same goal, same time: the same slot";
    const int b = spot_map(10, 10, FOOT_ROW);
    EXPECT_NE(a, b);
    EXPECT_EQ(GETHOTMAP(gb, 1, -1, ORD_SEEKENEMY), 0);
    EXPECT_EQ(GETHOTMAP(gb, 1, 7, ORD_SEEKENEMY), 0) << "no such movement row";
    // Ten spot maps stamped one second apart; the eleventh goal takes the oldest slot.
    CLEARHOTMAPS();
    int slots[NUMFFMAP];
    for (int i = 0; i < NUMFFMAP; ++i) {
        gb->COMTIME = i;
        slots[i] = spot_map(10 + i, 10);
        for (int k = 0; k < i; ++k)
            EXPECT_NE(slots[k], slots[i]);
    }
    Mecha enemy = mecha(40, 40, 2);
    SETNATT(enemy.mek, NAG_VISIBILITY, 1, NAV_SPOTTED);
    gb->COMTIME = 20;
    const int fresh = GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKENEMY);
    EXPECT_EQ(fresh, slots[0]);
    EXPECT_EQ(spot_map(11, 10), slots[1]) << "a spot map is valid for 100 seconds";
    // An enemy map holds for ten seconds, blind to moves, then is made again.
    place(enemy.mek, 41, 40);
    gb->COMTIME = 20 + HOT_MAP_VALIDITY;
    EXPECT_EQ(hot_value(GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKENEMY), 40, 40), 0);
    gb->COMTIME = 21 + HOT_MAP_VALIDITY;
    EXPECT_EQ(hot_value(GETHOTMAP(gb, 1, WALK_ROW, ORD_SEEKENEMY), 41, 40), 0);
    // A new board never reads an old board's map.
    GAMEBOARD* other = NEWMAP();
    other->MAP(11, 10).TERR = 13;
    const int there = GETHOTMAP(other, pack_hot_spot(10, 10), WALK_ROW, ORD_SEEKSPOT);
    EXPECT_EQ(hot_value(there, 11, 10), HOT_MAP_UPPERLIMIT);
    DISPOSEMAP(other);
}

// The hot map as the repeated two-pass sweep makes it, straight from its description:
// raster order forward and back until a whole round changes no tile; with the move
// rules' own limits: no tile of a kind the row's mode may not enter, and no step up by
// more than one level (but onto the goal itself).
using Field = std::vector<int16_t>; // [(X-1) * YMAX + (Y-1)]

Field two_pass_fill(GAMEBOARD* gb, int MM, const std::vector<std::pair<int, int>>& seeds) {
    Field v(XMAX * YMAX, HOT_MAP_UPPERLIMIT);
    auto at = [&](int x, int y) -> int16_t& { return v[(x - 1) * YMAX + (y - 1)]; };
    auto height = [&](int x, int y) -> int { return terrain(gb->MAP(x, y).TERR).ALTITUDE; };
    for (const auto& [x, y] : seeds)
        at(x, y) = 0;
    auto relax = [&](int x, int y, int d) {
        const int kind = gb->MAP(x, y).TERR;
        const int c =
            terrain(kind).MMPASS[(MM == 0 ? MM_WALK : MM) - 1] == 0 ? -1 : HOT_TERR.cost[MM][kind];
        if (TILEBLOCKSLOS(gb, x, y, 5) || c < 0) return false;
        const int stand = MM == MM_SKIM ? std::max(height(x, y), 0) : height(x, y);
        // From (x, y) onto a neighbour on the way to the goal.
        auto value = [&](int nx, int ny) -> int {
            if (!ONTHEMAP(nx, ny)) return HOT_MAP_UPPERLIMIT;
            if (MM != MM_FLY && at(nx, ny) > 0 && height(nx, ny) > stand + 1)
                return HOT_MAP_UPPERLIMIT;
            return at(nx, ny);
        };
        const int best = std::min({value(x + d, y) + c, value(x, y + d) + c,
                                   value(x - 1, y + d) + c + 1, value(x + 1, y + d) + c + 1});
        if (best >= at(x, y)) return false;
        at(x, y) = static_cast<int16_t>(best);
        return true;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 1; y <= YMAX; ++y)
            for (int x = 1; x <= XMAX; ++x)
                changed |= relax(x, y, -1);
        for (int y = YMAX; y >= 1; --y)
            for (int x = XMAX; x >= 1; --x)
                changed |= relax(x, y, 1);
    }
    return v;
}

Field slot_field(int hm) {
    Field v(XMAX * YMAX);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            v[(x - 1) * YMAX + (y - 1)] = hot_value(hm, x, y);
    return v;
}

// Every movement row, a spot, an edge and the tiles of a team as goals: the bucketed
// fill gives the sweep's values on every tile.
void expect_fill_matches_sweep(GAMEBOARD* gb, const std::string& board) {
    std::vector<std::pair<int, int>> team;
    for (GEAR* m = gb->MEKS; m; m = m->NEXT)
        if (ISMASTERGEAR(m) && NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == 2 && ONTHEMAP(m))
            team.emplace_back(NATTVALUE(m, NAG_LOCATION, NAS_X), NATTVALUE(m, NAG_LOCATION, NAS_Y));
    const int sx = Random(XMAX) + 1, sy = Random(YMAX) + 1;
    std::vector<std::pair<int, int>> west;
    for (int y = 1; y <= YMAX; ++y)
        west.emplace_back(1, y);
    for (int mm = 0; mm <= NUMMOVEMODE; ++mm) {
        CLEARHOTMAPS();
        EXPECT_EQ(slot_field(GETHOTMAP(gb, pack_hot_spot(sx, sy), mm, ORD_SEEKSPOT)),
                  two_pass_fill(gb, mm, {{sx, sy}}))
            << board << ", row " << mm << ", spot " << sx << "," << sy;
        EXPECT_EQ(slot_field(GETHOTMAP(gb, 4, mm, ORD_SEEKEDGE)), two_pass_fill(gb, mm, west))
            << board << ", row " << mm << ", west edge";
        EXPECT_EQ(slot_field(GETHOTMAP(gb, 2, mm, ORD_SEEKTEAM)), two_pass_fill(gb, mm, team))
            << board << ", row " << mm << ", team 2";
    }
}

TEST(HotMapFill, MatchesTheTwoPassSweepOnEveryMapStyleAndRandomBoards) {
    CombatBoard setup; // message tables and the world's services
    randmaps_init();
    seed_general_source(4711);
    const std::vector<int32_t> styles = named_map_styles();
    ASSERT_FALSE(styles.empty());
    auto add_masters = [](GAMEBOARD* gb) {
        for (int i = 0; i < 6; ++i) {
            Tree t;
            Mecha m = build_mecha(t);
            t.list = nullptr;
            SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, 1 + i % 2);
            DEPLOYMEK(gb, m.mek, true);
        }
    };
    for (int32_t style : styles) {
        GEAR* scene = NEWGEAR(nullptr);
        scene->G = GG_SCENE;
        scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
        GAMEBOARD* gb = RANDOMMAP(scene);
        add_masters(gb);
        expect_fill_matches_sweep(gb, "map style " + std::to_string(style));
        DISPOSEMAP(gb);
    }
    // Random ground of every kind, with solid meta-terrain standing tall enough to
    // block sight at the fill's altitude.
    for (int board = 0; board < 4; ++board) {
        GAMEBOARD* gb = NEWMAP();
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                gb->MAP(x, y).TERR = static_cast<int16_t>(Random(NUMTERR) + 1);
        for (int i = 0; i < 40; ++i) {
            GEAR* wall = ADDGEAR(gb->MEKS, nullptr);
            wall->G = GG_METATERRAIN;
            wall->STAT[STAT_PASS] = -100;
            wall->STAT[STAT_ALTITUDE] = static_cast<int16_t>(3 + Random(4));
            SETNATT(wall, NAG_LOCATION, NAS_X, Random(XMAX) + 1);
            SETNATT(wall, NAG_LOCATION, NAS_Y, Random(YMAX) + 1);
        }
        add_masters(gb);
        expect_fill_matches_sweep(gb, "random board " + std::to_string(board));
        DISPOSEMAP(gb);
    }
    CLEARHOTMAPS();
    randmaps_fini();
}

TEST(HotMoveMode, RowsByKindAndMode) {
    Tree t;
    GEAR* pc = build_character(t);
    Mecha m = build_mecha(t);
    SETNATT(pc, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    EXPECT_EQ(HOTMOVEMODE(pc), 0);
    EXPECT_EQ(HOTMOVEMODE(m.mek), MM_WALK);
    SETNATT(pc, NAG_ACTION, NAS_MOVEMODE, MM_SKIM);
    EXPECT_EQ(HOTMOVEMODE(pc), MM_SKIM);
    EXPECT_EQ(HOTMOVEMODE(nullptr), -1);
}

// One move order of the mecha, read back from its action record.
int ordered(GEAR* mek) {
    return NATTVALUE(mek, NAG_ACTION, NAS_MOVEACTION);
}

TEST_F(HotMapTest, ApproachTurnsTowardsTheGoalThenMoves) {
    Mecha m = mecha(10, 10, 2, /*facing*/ 4); // facing west, goal to the east
    seed_general_source(7);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_STOP);
    const int hm = spot_map(20, 10);
    EXPECT_TRUE(XMOVETOWARDSGOAL(gb, m.mek, hm, 0, 0));
    EXPECT_TRUE(ordered(m.mek) == NAV_TURNLEFT || ordered(m.mek) == NAV_TURNRIGHT);
    place(m.mek, 10, 10, 0);
    EXPECT_TRUE(XMOVETOWARDSGOAL(gb, m.mek, hm, 0, 0));
    EXPECT_TRUE(ordered(m.mek) == NAV_FULLSPEED || ordered(m.mek) == NAV_NORMSPEED);
}

TEST_F(HotMapTest, AGearOnImpassableGroundStepsOut) {
    Mecha m = mecha(10, 10, 2, 0);
    gb->MAP(10, 10).TERR = 13; // it stands inside a wall
    const int hm = spot_map(20, 10);
    EXPECT_EQ(hot_value(hm, 10, 10), HOT_MAP_UPPERLIMIT);
    EXPECT_TRUE(XMOVETOWARDSGOAL(gb, m.mek, hm, 0, 0));
    EXPECT_TRUE(ordered(m.mek) == NAV_FULLSPEED || ordered(m.mek) == NAV_NORMSPEED);
}

TEST_F(HotMapTest, AFleeingGearHemmedInMillsAround) {
    Mecha m = mecha(20, 20, 2, 0);
    for (int d = 0; d < 8; ++d)
        mecha(20 + ANGDIR[d].X, 20 + ANGDIR[d].Y, 2);
    const int hm = spot_map(25, 20);
    for (int i = 0; i < 30; ++i) {
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_STOP);
        FLEEFROMGOAL(gb, m.mek, hm);
        const int a = ordered(m.mek);
        EXPECT_TRUE(a == NAV_STOP || a == NAV_TURNLEFT || a == NAV_TURNRIGHT) << a;
    }
}

TEST_F(HotMapTest, MoversLeaveBadGearsAlone) {
    GEAR* nothing = nullptr;
    EXPECT_FALSE(XMOVETOWARDSGOAL(gb, nothing, 1, 0, 0));
    EXPECT_FALSE(MOVE_MODEL_TOWARDS_SPOT(nothing, gb, 5, 5));
    MOVETOWARDSGOAL(gb, nothing, 1);
    FLEEFROMGOAL(gb, nothing, 1);
    WANDER(nothing, gb);
    MILLAROUND(gb, nothing);
    // A gear off the map, facing nowhere, with a map slot that does not exist.
    Mecha m = mecha(0, 0, 2, 11);
    XMOVETOWARDSGOAL(gb, m.mek, 99, 5, 3);
    FLEEFROMGOAL(gb, m.mek, -4);
    MOVETOWARDSGOAL(gb, m.mek, 0);
    EXPECT_FALSE(MOVE_MODEL_TOWARDS_SPOT(m.mek, gb, 0, 0)) << "it stands on that spot";
}

TEST_F(HotMapTest, ClickToGoStopsShortOfAnOccupiedGoal) {
    Mecha m = mecha(10, 10, 1, 0);
    mecha(11, 10, 2);
    EXPECT_FALSE(MOVE_MODEL_TOWARDS_SPOT(m.mek, gb, 11, 10));
    EXPECT_FALSE(MOVE_MODEL_TOWARDS_SPOT(m.mek, gb, 10, 10));
    EXPECT_TRUE(MOVE_MODEL_TOWARDS_SPOT(m.mek, gb, 30, 10));
}

} // namespace
} // namespace zk
