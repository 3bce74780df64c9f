// Repair points and the healing effect.
#include "tests/world/combat_fixtures.h"

#include "rules/damage.h"
#include "rules/pilots.h"
#include "rules/weapons.h"
#include "world/attack.h"
#include "world/repairpoints.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Repair : ::testing::Test, CombatBoard {};

TEST_F(Repair, PointsCountAndSpendTheDamageOfTheSkill) {
    GEAR* pc = character(20, 20, 1);
    // The second gear in the character's SUBCOM list serves as the wounded body part in both
    // tests.
    GEAR* body = pc->SUBCOM->NEXT;
    SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
    ASSERT_TRUE(NOTDESTROYED(body));
    // The skill of a wounded, not destroyed, body part.
    const int skill = REPAIRSKILLNEEDED(body);
    EXPECT_EQ(TOTALREPAIRABLEDAMAGE(pc, skill), 3);
    // Picks a skill number that differs from the right one, whichever that is.
    EXPECT_EQ(TOTALREPAIRABLEDAMAGE(pc, skill == 1 ? 2 : 1), 0) << "another skill mends nothing";
    int32_t rp = 2;
    APPLYREPAIRPOINTS(pc, skill, rp);
    // Two points mend two of the three damage, but the whole damage is charged: 2 - 3 = -1. In the
    // next round the last point of damage costs one of ten, leaving 9.
    EXPECT_EQ(NATTVALUE(body, NAG_DAMAGE, NAS_STRUCDAMAGE), 1);
    EXPECT_EQ(rp, -1) << "the points fell short of the damage they worked on";
    rp = 10;
    APPLYREPAIRPOINTS(pc, skill, rp);
    EXPECT_EQ(TOTALREPAIRABLEDAMAGE(pc, skill), 0);
    EXPECT_EQ(rp, 9);
    rp = 5;
    APPLYREPAIRPOINTS(nullptr, skill, rp);
    EXPECT_EQ(rp, 5);
    EXPECT_EQ(TOTALREPAIRABLEDAMAGE(nullptr, skill), 0);
}

TEST_F(Repair, HealingEffectAnnouncesOnlyWhatItHealed) {
    GEAR* pc = character(20, 20, 1);
    GEAR* body = pc->SUBCOM->NEXT;
    const int skill = REPAIRSKILLNEEDED(body);
    // The skill is written into the effect before the body is wounded, so the check below makes
    // sure that the wound has not changed it.
    const std::string fx = "2 1 " + std::to_string(skill) + " 0";
    HANDLEEFFECTSTRING(gb, nullptr, pc, fx, "");
    EXPECT_EQ(ATTACK_HISTORY, nullptr) << "nothing to heal, nothing said";
    SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
    ASSERT_EQ(REPAIRSKILLNEEDED(body), skill);
    HANDLEEFFECTSTRING(gb, nullptr, pc, fx, "");
    // The amount healed is not fixed here; it is enough that some damage went and that a single
    // announcement was made.
    EXPECT_LT(NATTVALUE(body, NAG_DAMAGE, NAS_STRUCDAMAGE), 3);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
}

} // namespace
} // namespace zk
