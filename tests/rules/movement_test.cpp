/*
 * Speeds are checked from the bottom up: raw values for each way of moving, then the capped
 * BASEMOVERATE, then rates adjusted for the current action, seconds per tile, and which orders are
 * legal. Where mass has to be an exact input, weightless is called on the tree first and one
 * NAS_MASSADJUST is then set on the mecha, in that order. Parts added later bring their own mass
 * and need their own adjustment. Within a test, wrecked parts and stored modes carry over to later
 * assertions.
 */
#include "rules/movement.h"

#include "rules/damage.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

// A character without leg modules walks at Speed x 4 before the soft cap, which makes
// the cap itself visible: raw speed in, capped speed out.
TEST(Movement, SoftCapOfWalkingSpeed) {
    struct Case {
        int16_t speed;
        int16_t walk;
    };
    // The cap is graded: the first 50 pass whole, the next 100 count half and what follows a
    // quarter or less. Raw 100 becomes 50 + 50 / 2 = 75, and raw 300 becomes 50 + 50 + 150 / 4 =
    // 137.
    const Case cases[] = {{10, 40}, {25, 75}, {75, 137}, {250, 215}};
    for (const Case& c : cases) {
        Tree t;
        GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
        pc->STAT[STAT_SPEED] = c.speed;
        EXPECT_EQ(CALCWALK(pc), c.speed * 4) << c.speed;
        EXPECT_EQ(BASEMOVERATE(pc, MM_WALK), c.walk) << c.speed;
    }
}

TEST(Movement, MechaWalkSpeedFromMass) {
    struct Case {
        int form;
        int32_t mass_adjust; // 0: weightless parts
        int16_t walk;
    };
    // The form alone is worth 20 between the first two rows. A mass of 1000 slows the mecha to 20
    // but does not stop it.
    const Case cases[] = {{GS_BATTROID, 0, 73}, {GS_ZOANOID, 0, 93}, {GS_BATTROID, 1000, 20}};
    for (const Case& c : cases) {
        Tree t;
        Mecha m = build_mecha(t, c.form, 5, 2);
        weightless(t.list);
        SETNATT(m.mek->NA, NAG_GEAROPS, NAS_MASSADJUST, c.mass_adjust);
        EXPECT_EQ(CALCWALK(m.mek), c.walk) << c.form << " " << c.mass_adjust;
    }
}

TEST(Movement, LegsAndGyroscope) {
    struct Case {
        const char* what;
        int legs;
        int lost;
        bool wreck_gyro;
        bool walks;
    };
    // More than half of the legs must work: three of four will do, two of four or one of two will
    // not. Losing the gyroscope stops a two-legged mecha even with both legs intact.
    const Case cases[] = {
        {"two legs", 2, 0, false, true},
        {"two legs, one lost", 2, 1, false, false},
        {"four legs, one lost", 4, 1, false, true},
        {"four legs, two lost", 4, 2, false, false},
        {"four legs, three lost", 4, 3, false, false},
        {"no legs", 0, 0, false, false},
        {"no gyroscope", 2, 0, true, false},
    };
    for (const Case& c : cases) {
        Tree t;
        Mecha m = build_mecha(t, GS_BATTROID, 5, c.legs);
        for (int i = 0; i < c.lost; ++i)
            wreck(m.legs[i]);
        if (c.wreck_gyro) wreck(m.gyro);
        EXPECT_EQ(CALCWALK(m.mek) > 0, c.walks) << c.what;
    }
}

TEST(Movement, LostLegPointsSlowAWalker) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5, 4);
    weightless(t.list);
    // Four legs give 20 points where 8 are needed; three small legs give fewer than needed.
    for (int i = 0; i < 4; ++i)
        m.legs[i]->V = 1;
    const int have = COUNTACTIVEPOINTS(m.mek, GG_MODULE, GS_LEG);
    ASSERT_LT(have, NEEDEDLEGPOINTS(m.mek));
    // Four points where 8 are needed give 73 * 4 / 8 = 36. Multiplying first matters, as 4 / 8
    // alone would be 0 in whole numbers.
    EXPECT_EQ(CALCWALK(m.mek), 73 * have / NEEDEDLEGPOINTS(m.mek));
}

