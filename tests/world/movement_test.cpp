/*
 * Checks movement on a board: altitude, obstacles, step cost and time, blocking, carrying out a
 * step, and where deployed gears land. Each fixture test gets a fresh BoardFixture, whose helpers
 * put gears on gb. Most tests write a gear's mode, action, direction and due time straight into
 * its attributes, then call one rule. Steps follow a fixed order: PREPACTION or the test sets the
 * action and NAS_MOVEETA, gb->COMTIME is moved up to that time, and ENACTMOVEMENT then acts.
 * PC_TEAM_X and PC_TEAM_Y are globals shared by the tests, so those that use them set them back to
 * 0.
 */
#include "tests/world/world_fixtures.h"

#include "rules/characters.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "world/deploy.h"
#include "world/movecost.h"
#include "world/moveexec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace zk {
namespace {

using namespace zk::testing;

struct MoveTest : ::testing::Test, BoardFixture {};

TEST_F(MoveTest, AltitudeFollowsTerrainAndMode) {
    Mecha m = mecha(10, 10, 1);
    gb->MAP(10, 10).TERR = 22; // very deep water
    EXPECT_EQ(MEKALTITUDE(gb, m.mek), -3);
    EXPECT_EQ(MEKALTITUDE(gb, m.pilot), -3) << "a part has its root's altitude";
    // Column 0 lies outside the board, whose tiles start at 1, so there is no terrain to stand on
    // and the altitude falls back to 0.
    place(m.mek, 0, 10);
    EXPECT_EQ(MEKALTITUDE(gb, m.mek), 0) << "off the map";
    EXPECT_EQ(MEKALTITUDE(gb, nullptr), 0);
}

TEST_F(MoveTest, ObstaclesByClimbWallsAndMode) {
    Mecha m = mecha(10, 10, 1);
    struct Case {
        int mode, terr;
        bool stops;
    };
    const Case cases[] = {
        {MM_WALK, 9, true},   // a climb of two
        {MM_WALK, 8, false},  // a climb of one
        {MM_WALK, 12, true},  // low wall at altitude 1 >= 0
        {MM_ROLL, 2, true},   // no rolling into light forest
        {MM_ROLL, 11, false}, // rough ground
        {0, 4, false},        // a master without a mode is not stopped by water
    };
    for (const Case& c : cases) {
        // The mecha stays on its own tile throughout; ISOBSTACLE takes the terrain to enter as a
        // number, so no neighbouring tile has to be changed.
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, c.mode);
        EXPECT_EQ(ISOBSTACLE(gb, m.mek, c.terr), c.stops) << c.mode << " into " << c.terr;
    }
    // Walking characters, and walkers smaller than the board, keep out of water.
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    // At the board's own scale a walking mecha may enter water. The same mecha rescaled to 1 below
    // is stopped by it, so the size relative to the board decides, not the mode alone.
    EXPECT_FALSE(ISOBSTACLE(gb, m.mek, 4));
    RESCALE(m.mek, 1);
    EXPECT_TRUE(ISOBSTACLE(gb, m.mek, 4));
    GEAR* item = put(GG_SWAG, 0, 1, 3, 3);
    EXPECT_TRUE(ISOBSTACLE(gb, item, 4)) << "an item without a mode sinks";
    EXPECT_FALSE(ISOBSTACLE(gb, nullptr, 4));
}

