// Smoke and fire on a small board: merging, drifting, effects on the tile, spreading
// and burning out.
#include "tests/world/combat_fixtures.h"

#include "core/designfile.h"
#include "core/protolists.h"
#include "world/clouds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zk {
namespace {

using testing::CombatBoard;

// Values for MAP.TERR. In these tests LIGHT_FOREST is ground that burns, and a burnt forest tile
// is expected to turn into ROUGH_GROUND.
constexpr int16_t PAVEMENT = 6;
constexpr int16_t LIGHT_FOREST = 2;
constexpr int16_t ROUGH_GROUND = 11;
constexpr int16_t STONE_WALL = 15;

// Each test gets a new board from CombatBoard. SetUp runs after that constructor, so 12345 is the
// seed in force and not the one the constructor set.
struct Clouds : ::testing::Test, CombatBoard {
    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        ASSERT_TRUE(load_parser_macros(PARSER_MACRO_FILE));
        zkparser_init();
        ASSERT_NE(STC_ITEM_LIST, nullptr);
        seed_general_source(12345);
        fill(PAVEMENT);
    }
    void TearDown() override { zkparser_fini(); }

    void fill(int16_t terr) {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                gb->MAP(x, y).TERR = terr;
    }
    // Paints a border one tile wide around the inclusive rectangle and leaves the inside alone.
    // ring(10, 10, 11, 10) visits x 9 to 12 and y 9 to 11, and writes the 10 tiles outside the
    // pair. The rectangle must lie at least one tile in from the board's edge.
    void ring(int x0, int y0, int x1, int y1, int16_t terr) {
        for (int x = x0 - 1; x <= x1 + 1; ++x)
            for (int y = y0 - 1; y <= y1 + 1; ++y)
                if (x < x0 || x > x1 || y < y0 || y > y1) gb->MAP(x, y).TERR = terr;
    }
    // Appends to the end of gb->MEKS, so creation order is list order, which the merge cases
    // depend on. The board owns the gear. A negative duration does not count down: -1 is still -1
    // after a step.
    GEAR* meta(int16_t s, int x, int y, int duration = 0, const char* name = "") {
        GEAR* g = NEWGEAR(nullptr);
        g->G = GG_METATERRAIN;
        g->S = s;
        g->STAT[STAT_CLOUDDURATION] = static_cast<int16_t>(duration);
        SETSATT(g, std::string("NAME <") + name + ">");
        APPENDGEAR(gb->MEKS, g);
        place(g, x, y);
        return g;
    }
    // The pointers are a snapshot: a step may free gears, so take a new list after each
    // BROWNIANMOTION. A gear whose G was changed is not counted.
    std::vector<GEAR*> all(int16_t s) const {
        std::vector<GEAR*> out;
        for (GEAR* g = gb->MEKS; g; g = g->NEXT)
            if (g->G == GG_METATERRAIN && g->S == s) out.push_back(g);
        return out;
    }
    int count_at(int16_t s, int x, int y) const {
        int n = 0;
        for (GEAR* g : all(s))
            if (NATTVALUE(g, NAG_LOCATION, NAS_X) == x && NATTVALUE(g, NAG_LOCATION, NAS_Y) == y)
                ++n;
        return n;
    }
};