TEST(Movement, NeededPoints) {
    Tree t;
    GEAR* small = add(t.list, nullptr, GG_MECHA, 0, 1);
    GEAR* big = add(t.list, nullptr, GG_MECHA, 0, 6);
    EXPECT_EQ(NEEDEDLEGPOINTS(small), 2);
    EXPECT_EQ(NEEDEDLEGPOINTS(big), 10);
    EXPECT_EQ(NEEDEDWHEELPOINTS(big), 10);
    EXPECT_EQ(NEEDEDLEGPOINTS(nullptr), 0);
}

// Skimming on hover jets: thrust per point, halved without a gyroscope; nothing without mass.
TEST(Movement, SkimAndFlight) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5, 2);
    EXPECT_EQ(CALCSKIM(m.mek), 0);
    GEAR* jets = sub(m.legs[0], GG_MOVESYS, GS_HOVERJETS, 10);
    const int32_t mass = GEARMASS(m.mek);
    ASSERT_GT(mass, 0);
    const int64_t thrust = COUNTTHRUSTPOINTS(m.mek, MM_SKIM, m.mek->SCALE);
    EXPECT_EQ(thrust, 75 * 10);
    const int32_t skim = CALCSKIM(m.mek);
    // Thrust below the mass does not lift at all; otherwise the speed is ten times thrust over
    // mass.
    EXPECT_EQ(skim, thrust >= mass ? 10 * thrust / mass : 0);
    wreck(m.gyro);
    EXPECT_EQ(CALCSKIM(m.mek), skim / 2);
    EXPECT_EQ(CALCFLY(m.mek, true), 0);
    // A jet carried in the mecha's cargo does not push it.
    inv(m.mek, GG_MOVESYS, GS_HOVERJETS, 10);
    // The thrust is compared and not the speed, since the extra cargo adds mass.
    EXPECT_EQ(COUNTTHRUSTPOINTS(m.mek, MM_SKIM, m.mek->SCALE), thrust);
    wreck(jets);
    EXPECT_EQ(COUNTTHRUSTPOINTS(m.mek, MM_SKIM, m.mek->SCALE), 0);
}

TEST(Movement, WeightlessGearsDoNotSkimOrFly) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5, 2);
    sub(m.legs[0], GG_MOVESYS, GS_HOVERJETS, 10);
    sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 10);
    sub(m.legs[0], GG_MOVESYS, GS_OVERCHARGERS, 10);
    // Comes after the jets are fitted so that their mass goes too. With a total of 0, thrust over
    // mass would divide by zero, and the answer has to be 0.
    weightless(t.list);
    ASSERT_EQ(GEARMASS(m.mek), 0);
    EXPECT_EQ(CALCSKIM(m.mek), 0);
    EXPECT_EQ(CALCFLY(m.mek, true), 0);
    EXPECT_EQ(OVERCHARGEBONUS(m.mek), 0);
}

TEST(Movement, FlightSpeedsAndJumps) {
    // Thrust over mass that gives a raw flight speed of 120: a jumper, not a flyer.
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5, 2);
    weightless(t.list);
    SETNATT(m.mek->NA, NAG_GEAROPS, NAS_MASSADJUST, 30);
    GEAR* jets = sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 8);
    // These jets came after weightless, so a large negative adjustment holds their mass at 0. The
    // total stays 30 even when V is changed below.
    SETNATT(jets->NA, NAG_GEAROPS, NAS_MASSADJUST, -30000);
    ASSERT_EQ(GEARMASS(m.mek), 30);
    ASSERT_EQ(FLIGHTTHRUST(m.mek), 90 * 8 / 2); // fewer wing points than its size
    EXPECT_EQ(CALCFLY(m.mek, false), 120);
    EXPECT_EQ(CALCFLY(m.mek, true), 150);
    // Uses the higher figure of 150, capped to 50 + 100 / 2 = 100; 120 would have given 85.
    EXPECT_EQ(BASEMOVERATE(m.mek, MM_FLY), 100);
    EXPECT_EQ(JUMPTIME(m.mek), 60);
    jets->V = 20; // now a true flyer
    EXPECT_EQ(JUMPTIME(m.mek), 0);
    jets->V = 1; // too weak to leave the ground
    EXPECT_EQ(CALCFLY(m.mek, true), 0);
}