TEST_F(MoveTest, TerrainModifierAndMoveTime) {
    Mecha m = mecha(10, 10, 1);
    // Direction 0 points along +X, so the step leads from (10, 10) to (11, 10), the two tiles each
    // case sets.
    SETNATT(m.mek, NAG_LOCATION, NAS_D, 0);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    struct Case {
        int mode, here, there, mod;
    };
    // Positive values slow the step and negative ones do not. The rolling cases show the factor of
    // 4: the hill gives 25 x 4 = 100, the rough ground 50 x 4 = 200.
    const Case cases[] = {
        {MM_ROLL, 1, 11, 200}, // rough ground rolled: 50 x 4
        {MM_ROLL, 1, 8, 100},  // a hill of altitude 1: (0 + 25) x 4
        {MM_WALK, 8, 1, -5},   // downhill
        {MM_WALK, 1, 20, -3},  // carpet
        {MM_WALK, 1, 9, -50},  // an obstacle
        {MM_FLY, 1, 3, 0},     // flyers pay nothing
        {MM_SKIM, 1, 3, 100},  // skimmers pay for obscuring ground cover
        {MM_SKIM, 1, 4, 0},    // but not for water
    };
    for (const Case& c : cases) {
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, c.mode);
        gb->MAP(10, 10).TERR = static_cast<int16_t>(c.here);
        gb->MAP(11, 10).TERR = static_cast<int16_t>(c.there);
        EXPECT_EQ(CALCTERRAINMOD(m.mek, gb), c.mod) << c.mode << ": " << c.here << "->" << c.there;
    }
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    // Column 50 is the last one, so the tile ahead would be 51.
    place(m.mek, 50, 10);
    EXPECT_EQ(CALCTERRAINMOD(m.mek, gb), 200) << "off the map ahead";

    // Diagonally onto pavement: (95 x T) div 100, then x 141 div 100.
    place(m.mek, 10, 10);
    gb->MAP(10, 10).TERR = 1;
    gb->MAP(11, 11).TERR = 6;
    // Direction 1 is the diagonal to (11, 11), which is why the pavement was put there.
    SETNATT(m.mek, NAG_LOCATION, NAS_D, 1);
    const int base = CPHMOVERATE(m.mek, gb->SCALE);
    ASSERT_GT(base, 0);
    // Both divisions drop their remainder, so their order matters. With a base of 101, 95 x 101 /
    // 100 gives 95 and 95 x 141 / 100 gives 133, while one division at the end would give 135. The
    // result is at least 3.
    EXPECT_EQ(CALCMOVETIME(m.mek, gb), std::max((95 * base / 100) * 141 / 100, 3));
    EXPECT_EQ(CALCMOVETIME(nullptr, gb), 0);
}

TEST_F(MoveTest, BlockingByEdgeAndGears) {
    Mecha a = mecha(10, 10, 1);
    Mecha b = mecha(11, 10, 2);
    EXPECT_FALSE(ISBLOCKED(a.mek, gb, 10, 10)) << "its own tile";
    EXPECT_TRUE(ISBLOCKED(a.mek, gb, 11, 10)) << "an operational mecha";
    EXPECT_FALSE(ISBLOCKED(a.mek, gb, 0, 10)) << "no scene: the edge is open";
    scene();
    // The same edge tile was open a moment ago without a scene; the noexit word in SPECIAL is what
    // closes it.
    SETSATT(gb->SCENE, "SPECIAL <town noexit>");
    EXPECT_TRUE(ISBLOCKED(a.mek, gb, 0, 10));
    RESCALE(a.mek, 1);
    EXPECT_FALSE(ISBLOCKED(a.mek, gb, 11, 10)) << "a smaller mecha passes through";
    // Back to full size, so that the next check depends on the other mecha's pilot alone.
    RESCALE(a.mek, gb->SCALE);
    wreck(b.pilot);
    EXPECT_FALSE(ISBLOCKED(a.mek, gb, 11, 10)) << "a mecha without a working pilot";
    // The tile has just been shown to be open to a mecha, so this answer comes from the null gear
    // alone.
    EXPECT_TRUE(ISBLOCKED(nullptr, gb, 11, 10));
}

TEST_F(MoveTest, WalkingAStepQueuesTeamMovement) {
    Mecha m = mecha(10, 10, 2);
    SETNATT(m.mek, NAG_LOCATION, NAS_D, 2);
    PREPACTION(gb, m.mek, NAV_NORMSPEED);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
    // Moves the clock to the moment the step falls due, since a step is not carried out before
    // then.
    gb->COMTIME = NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA);
    int16_t r = 0;
    // A call may return 0 with no step finished. The clock then follows the new due time, and
    // std::max keeps it from running backwards. Four tries bound the loop if the step does not
    // come.
    for (int tries = 0; tries < 4 && r == 0; ++tries) {
        r = ENACTMOVEMENT(gb, m.mek);
        gb->COMTIME = std::max(gb->COMTIME, NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA));
    }
    EXPECT_EQ(r, 1);
    // Direction 2 points along +Y, so Y goes from 10 to 11.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_LOCATION, NAS_Y), 11);
    // One step queues exactly one trigger, which ends in the number of the team that moved.
    EXPECT_EQ(triggers(), std::vector<std::string>{"TM2"});
}