TEST_F(Clouds, OneCloudPerTileSurvivesTheMerge) {
    struct Case {
        int first, second;
        const char* survivor; // "" when neither is left after the step
        int left;             // the survivor's duration after the step
    };
    // The longer duration wins and then ages by one: 3 against 5 leaves the second at 4. On a tie
    // of 2 the first stays, at 1. A -1 outlasts 5 in either order, but of two -1 clouds the second
    // stays. With 0 and 5 both are gone.
    const Case cases[] = {
        {3, 5, "second", 4},  {5, 3, "first", 4},    {0, 5, "", 0},          {2, 2, "first", 1},
        {-1, 5, "first", -1}, {5, -1, "second", -1}, {-1, -1, "second", -1},
    };
    for (const Case& c : cases) {
        meta(GS_METACLOUD, 25, 25, c.first, "first");
        meta(GS_METACLOUD, 25, 25, c.second, "second");
        BROWNIANMOTION(gb);
        const std::vector<GEAR*> left = all(GS_METACLOUD);
        if (*c.survivor == 0) {
            EXPECT_TRUE(left.empty()) << c.first << " " << c.second;
        } else {
            ASSERT_EQ(left.size(), 1u) << c.first << " " << c.second;
            EXPECT_EQ(GEARSATTVALUE(left[0], "NAME"), c.survivor) << c.first << " " << c.second;
            EXPECT_EQ(left[0]->STAT[STAT_CLOUDDURATION], c.left) << c.first << " " << c.second;
        }
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(Clouds, SmokeEndsOnTimeWhenItCannotMove) {
    // With walls on all eight sides each call ages the cloud exactly once: 7 reads 1 after six
    // calls and is gone after the seventh. With 1 the inner loop does not run at all.
    ring(25, 25, 25, 25, STONE_WALL);
    for (int duration : {1, 2, 7}) {
        GEAR* cloud = meta(GS_METACLOUD, 25, 25, duration);
        for (int call = 1; call < duration; ++call)
            BROWNIANMOTION(gb);
        ASSERT_EQ(all(GS_METACLOUD).size(), 1u) << duration;
        EXPECT_EQ(cloud->STAT[STAT_CLOUDDURATION], 1);
        BROWNIANMOTION(gb);
        EXPECT_TRUE(all(GS_METACLOUD).empty()) << duration;
    }
}

TEST_F(Clouds, SmokeDriftsAndDisappears) {
    // A cloud that drifts forward in the scan ages there once more, so it may end early,
    // never late.
    constexpr int DURATION = 20;
    GEAR* cloud = meta(GS_METACLOUD, 25, 25, DURATION);
    bool moved = false;
    int call = 0;
    for (; call < DURATION && !all(GS_METACLOUD).empty(); ++call) {
        moved = moved || count_at(GS_METACLOUD, 25, 25) == 0;
        const int x = NATTVALUE(cloud, NAG_LOCATION, NAS_X);
        const int y = NATTVALUE(cloud, NAG_LOCATION, NAS_Y);
        // The distance is |dx| + |dy|, with up to 4 allowed for each call made so far: 0 before
        // the first, 12 after three.
        ASSERT_LE(std::abs(x - 25) + std::abs(y - 25), 4 * call) << call;
        BROWNIANMOTION(gb);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(all(GS_METACLOUD).empty());
}

TEST_F(Clouds, CloudsStayOutOfWallsAndOtherClouds) {
    // A pocket of two tiles walled in: each cloud's only way out is onto the other.
    ring(10, 10, 11, 10, STONE_WALL);
    // Endless clouds, so a missing one cannot have run out of time. If one moved onto the other,
    // the tile it left would count 0.
    meta(GS_METACLOUD, 10, 10, -1);
    meta(GS_METACLOUD, 11, 10, -1);
    for (int call = 0; call < 60; ++call) {
        BROWNIANMOTION(gb);
        ASSERT_EQ(count_at(GS_METACLOUD, 10, 10), 1) << call;
        ASSERT_EQ(count_at(GS_METACLOUD, 11, 10), 1) << call;
    }
}

TEST_F(Clouds, FireOnUnburnableGroundGoesOut) {
    // The braces around 4 and 5 give all four values the type int16_t; plain ints would leave the
    // loop's list without a single element type.
    for (int16_t terr : {PAVEMENT, int16_t{4}, int16_t{5}, STONE_WALL}) {
        gb->MAP(25, 25).TERR = terr;
        meta(GS_METAFIRE, 25, 25);
        BROWNIANMOTION(gb);
        EXPECT_TRUE(all(GS_METAFIRE).empty()) << terr;
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(Clouds, EffectsReachOnlyGearsSharingTheTile) {
    for (int16_t s : {GS_METACLOUD, GS_METAFIRE}) {
        // Walled in so that the cloud cannot wander onto anyone.
        ring(25, 25, 25, 25, STONE_WALL);
        gb->MAP(25, 25).TERR = LIGHT_FOREST;
        GEAR* here = character(25, 25, 2);
        GEAR* near = character(27, 25, 2);
        GEAR* mt = meta(s, 25, 25, -1);
        SETSATT(mt, "EFFECT <1 3 1 100>");
        // An effectless cloud beside the other character does nothing to it.
        meta(GS_METACLOUD, 27, 25, -1);
        BROWNIANMOTION(gb);
        EXPECT_EQ(NATTVALUE(here, NAG_STATUSEFFECT, 1), 3) << s;
        EXPECT_EQ(NATTVALUE(near, NAG_STATUSEFFECT, 1), 0) << s;
        // The cloud is itself a gear on the tile, so it must be left out of its own effect.
        EXPECT_EQ(NATTVALUE(mt, NAG_STATUSEFFECT, 1), 0) << s;
        DISPOSEGEAR(gb->MEKS);
        fill(PAVEMENT);
    }
    // Alone on its tile the effect touches nothing, and nothing breaks.
    GEAR* mt = meta(GS_METACLOUD, 30, 30, -1);
    SETSATT(mt, "EFFECT <1 3 1 100>");
    BROWNIANMOTION(gb);
    EXPECT_EQ(NATTVALUE(mt, NAG_STATUSEFFECT, 1), 0);
}

TEST_F(Clouds, FiresSmokeTwoTimesInThreeAndTheMergeKeepsOne) {
    int smoky = 0;
    constexpr int TRIALS = 600;
    for (int t = 0; t < TRIALS; ++t) {
        meta(GS_METAFIRE, 25, 25);
        BROWNIANMOTION(gb);
        if (!all(GS_METACLOUD).empty()) ++smoky;
        DISPOSEGEAR(gb->MEKS);
    }
    // 600 trials give 400 smoky ones on average with a standard deviation near 11.5, so the
    // accepted 341 to 459 reaches about five deviations either way. These fires stand on pavement
    // and can smoke even in the step that puts them out.
    EXPECT_GT(smoky, TRIALS * 2 / 3 - 60);
    EXPECT_LT(smoky, TRIALS * 2 / 3 + 60);

    // A fire walled into one burnable tile: the smoke cannot leave, and however long it
    // burns there is never more than the kept cloud and one new puff.
    ring(10, 10, 10, 10, STONE_WALL);
    gb->MAP(10, 10).TERR = LIGHT_FOREST;
    meta(GS_METAFIRE, 10, 10);
    for (int call = 0; call < 200 && !all(GS_METAFIRE).empty(); ++call) {
        BROWNIANMOTION(gb);
        ASSERT_LE(count_at(GS_METACLOUD, 10, 10), 2) << call;
    }
}

TEST_F(Clouds, FireSpreadsThroughAForestAndBurnsOut) {
    for (int x = 20; x <= 26; ++x)
        for (int y = 20; y <= 26; ++y)
            gb->MAP(x, y).TERR = LIGHT_FOREST;
    // Starts in the middle of a 7 by 7 wood surrounded by pavement. The run ends when gb->MEKS is
    // empty, so the last smoke has to go as well as the last fire.
    meta(GS_METAFIRE, 23, 23);
    size_t most = 0;
    int call = 0;
    for (; call < 5000 && gb->MEKS; ++call) {
        BROWNIANMOTION(gb);
        for (GEAR* f : all(GS_METAFIRE)) {
            const int x = NATTVALUE(f, NAG_LOCATION, NAS_X);
            const int y = NATTVALUE(f, NAG_LOCATION, NAS_Y);
            ASSERT_TRUE(x >= 20 && x <= 26 && y >= 20 && y <= 26) << x << "," << y;
        }
        most = std::max(most, all(GS_METAFIRE).size());
    }
    // More than one fire at the same time shows that it spread and did not just move.
    EXPECT_GT(most, 1u);
    EXPECT_LT(call, 5000) << "fire or smoke never ended";
    EXPECT_EQ(gb->MEKS, nullptr);
    int burnt = 0;
    for (int x = 20; x <= 26; ++x)
        for (int y = 20; y <= 26; ++y)
            burnt += gb->MAP(x, y).TERR == ROUGH_GROUND;
    EXPECT_GT(burnt, 0);
}

TEST_F(Clouds, NoBoardOrOddGearsAreHarmless) {
    BROWNIANMOTION(nullptr);
    // x = 0 lies off the board, whose columns start at 1, so the step must not age this cloud.
    GEAR* off = meta(GS_METACLOUD, 0, 60, 3);
    // A disposed fire is left to its owner: neither freed nor burning.
    GEAR* gone = meta(GS_METAFIRE, 5, 5);
    gone->G = -32767;
    BROWNIANMOTION(gb);
    EXPECT_EQ(off->STAT[STAT_CLOUDDURATION], 3);
    int members = 0;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        ++members;
    EXPECT_EQ(members, 2);
}

} // namespace
} // namespace zk