TEST(Movement, FormLimitsAndModes) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_SPEED] = 22; // raw 88
    EXPECT_EQ(BASEMOVERATE(pc, MM_WALK), 69);
    Mecha g = build_mecha(t, GS_GERWALK, 5, 2);
    weightless(g.mek);
    // Raw 73: soft cap to 50 + 11 = 61, then the Gerwalk limit 60 + 0.
    EXPECT_EQ(BASEMOVERATE(g.mek, MM_WALK), 60);
    Mecha car = build_mecha(t, GS_GROUNDCAR, 5, 2);
    EXPECT_EQ(BASEMOVERATE(car.mek, MM_WALK), 0); // a ground car has no walk mode
    EXPECT_EQ(BASEMOVERATE(car.mek, 0), 0);
    EXPECT_EQ(BASEMOVERATE(car.mek, 5), 0);
    GEAR* prop = add(t.list, nullptr, GG_MODULE, GS_LEG, 5);
    EXPECT_EQ(BASEMOVERATE(prop, MM_WALK), 0); // not a master
}

TEST(Movement, GearUpPicksTheFirstModeWithSpeed) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5, 2);
    sub(m.body, GG_MOVESYS, GS_FLIGHTJETS, 30);
    weightless(t.list);
    SETNATT(m.mek->NA, NAG_GEAROPS, NAS_MASSADJUST, 30);
    // The jets could fly it already, yet walking is tried first; flight is chosen only after both
    // legs are gone.
    GEARUP(m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEMODE), MM_WALK);
    wreck(m.legs[0]);
    wreck(m.legs[1]);
    GEARUP(m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEMODE), MM_FLY);
    Tree t2;
    Mecha still = build_mecha(t2, GS_BATTROID, 5, 0);
    // A stale mode is stored first, so the 0 read afterwards proves that GEARUP clears it when
    // nothing works.
    SETNATT(still.mek->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    GEARUP(still.mek);
    EXPECT_EQ(NATTVALUE(still.mek, NAG_ACTION, NAS_MOVEMODE), 0);
    EXPECT_FALSE(HASATLEASTONEVALIDMOVEMODE(still.mek));
}

TEST(Movement, SecondsPerTile) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_SPEED] = 10; // walks at 40
    SETNATT(pc->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    SETNATT(pc->NA, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    struct Case {
        int map_scale;
        int16_t cph;
    };
    for (const Case& c : {Case{0, 15}, Case{1, 30}, Case{2, 60}}) {
        EXPECT_EQ(CPHMOVERATE(pc, c.map_scale), c.cph) << c.map_scale;
    }
    pc->SCALE = 2;
    EXPECT_EQ(CPHMOVERATE(pc, 0), 3);
    pc->SCALE = 0;
    pc->STAT[STAT_SPEED] = 100; // walks at 400 before the cap, fast enough to hit the floor
    SETNATT(pc->NA, NAG_ACTION, NAS_MOVEACTION, NAV_FULLSPEED);
    EXPECT_EQ(CPHMOVERATE(pc, 0), MINCPH);
    EXPECT_EQ(SPEEDOMETER(pc), ADJUSTEDMOVERATE(pc, MM_WALK, NAV_FULLSPEED));
    SETNATT(pc->NA, NAG_ACTION, NAS_MOVEACTION, NAV_STOP);
    EXPECT_EQ(SPEEDOMETER(pc), 0);
    EXPECT_EQ(CPHMOVERATE(nullptr, 0), 0);
}

TEST(Movement, AdjustedRates) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_SPEED] = 10;
    // Full speed is one and a half times the base 40, and turning counts as eight times. Without
    // wheels the base is 0, so a turn in MM_ROLL gives 0 as well.
    EXPECT_EQ(ADJUSTEDMOVERATE(pc, MM_WALK, NAV_NORMSPEED), 40);
    EXPECT_EQ(ADJUSTEDMOVERATE(pc, MM_WALK, NAV_FULLSPEED), 60);
    EXPECT_EQ(ADJUSTEDMOVERATE(pc, MM_WALK, NAV_TURNLEFT), 320);
    EXPECT_EQ(ADJUSTEDMOVERATE(pc, MM_ROLL, NAV_TURNRIGHT), 0);
}

