// Robot building on a small board: what the builder pays, what the parts give, which
// robots come out sentient, and the names they get.
#include "tests/world/combat_fixtures.h"

#include "core/random.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/robotics.h"
#include "world/storyhooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zk {
namespace {

using testing::add;
using testing::CombatBoard;

struct Robotics : ::testing::Test, CombatBoard {
    GEAR* pc = nullptr;
    Robotics() {
        // This exact rank decides the builds. The last test overwrites it with -5 to turn the same
        // parts into a robot that cannot stand.
        pc = character(5, 5, 1, 15);
        SETNATT(pc, NAG_SKILL, NAS_ROBOTICS, 15);
        SETNATT(pc, NAG_SKILL, 30, 5); // Concentration: mental points to spare
        gb->COMTIME = 100;
    }
    ~Robotics() override {
        // The hooks outlive the fixture, so a NEWCID left in place would go on numbering
        // characters in later tests. The names the builds took are dropped for the same reason.
        story_hooks() = StoryHooks{};
        PURGE_CHECK_DUPLICATENAMES();
    }
    // A rich heap: repair fuel worth many build points, a light weapon, a sensor.
    GEAR* parts(GEAR** weapon = nullptr) {
        GEAR* list = nullptr;
        add(list, nullptr, GG_REPAIRFUEL, 0, 2000);
        GEAR* w = add(list, nullptr, GG_WEAPON, 1, 1);
        // Only a caller that wants to find the weapon again passes an address; the builder may
        // leave it out of the robot.
        if (weapon) *weapon = w;
        add(list, nullptr, GG_SENSOR, 1, 6);
        return list;
    }
    // Undoes what one build charges, strain and call time, so that every round of the loop starts
    // from the same state.
    void rest() {
        SETNATT(pc, NAG_CONDITION, NAS_MENTALDOWN, 0);
        SETNATT(pc, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    }
    // Follows the siblings with the loop and goes down into both child lists by recursion; an
    // empty list answers false, which ends the descent.
    static bool contains(GEAR* tree, GEAR* g) {
        for (GEAR* p = tree; p; p = p->NEXT)
            if (p == g || contains(p->SUBCOM, g) || contains(p->INVCOM, g)) return true;
        return false;
    }
};

TEST_F(Robotics, ABuildPaysStrainAndTimeAndGivesACompanionWithAUniqueName) {
    // Every new id is 77, so a value of 77 in (5, 0) tells the sentient robots from the drones,
    // and their feelings for the builder all add up under the single key (6, 77).
    story_hooks().NEWCID = [](GAMEBOARD*, GEAR*) { return 77; };
    std::set<std::string> names;
    int sentient = 0, drones = 0, armed = 0;
    // The outcome of a build is random, so it takes many rounds to meet both kinds and at least
    // one mounted weapon.
    for (int i = 0; i < 30; ++i) {
        rest();
        GEAR* weapon = nullptr;
        GEAR* robot = USEROBOTICS(gb, pc, parts(&weapon));
        ASSERT_NE(robot, nullptr);
        EXPECT_GE(NATTVALUE(pc, NAG_CONDITION, NAS_MENTALDOWN), 10);
        EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + REACTIONTIME(pc) * 10);
        EXPECT_EQ(robot->G, GG_CHARACTER);
        EXPECT_EQ(GEARSATTVALUE(robot, "JOB"), "ROBOT");
        EXPECT_EQ(GEARSATTVALUE(robot, "SDL_COLORS"), "80 80 85 170 155 230 6 42 120")
            << "no graphical screen: the fixed colours";
        EXPECT_EQ(NATTVALUE(robot, NAG_SKILL, NAS_WEIGHTLIFTING), 10);
        const std::string name = GEARSATTVALUE(robot, "NAME");
        EXPECT_NE(name.find('-'), std::string::npos) << name;
        // insert reports false for a name already in the set, so a repeat among the thirty fails
        // here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(CHECK_DUPLICATENAMES(name));
        if (contains(robot->SUBCOM, weapon)) ++armed;
        if (NATTVALUE(robot, 5, 0) == 77) {
            ++sentient;
            EXPECT_EQ(NATTVALUE(robot, NAG_CHARDESCRIPTION, NAS_SENTIENCE), NAV_ISCHARACTER);
            EXPECT_GT(robot->STAT[STAT_CHARM], 10);
            EXPECT_EQ(GEARSATTVALUE(robot, "SDL_SPRITE"), "");
        } else {
            ++drones;
            EXPECT_EQ(NATTVALUE(robot, NAG_CHARDESCRIPTION, NAS_SENTIENCE), NAV_ISMONSTER);
            EXPECT_EQ(robot->STAT[STAT_CHARM], 1);
            EXPECT_EQ(GEARSATTVALUE(robot, "SDL_SPRITE"), "monster_drone.png");
        }
        DISPOSEGEAR(robot);
    }
    EXPECT_GT(sentient, 0);
    EXPECT_GT(drones, 0);
    EXPECT_GT(armed, 0) << "a light weapon is mounted when the skill roll beats it";
    // Each sentient robot adds 50 and drones add nothing: four sentient ones would leave 200.
    EXPECT_EQ(NATTVALUE(pc, 6, 77), 50 * sentient) << "a sentient robot likes its maker";
}

TEST_F(Robotics, ABuilderWithNoMindLeftLosesThePartsAndSpendsNoTime) {
    SETNATT(pc, NAG_CONDITION, NAS_MENTALDOWN, 1000);
    EXPECT_EQ(USEROBOTICS(gb, pc, parts()), nullptr); // the sanitizer build sees the parts freed
    // The constructor never sets a call time, so 0 means the refused build left it alone.
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), 0);
    // Nobody to build: nothing happens, and the parts stay the caller's.
    GEAR* heap = parts();
    GEAR* lost = nullptr;
    EXPECT_EQ(USEROBOTICS(gb, lost, heap), nullptr);
    ASSERT_NE(heap, nullptr);
    DISPOSEGEAR(heap);
}

TEST_F(Robotics, ARobotThatCannotStandIsLostButTheWorkIsCharged) {
    // A negative Robotics rank caps every statistic below 1, and the strain leaves no
    // mind to fix them with.
    SETNATT(pc, NAG_SKILL, NAS_ROBOTICS, -5);
    SETNATT(pc, NAG_SKILL, 30, 0);
    // Set after skill 30 is cleared, because the mental total read here may depend on it.
    SETNATT(pc, NAG_CONDITION, NAS_MENTALDOWN, CHARMENTAL(pc) - 10);
    const int32_t xp = NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP);
    EXPECT_EQ(USEROBOTICS(gb, pc, parts()), nullptr);
    // The five points are earned although no robot is returned.
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP), xp + 5);
    EXPECT_GT(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), gb->COMTIME);
}

} // namespace
} // namespace zk