TEST_F(MoveTest, BlockedStepStopsTheGear) {
    Mecha m = mecha(10, 10, 1);
    gb->MAP(11, 10).TERR = 15; // a stone wall ahead
    PREPACTION(gb, m.mek, NAV_NORMSPEED);
    gb->COMTIME = NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA);
    // Faces the gear at the wall on (11, 10) before the step is carried out.
    SETNATT(m.mek, NAG_LOCATION, NAS_D, 0);
    EXPECT_EQ(ENACTMOVEMENT(gb, m.mek), EMR_BLOCKED);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_STOP);
}

TEST(MoveExec, CrashTargetsAndDelays) {
    EXPECT_EQ(CRASHTARGET(2, 0, NAV_NORMSPEED), 7);
    // Full speed adds 5 to the normal target: 7 becomes 12 here, and 15 becomes 20 below.
    EXPECT_EQ(CRASHTARGET(2, 0, NAV_FULLSPEED), 12);
    EXPECT_EQ(CRASHTARGET(3, 0, NAV_NORMSPEED), 15);
    EXPECT_EQ(CRASHTARGET(3, 0, NAV_FULLSPEED), 20);
    EXPECT_EQ(CRASHTARGET(1, 0, NAV_FULLSPEED), 7);

    BoardFixture f;
    GEAR* g = f.put(GG_SWAG, 0, 1, 5, 5);
    f.gb->COMTIME = 100;
    WAITAMINUTE_PART(f.gb, g, 10);
    // The call time is the clock plus the delay, 100 + 10. The wait ends only once the clock has
    // passed it, so 110 still waits and 111 does not.
    EXPECT_EQ(NATTVALUE(g, NAG_ACTION, NAS_CALLTIME), 110);
    f.gb->COMTIME = 110;
    EXPECT_FALSE(CHECK_WAITAMINUTE_PART(f.gb, g)) << "the call time itself still runs";
    f.gb->COMTIME = 111;
    EXPECT_TRUE(CHECK_WAITAMINUTE_PART(f.gb, g));
    // The check that ends the wait also clears the call time, and with none set the next check
    // passes at once.
    EXPECT_EQ(NATTVALUE(g, NAG_ACTION, NAS_CALLTIME), 0);
    EXPECT_TRUE(CHECK_WAITAMINUTE_PART(f.gb, g));
    EXPECT_FALSE(CHECK_WAITAMINUTE_PART(nullptr, g));
    EXPECT_TRUE(CHECK_WAITAMINUTE_PART(f.gb, nullptr));
}

TEST_F(MoveTest, DeploymentNumbersAndCorners) {
    EXPECT_EQ(LOCATEMEKBYUID(gb, 0), nullptr);
    Tree t;
    Mecha m = build_mecha(t);
    // Takes the mecha away from t before DEPLOYMEK links it into gb->MEKS, so that only the
    // board's list holds it. The other deployments do the same.
    t.list = nullptr;
    RESCALE(m.mek, gb->SCALE);
    SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, 2);
    DEPLOYMEK(gb, m.mek, true);
    // The first gear on an empty board gets number 2.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_UID), 2);
    EXPECT_EQ(LOCATEMEKBYUID(gb, 2), m.mek);
    const POINT p = GEARCURRENTLOCATION(m.mek);
    // No home is set yet, so team 2 lands in its own quarter of the board, columns from 26 and
    // rows up to 25.
    EXPECT_GE(p.X, 26);
    EXPECT_LE(p.Y, 25);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEMODE), MM_WALK);
    // Linking the mecha a second time would make its NEXT point to itself and any walk over the
    // list endless.
    DEPLOYMEK(gb, m.mek, true); // deploying again keeps the list whole
    EXPECT_EQ(gb->MEKS, m.mek);
    EXPECT_EQ(m.mek->NEXT, nullptr);

    // Forty more on a crowded board, the player's side gathering in a corner: each
    // lands on a tile of its own.
    PC_TEAM_X = 1;
    PC_TEAM_Y = 49;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if ((x + y) % 3 == 0) gb->MAP(x, y).TERR = 15;
    for (int i = 0; i < 40; ++i) {
        Tree u;
        Mecha n = build_mecha(u);
        u.list = nullptr;
        RESCALE(n.mek, gb->SCALE);
        // Teams 1 to 4 take turns, ten mecha each, so every side has to find room among the walls.
        SETNATT(n.mek, NAG_LOCATION, NAS_TEAM, 1 + i % 4);
        DEPLOYMEK(gb, n.mek, true);
    }
    std::set<std::pair<int, int>> spots;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
        const POINT q = GEARCURRENTLOCATION(g);
        ASSERT_TRUE(ONTHEMAP(q.X, q.Y)) << q.X << "," << q.Y;
        if (g != m.mek) { // the walls came after the first one
            EXPECT_NE(gb->MAP(q.X, q.Y).TERR, 15);
        }
        spots.insert({q.X, q.Y});
    }
    // The set drops repeated positions, so 41, the first mecha and the forty later ones, means
    // that no two share a tile.
    EXPECT_EQ(spots.size(), 41u);
    PC_TEAM_X = PC_TEAM_Y = 0;
}

