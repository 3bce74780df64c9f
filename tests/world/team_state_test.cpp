/*
 * Checks how a board cleans up its teams, spreads hostility between them, binds pilots to mecha
 * and counts active masters. Each test starts from a fresh board with a scene gear, because team()
 * hangs team gears under gb->SCENE. Mecha join a team by the number stored on them, so a team can
 * have members without a team gear, and several tests turn on that difference.
 */
#include "tests/world/world_fixtures.h"

#include "rules/ruledefs.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct TeamTest : ::testing::Test, BoardFixture {
    TeamTest() { scene(); }
    // Reputation axes lie under negated keys: axis 2 is read from -2.
    int32_t rep(GEAR* pilot, int axis) { return NATTVALUE(pilot, NAG_CHARDESCRIPTION, -axis); }
};

TEST_F(TeamTest, ObsoleteTeamsGoUnlessTheyServe) {
    GEAR* empty = team(5);
    GEAR* named = team(6);
    SETSATT(named, "NAME <Watchmen>");
    GEAR* monsters = team(7);
    monsters->STAT[STAT_WANDERMON] = 1;
    GEAR* player = team(1);
    GEAR* manned = team(8);
    // This mecha is all that keeps team 8, which has neither a name nor STAT_WANDERMON.
    mecha(10, 10, 8);
    // Stored on team 1 but keyed by team 5, so removing team 5 has to clear it here as well.
    SETNATT(player, NAG_SIDEREACTION, 5, NAV_AREENEMIES);
    DELETEOBSOLETETEAMS(gb);
    EXPECT_EQ(LOCATETEAM(gb, 5), nullptr);
    EXPECT_EQ(NATTVALUE(player, NAG_SIDEREACTION, 5), 0) << "reactions toward it are forgotten";
    EXPECT_EQ(LOCATETEAM(gb, 6), named);
    EXPECT_EQ(LOCATETEAM(gb, 7), monsters);
    EXPECT_EQ(LOCATETEAM(gb, 1), player);
    EXPECT_EQ(LOCATETEAM(gb, 8), manned);
    (void)empty;
}

TEST_F(TeamTest, SafeAreaMarksObsoleteTeamsInsteadOfFreeing) {
    GEAR* empty = team(5);
    // The query itself marks team 5: its G is overwritten, so LOCATETEAM no longer finds it.
    EXPECT_TRUE(ISSAFEAREA(gb));
    EXPECT_EQ(empty->G, GG_DISPOSEGEAR) << "still linked, marked for the next purge";
    EXPECT_EQ(gb->SCENE->SUBCOM, empty);
    EXPECT_EQ(LOCATETEAM(gb, 5), nullptr);
    Mecha enemy = mecha(5, 5, 2);
    EXPECT_FALSE(ISSAFEAREA(gb));
    wreck(enemy.pilot);
    EXPECT_TRUE(ISSAFEAREA(gb));
    SETSATT(gb->SCENE, "SPECIAL <UNSAFE>");
    EXPECT_FALSE(ISSAFEAREA(gb));
    EXPECT_FALSE(ISSAFEAREA(nullptr));
}

TEST_F(TeamTest, AttackingANeutralTeamIsVillainy) {
    Mecha us = mecha(10, 10, 1);
    Mecha them = mecha(20, 20, 5);
    // Without team gears nothing can hold the declaration, so the next attack is charged again:
    // axis 1 goes from -25 to -50, axis 2 from -5 to -10.
    DECLARATIONOFHOSTILITIES(gb, 1, 5);
    EXPECT_EQ(rep(us.pilot, 2), -5);
    EXPECT_EQ(rep(us.pilot, 1), -25);
    EXPECT_EQ(rep(them.pilot, 1), 0);
    EXPECT_EQ(triggers(), std::vector<std::string>{"PLAYERVILLAIN"});
    // With team gears the sides are now declared: a second attack costs nothing more.
    GEAR* t1 = team(1);
    GEAR* t5 = team(5);
    GEAR* t3 = team(3);
    SETNATT(t3, NAG_SIDEREACTION, 5, NAV_AREALLIES);
    DECLARATIONOFHOSTILITIES(gb, 1, 5);
    EXPECT_EQ(NATTVALUE(t1, NAG_SIDEREACTION, 5), NAV_AREENEMIES);
    EXPECT_EQ(NATTVALUE(t5, NAG_SIDEREACTION, 1), NAV_AREENEMIES);
    EXPECT_EQ(NATTVALUE(t3, NAG_SIDEREACTION, 1), NAV_AREENEMIES) << "an ally of the victim";
    EXPECT_EQ(rep(us.pilot, 1), -50) << "neither side had declared before this attack";
    DECLARATIONOFHOSTILITIES(gb, 1, 5);
    EXPECT_EQ(rep(us.pilot, 1), -50);
    EXPECT_EQ(rep(us.pilot, 2), -10);
    // Team 0 on either side changes nothing.
    DECLARATIONOFHOSTILITIES(gb, 0, 5);
    DECLARATIONOFHOSTILITIES(gb, 1, 0);
    EXPECT_EQ(rep(us.pilot, 2), -10);
}

TEST_F(TeamTest, PilotsBoardLeaveAndBind) {
    Mecha a = mecha(10, 10, 1);
    Mecha b = mecha(11, 10, 1);
    GEAR* pilot = EXTRACTPILOT(a.mek);
    ASSERT_EQ(pilot, a.pilot);
    EXPECT_EQ(pilot->PARENT, nullptr);
    EXPECT_EQ(a.cockpit->SUBCOM, nullptr);
    EXPECT_EQ(EXTRACTPILOT(a.mek), nullptr);
    // The pilot needs a name first, since the binding is a "pilot" attribute on the mecha that is
    // matched against it.
    SETSATT(pilot, "NAME <Ria>");
    ASSERT_TRUE(BOARDMECHA(a.mek, pilot));
    EXPECT_EQ(a.cockpit->SUBCOM, pilot);
    EXPECT_EQ(EXTRACTPILOT(pilot), nullptr) << "a character is not a vehicle";

    ASSOCIATEPILOTMEK(gb->MEKS, pilot, a.mek);
    EXPECT_EQ(FINDPILOTSMECHA(gb->MEKS, pilot), a.mek);
    // Binding to a second mecha clears the first, so the pilot keeps one mecha.
    ASSOCIATEPILOTMEK(gb->MEKS, pilot, b.mek);
    EXPECT_EQ(GEARSATTVALUE(a.mek, "pilot"), "");
    EXPECT_EQ(FINDPILOTSMECHA(gb->MEKS, pilot), b.mek);
    SETSATT(b.mek, "pilot <RIA>");
    EXPECT_EQ(FINDPILOTSMECHA(gb->MEKS, pilot), b.mek) << "names compare without case";
}

TEST_F(TeamTest, ActiveMastersCountByStoredTeam) {
    Mecha a = mecha(10, 10, 1);
    // Team -3 is counted under its own number here, though it sides with team 1.
    mecha(11, 10, -3);
    Mecha off = mecha(0, 0, 1);
    EXPECT_EQ(NUMACTIVEMASTERS(gb, 1), 1) << "off the map and lancemates do not count";
    EXPECT_EQ(NUMACTIVEMASTERS(gb, -3), 1);
    wreck(a.pilot);
    EXPECT_EQ(NUMACTIVEMASTERS(gb, 1), 0);
    EXPECT_EQ(NUMOPERATIONALMASTERS(gb, 1), 0);
    EXPECT_EQ(NUMACTIVEMASTERS(nullptr, 1), 0);
    (void)off;
}

} // namespace
} // namespace zk