// Move orders in flight: a jumper versus a flyer that can or cannot hover.
TEST(Movement, MoveLegality) {
    Tree t;
    GEAR* walker = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    walker->STAT[STAT_SPEED] = 10;
    EXPECT_TRUE(MOVELEGAL(walker, MM_WALK, NAV_REVERSE, 0));
    EXPECT_FALSE(MOVELEGAL(walker, MM_SKIM, NAV_REVERSE, 0));
    EXPECT_FALSE(MOVELEGAL(walker, MM_WALK, NAV_HOVER, 0));
    // The walker has no hover jets, yet the order is legal: this check judges the order, not
    // whether there is any speed.
    EXPECT_TRUE(MOVELEGAL(walker, MM_SKIM, NAV_FULLSPEED, 0));

    Mecha j = build_mecha(t, GS_BATTROID, 5, 2);
    weightless(j.mek);
    SETNATT(j.mek->NA, NAG_GEAROPS, NAS_MASSADJUST, 30);
    GEAR* jets = sub(j.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 8);
    SETNATT(jets->NA, NAG_GEAROPS, NAS_MASSADJUST, -30000);
    ASSERT_GT(JUMPTIME(j.mek), 0);
    // Takeoff has to wait until the time argument passes 100: 100 itself is refused and 101
    // accepted.
    SETNATT(j.mek->NA, NAG_ACTION, NAS_JUMPRECHARGE, 100);
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_TURNLEFT, 0));
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_FULLSPEED, 0));
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_HOVER, 0));
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_NORMSPEED, 100));
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_NORMSPEED, 101));
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_STOP, 0));
    // Now the jump is under way, so going on is legal at time 0 despite the recharge, while
    // turning no longer is.
    SETNATT(j.mek->NA, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_NORMSPEED, 0));
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_TURNRIGHT, 0));

    jets->V = 30; // a true flyer without skim thrust may not stop
    ASSERT_EQ(JUMPTIME(j.mek), 0);
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_STOP, 0));
    EXPECT_FALSE(MOVELEGAL(j.mek, MM_FLY, NAV_HOVER, 0));
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_FULLSPEED, 0));
    GEAR* hover = sub(j.legs[1], GG_MOVESYS, GS_HOVERJETS, 10);
    // Keeps the mass at 30, so that only the new skim thrust changes the answer.
    SETNATT(hover->NA, NAG_GEAROPS, NAS_MASSADJUST, -30000);
    EXPECT_TRUE(MOVELEGAL(j.mek, MM_FLY, NAV_HOVER, 0));
    SETNATT(j.mek->NA, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
    // This overload reads the mode from NAS_MOVEMODE. Stopping in flight is legal here because the
    // mecha can now hover.
    EXPECT_TRUE(MOVELEGAL(j.mek, NAV_STOP, 0));
    EXPECT_FALSE(MOVELEGAL(nullptr, MM_WALK, NAV_STOP, 0));
}

TEST(Movement, MoveDescription) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_SPEED] = 10;
    // Searching for the figure leaves the wording of the mode name free; a mode without speed
    // reads NA and an unknown one gives no text.
    EXPECT_NE(MOVEDESC(pc, MM_WALK).find(": 40"), std::string::npos);
    EXPECT_NE(MOVEDESC(pc, MM_FLY).find(": NA"), std::string::npos);
    EXPECT_EQ(MOVEDESC(pc, 9), "");
}

} // namespace
} // namespace zk