// A side without a home lands where its movers can get to the facing side's corner: a
// walled pocket taking most of its own corner stays empty, unless nothing leads out.
TEST_F(MoveTest, SidesWithoutAHomeDeployWhereTheyCanGetOut) {
    // The pocket is 19 by 19, so 361 of the 625 tiles in a 25 by 25 corner lie inside it. A
    // landing that ignored the walls would hit it more often than not.
    auto pocket = [](int x, int y) { return x >= 2 && x <= 20 && y >= 30 && y <= 48; };
    for (int x = 1; x <= 21; ++x)
        for (int y = 29; y <= 49; ++y)
            if (!pocket(x, y)) gb->MAP(x, y).TERR = 15; // a stone wall around it
    PC_TEAM_X = PC_TEAM_Y = 0;
    // Team 1 faces team 2's corner, the area its movers must be able to reach.
    const BoardArea facing = team_corner(2);
    EXPECT_EQ(facing.X1, 26);
    EXPECT_EQ(facing.Y2, 25);
    // Twenty landings, because a single one could miss the pocket by chance.
    for (int i = 0; i < 20; ++i) {
        Tree u;
        Mecha n = build_mecha(u);
        u.list = nullptr;
        RESCALE(n.mek, gb->SCALE);
        SETNATT(n.mek, NAG_LOCATION, NAS_TEAM, 1);
        DEPLOYMEK(gb, n.mek, true);
        const POINT q = GEARCURRENTLOCATION(n.mek);
        EXPECT_FALSE(pocket(q.X, q.Y)) << q.X << "," << q.Y;
        EXPECT_TRUE(way_into_area(gb, n.mek, q.X, q.Y, facing));
        // The counter-check from a tile inside the pocket shows that way_into_area does tell
        // walled-in tiles from open ones.
        EXPECT_FALSE(way_into_area(gb, n.mek, 10, 40, facing));
    }
    PC_TEAM_X = PC_TEAM_Y = 0;
    // With the whole board walled off from the facing corner, the side still lands in
    // its own corner.
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if (x == 30 || y == 20) gb->MAP(x, y).TERR = 15;
    Tree u;
    Mecha n = build_mecha(u);
    u.list = nullptr;
    RESCALE(n.mek, gb->SCALE);
    SETNATT(n.mek, NAG_LOCATION, NAS_TEAM, 3); // facing team 4's corner, behind the walls
    DEPLOYMEK(gb, n.mek, true);
    const POINT q = GEARCURRENTLOCATION(n.mek);
    // Finding no way out must not send the side elsewhere: team 3's own quarter is columns and
    // rows up to 25.
    EXPECT_TRUE(q.X <= 25 && q.Y <= 25) << q.X << "," << q.Y;
    PC_TEAM_X = PC_TEAM_Y = 0;
}

TEST_F(MoveTest, PropsKeepClearOfDoorways) {
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if (x % 3 == 0) gb->MAP(x, y).TERR = TERRAIN_THRESHOLD;
    for (int i = 0; i < 20; ++i) {
        GEAR* prop = NEWGEAR(nullptr);
        prop->G = GG_PROP;
        SETNATT(prop, NAG_LOCATION, NAS_TEAM, 0);
        DEPLOYMEK(gb, prop, true);
        const POINT p = GEARCURRENTLOCATION(prop);
        // Steps of two take the four straight directions and skip the diagonals. Every third
        // column is a threshold, so with columns 1 to 50 only the outer two qualify: column 1 has
        // 0 and 2 beside it, column 50 has 49 and 51, and 0 and 51 are off the map.
        for (int d = 0; d < 8; d += 2) {
            const int x = p.X + ANGDIR[d].X;
            EXPECT_TRUE(!ONTHEMAP(x, p.Y) || x % 3 != 0) << p.X << "," << p.Y;
        }
        // Straight up and down the column stays the same, so this also covers the prop's own tile.
        EXPECT_NE(p.X % 3, 0);
    }
}

TEST_F(MoveTest, ClosedGateSendsArrivalsBeside) {
    GEAR* door = put(GG_METATERRAIN, GS_METADOOR, 0, 20, 20);
    // A pass value of -100 closes the door, so its own tile cannot take the arrival.
    door->STAT[STAT_PASS] = -100;
    door->STAT[STAT_DESTINATION] = 4;
    Mecha m = mecha(0, 0, 1);
    const POINT p = FINDSPOTNEARGATE(gb, m.mek, 4);
    // The larger of the two offsets is 1 for the eight tiles around the door, such as (21, 21) or
    // (20, 19), and 0 for the door's own tile.
    EXPECT_EQ(std::max(std::abs(p.X - 20), std::abs(p.Y - 20)), 1);
    // No gate leads to 9, and the answer is (0, 0), a point off the map.
    const POINT none = FINDSPOTNEARGATE(gb, m.mek, 9);
    EXPECT_EQ(none.X, 0);
    EXPECT_EQ(none.Y, 0);
}

} // namespace
} // namespace zk

namespace zk {
namespace {

using namespace zk::testing;

struct ModeTest : ::testing::Test, BoardFixture {
    // Gives a mecha true flight. Jets of size 20 are enough for a flying speed with a JUMPTIME of
    // 0, while the size 8 used further down gives only a timed jump. The large negative mass
    // adjustment keeps the jets' own weight from counting. The mode is set but no move action, so
    // the mecha starts on the ground.
    Mecha flyer(int x, int y) {
        Mecha m = mecha(x, y, 1);
        weightless(m.mek);
        SETNATT(m.mek, NAG_GEAROPS, NAS_MASSADJUST, 30);
        GEAR* jets = sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 20);
        RESCALE(jets, m.mek->SCALE);
        SETNATT(jets, NAG_GEAROPS, NAS_MASSADJUST, -30000);
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
        return m;
    }
};

TEST_F(ModeTest, FlyersAndSkimmersAltitude) {
    Mecha f = flyer(10, 10);
    // These two pin down what flyer() must deliver; with a jump time the altitude checks would be
    // about a jump and not about flight.
    ASSERT_GT(BASEMOVERATE(f.mek, MM_FLY), 0);
    ASSERT_EQ(JUMPTIME(f.mek), 0);
    gb->MAP(10, 10).TERR = 8; // a hill of altitude 1
    EXPECT_EQ(MEKALTITUDE(gb, f.mek), 1) << "stopped: on the ground";
    // The mode alone does not lift the mecha; it needs a move action too. The altitude then goes
    // from the hill's 1 to 5.
    SETNATT(f.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    EXPECT_EQ(MEKALTITUDE(gb, f.mek), 5);
    EXPECT_FALSE(ISOBSTACLE(gb, f.mek, 12)) << "over a low wall";
    EXPECT_TRUE(ISOBSTACLE(gb, f.mek, 23)) << "not over a full wall";
    wreck(f.pilot);
    EXPECT_EQ(MEKALTITUDE(gb, f.mek), 1) << "without a working pilot it does not fly";
}

TEST_F(ModeTest, AFlyerThatCannotStopKeepsGoing) {
    Mecha f = flyer(10, 10);
    // The case rests on there being no skimming speed; the order to stop then leaves the old
    // action in place.
    ASSERT_EQ(BASEMOVERATE(f.mek, MM_SKIM), 0);
    SETNATT(f.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    PREPACTION(gb, f.mek, NAV_STOP);
    EXPECT_EQ(NATTVALUE(f.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
}

TEST_F(ModeTest, DeployingAMechaWithItsPilot) {
    Tree t;
    Mecha m = build_mecha(t);
    t.list = nullptr;
    GEAR* pilot = EXTRACTPILOT(m.mek);
    ASSERT_NE(pilot, nullptr);
    DEPLOYMEK(gb, m.mek, pilot, 2);
    // The pilot goes back into the cockpit and takes the team number, and only the mecha is at the
    // head of the board's list.
    EXPECT_EQ(pilot->PARENT, m.cockpit);
    EXPECT_EQ(NATTVALUE(pilot, NAG_LOCATION, NAS_TEAM), 2);
    EXPECT_EQ(gb->MEKS, m.mek);
    EXPECT_TRUE(ONTHEMAP(m.mek));
    // A pilot who cannot board waits off the map.
    Tree u;
    Mecha n = build_mecha(u);
    u.list = nullptr;
    GEAR* second = EXTRACTPILOT(n.mek);
    // Without its cockpit the mecha has nowhere to put the pilot, who must then join gb->MEKS as a
    // gear of their own.
    REMOVEGEAR(n.body->SUBCOM, n.cockpit); // no seat left
    DEPLOYMEK(gb, n.mek, second, 2);
    EXPECT_EQ(second->PARENT, nullptr);
    EXPECT_FALSE(ONTHEMAP(second));
    EXPECT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, second));
    // The pilot is numbered before the mecha, so the mecha's number is the higher one.
    EXPECT_GT(NATTVALUE(n.mek, NAG_EPISODEDATA, NAS_UID),
              NATTVALUE(second, NAG_EPISODEDATA, NAS_UID));
}

} // namespace
} // namespace zk

namespace zk {
namespace {

using namespace zk::testing;

struct StepTest : ::testing::Test, BoardFixture {};

TEST_F(StepTest, ARunnerOutOfBreathSlowsDownWithoutMoving) {
    Tree t;
    GEAR* pc = build_character(t);
    t.list = nullptr;
    APPENDGEAR(gb->MEKS, pc);
    place(pc, 10, 10);
    SETNATT(pc, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    SETNATT(pc, NAG_ACTION, NAS_MOVEACTION, NAV_FULLSPEED);
    // Far more than a character has, so the current stamina is at or below 0.
    SETNATT(pc, NAG_CONDITION, NAS_STAMINADOWN, 30000);
    ASSERT_LE(CHARCURRENTSTAMINA(pc), 0);
    gb->COMTIME = 50;
    SETNATT(pc, NAG_ACTION, NAS_MOVESTART, 0);
    // Due exactly now, so the return of 0 comes from the lack of stamina and not from a step that
    // is still to come.
    SETNATT(pc, NAG_ACTION, NAS_MOVEETA, 50);
    EXPECT_EQ(ENACTMOVEMENT(gb, pc), 0);
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_X), 10);
}

// A walker switched to flying, with no flight gear, has no speed at all: its step still
// takes the shortest time, and when it falls due the gear crashes and is not due again
// on the next tick.
TEST_F(StepTest, AGearWithoutSpeedInItsModeTakesNoZeroTimeStep) {
    Mecha m = mecha(10, 10, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    ASSERT_EQ(CPHMOVERATE(m.mek, gb->SCALE), 0);
    EXPECT_GE(CALCMOVETIME(m.mek, gb), MINMOVETIME);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEETA, 10);
    gb->COMTIME = 10;
    EXPECT_EQ(ENACTMOVEMENT(gb, m.mek), EMR_CRASH);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_STOP);
    // The clock is at 10, so the next due time must be 12 or later.
    EXPECT_GT(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA), gb->COMTIME + 1);
}

TEST_F(StepTest, AJumpThatRanOutCrashes) {
    Mecha m = mecha(10, 10, 1);
    weightless(m.mek);
    SETNATT(m.mek, NAG_GEAROPS, NAS_MASSADJUST, 30);
    // Size 8 gives a jump time above 0, so flying is bounded by NAS_TIMELIMIT.
    GEAR* jets = sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 8);
    RESCALE(jets, m.mek->SCALE);
    SETNATT(jets, NAG_GEAROPS, NAS_MASSADJUST, -30000);
    ASSERT_GT(JUMPTIME(m.mek), 0);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    // The limit of 5 has already passed when the step falls due at 10.
    SETNATT(m.mek, NAG_ACTION, NAS_TIMELIMIT, 5);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEETA, 10);
    gb->COMTIME = 10;
    EXPECT_EQ(ENACTMOVEMENT(gb, m.mek), EMR_CRASH);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_STOP);
    // Both times count from the clock at 10: the gear waits 60 before its next call and 1000
    // before its next step.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 70);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA), 1010);
}

} // namespace
} // namespace zk
