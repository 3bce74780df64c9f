// Readiness, arcs and reach of weapons, the spending of shots and the to-hit modifiers.
#include "tests/world/combat_fixtures.h"

#include "rules/damage.h"
#include "world/readiness.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct WeaponUse : ::testing::Test, CombatBoard {};

// ARCCHECK needs only two points, a facing and an arc, so no board is built. In the wrapping case
// the target lies at (+5, -2) from the shooter: nearest to facing 0, yet still inside the front
// arc of facing 7, so the octant count has to wrap from 7 to 0. An unknown arc admits nothing,
// even straight ahead.
TEST(Arcs, OctantsOfEachArc) {
    struct Case {
        const char* what;
        int facing, x1, y1, arc;
        bool in;
    };
    // From (10, 10); facing 0 looks along +X, facing 2 along +Y.
    const Case cases[] = {
        {"ahead, narrow arc", 0, 15, 10, ARC_F90, true},
        {"behind, narrow arc", 0, 5, 10, ARC_F90, false},
        {"side, narrow arc", 0, 10, 15, ARC_F90, false},
        {"behind, wide arc", 0, 5, 10, ARC_F180, false},
        {"behind, all round", 0, 5, 10, ARC_360, true},
        {"ahead after turning", 2, 10, 15, ARC_F90, true},
        {"old front after turning", 2, 15, 10, ARC_F90, false},
        {"wraps past facing 0", 7, 15, 8, ARC_F90, true},
        {"an unknown arc", 0, 15, 10, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ARCCHECK(10, 10, c.facing, c.x1, c.y1, c.arc), c.in) << c.what;
}

TEST_F(WeaponUse, BurstShrinksToTheShotsLeft) {
    Mecha m = mecha(10, 10, 1);
    GEAR* gun = weapon(m.body, GS_BALLISTIC, 5);
    gun->STAT[STAT_MAGAZINE] = 10;
    gun->STAT[STAT_RECHARGE] = 2;
    GEAR* mag = magazine(gun, 10);
    SETNATT(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 7);
    gb->COMTIME = 100;
    GEAR* ammo = nullptr;
    // The value counts the shots after the first: 5 asks for six. With 10 in the magazine and 7
    // spent only three remain, so it comes back as 2 and the spent count reaches 10.
    int16_t atop = 5;
    ASSERT_TRUE(CLEARATTACK(gb, gun, ammo, atop));
    EXPECT_EQ(ammo, mag);
    EXPECT_EQ(atop, 2);
    EXPECT_EQ(NATTVALUE(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 10);
    // Recharge holds the time when the gun is ready again: 100 plus a wait of 30.
    EXPECT_EQ(NATTVALUE(gun, NAG_WEAPONMODIFIER, NAS_RECHARGE), 130);
    // Empty now, and on recharge: it fires no more.
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, gun));
    EXPECT_FALSE(CLEARATTACK(gb, gun, ammo, atop));
    // A failed call also resets ammo, which still pointed to mag.
    EXPECT_EQ(ammo, nullptr);
}

TEST_F(WeaponUse, RechargeBlocksUntilItsTime) {
    Mecha m = mecha(10, 10, 1);
    GEAR* beam = weapon(m.body, GS_BEAMGUN, 5);
    beam->STAT[STAT_RECHARGE] = 2;
    gb->COMTIME = 10;
    GEAR* ammo = nullptr;
    int16_t atop = 3;
    ASSERT_TRUE(CLEARATTACK(gb, beam, ammo, atop));
    // The wait is 60 here, against 30 for the ballistic gun above with the same STAT_RECHARGE.
    EXPECT_EQ(NATTVALUE(beam, NAG_WEAPONMODIFIER, NAS_RECHARGE), 70);
    gb->COMTIME = 69;
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, beam));
    // The last flag set to false leaves the recharge out of the check.
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, beam, true, true, false));
    gb->COMTIME = 70;
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, beam));
}

TEST_F(WeaponUse, ReadinessByKindAndPlace) {
    Mecha m = mecha(10, 10, 1);
    // Limbs are siblings in the mecha's SUBCOM list, so the first arm is found by walking NEXT.
    GEAR* arm = m.mek->SUBCOM;
    while (arm && !(arm->G == GG_MODULE && arm->S == GS_ARM))
        arm = arm->NEXT;
    ASSERT_NE(arm, nullptr);
    GEAR* sword = weapon(arm, GS_MELEE, 5);
    GEAR* gun = weapon(m.body, GS_BALLISTIC, 5);
    gun->STAT[STAT_MAGAZINE] = 10;
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, sword));
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, arm)) << "an arm strikes";
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, m.head)) << "a head does not";
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, gun)) << "a gun without ammunition";
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, gun, true, false, true)) << "unless ammunition is not asked";
    SETNATT(sword, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, sword)) << "switched off";
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, nullptr));
    // The pilot's own weapons stay silent while it sits inside the mecha.
    GEAR* pistol = weapon(m.pilot, GS_BALLISTIC, 1);
    EXPECT_FALSE(READYTOFIRE(gb, m.pilot, pistol));
}

TEST_F(WeaponUse, FormLockedMount) {
    Mecha m = mecha(10, 10, 1);
    GEAR* gun = weapon(m.body, GS_BEAMGUN, 5);
    SETSATT(m.body->SA, "TRANSFORM_CURRENT <2>");
    // The lock is looked up by the current form: form 2 finds TRANSFORM_WEAPON_LOCK_2 and the
    // mount is blocked, while form 1 finds no such key and is free, though the lock is still
    // stored.
    SETSATT(m.body->SA, "TRANSFORM_WEAPON_LOCK_2 <locked>");
    EXPECT_FALSE(READYTOFIRE(gb, m.mek, gun));
    // The first flag set to false skips the check of the mount.
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, gun, false, true, true));
    SETSATT(m.body->SA, "TRANSFORM_CURRENT <1>");
    EXPECT_TRUE(READYTOFIRE(gb, m.mek, gun));
}

TEST_F(WeaponUse, GrenadeOnlyFromTheGeneralInventory) {
    GEAR* pc = character(10, 10, 1);
    GEAR* grenade = inv(pc, GG_AMMO, GS_GRENADE, 5);
    grenade->STAT[STAT_AMMOPRESENT] = 2;
    EXPECT_TRUE(INGENERALINVENTORY(grenade));
    EXPECT_TRUE(READYTOFIRE(gb, pc, grenade));
    EXPECT_TRUE(MUSTBETHROWN(gb, pc, grenade, 12, 10));
    GEAR* arm = pc->SUBCOM;
    while (arm && !(arm->G == GG_MODULE && arm->S == GS_ARM))
        arm = arm->NEXT;
    ASSERT_NE(arm, nullptr);
    GEAR* hand = sub(arm, GG_HOLDER, GS_HAND, 1);
    // Both grenades have two shots left, so only the place differs: the first lies directly in the
    // character's inventory, this one in a hand.
    GEAR* held = inv(hand, GG_AMMO, GS_GRENADE, 5);
    held->STAT[STAT_AMMOPRESENT] = 2;
    EXPECT_FALSE(INGENERALINVENTORY(held));
    EXPECT_FALSE(READYTOFIRE(gb, pc, held));
}

TEST_F(WeaponUse, SkillOfEachAttack) {
    Mecha m = mecha(10, 10, 1);
    GEAR* pc = character(20, 20, 1);
    // The parent decides between mecha and personal skills: an arm is 4 on the mecha and 9 on the
    // character. The size v matters for mecha ballistics, where 10 still gives skill 1 and 11
    // gives 2. A UseSkill above zero replaces the derived number, while 0 falls back to it, 8 for
    // a character's melee weapon.
    struct Case {
        const char* what;
        GEAR* parent;
        int g, s, v;
        const char* use_skill;
        int16_t skill;
    };
    const Case cases[] = {
        {"mecha sword", m.body, GG_WEAPON, GS_MELEE, 5, nullptr, 3},
        {"light mecha gun", m.body, GG_WEAPON, GS_BALLISTIC, 10, nullptr, 1},
        {"heavy mecha gun", m.body, GG_WEAPON, GS_BALLISTIC, 11, nullptr, 2},
        {"mecha missiles", m.body, GG_WEAPON, GS_MISSILE, 3, nullptr, 2},
        {"mecha limb", m.body, GG_MODULE, GS_ARM, 5, nullptr, 4},
        {"pistol", pc, GG_WEAPON, GS_BEAMGUN, 2, nullptr, 6},
        {"fists", pc, GG_MODULE, GS_ARM, 2, nullptr, 9},
        {"own skill", pc, GG_WEAPON, GS_MELEE, 2, "UseSkill <26>", 26},
        {"a zero own skill counts nothing", pc, GG_WEAPON, GS_MELEE, 2, "UseSkill <0>", 8},
    };
    for (const Case& c : cases) {
        GEAR* w = sub(c.parent, c.g, c.s, c.v);
        if (c.use_skill) SETSATT(w->SA, c.use_skill);
        EXPECT_EQ(ATTACKSKILLNEEDED(w), c.skill) << c.what;
    }
    GEAR* grenade = inv(pc, GG_AMMO, GS_GRENADE, 5);
    grenade->STAT[STAT_GRENADESKILL] = 7;
    EXPECT_EQ(ATTACKSKILLNEEDED(grenade), 12) << "a character's grenade";
    EXPECT_EQ(ATTACKSKILLNEEDED(nullptr), 0);
}

// The range term alone: the same shot with a weapon of no range as the baseline.
TEST_F(WeaponUse, RangeBandsOfALongRangeWeapon) {
    Mecha a = mecha(10, 10, 1);
    GEAR* gun = weapon(a.body, GS_BEAMGUN, 5, 8);
    struct Case {
        int distance;
        int16_t term;
    };
    // For range 8, distances 3 and 4 are too close and cost 2 and 1, 5 and 8 gain 2, 12 and 16
    // (twice the range) change nothing, and 17 costs 3.
    const Case cases[] = {{3, -2}, {4, -1}, {5, 2}, {8, 2}, {12, 0}, {16, 0}, {17, -3}};
    for (const Case& c : cases) {
        Mecha t = mecha(10 + c.distance, 10, 2);
        // Set anew in each round, since the baseline call below leaves it at 0. The other terms
        // are the same in both calls and cancel in the difference.
        gun->STAT[STAT_RANGE] = 8;
        const int with_range = CALCTOTALMODIFIERS(gb, gun, t.mek, 0, "");
        gun->STAT[STAT_RANGE] = 0;
        const int baseline = CALCTOTALMODIFIERS(gb, gun, t.mek, 0, "");
        EXPECT_EQ(with_range - baseline, c.term) << "at " << c.distance;
        SETNATT(t.mek, NAG_LOCATION, NAS_X, 0); // off the map, out of later cases
    }
}

TEST_F(WeaponUse, ModifiersOfMovementScaleAndAim) {
    Mecha a = mecha(10, 10, 1);
    Mecha t = mecha(12, 10, 2);
    GEAR* gun = weapon(a.body, GS_BEAMGUN, 5, 0, 2);
    const int base = CALCTOTALMODIFIERS(gb, gun, t.mek, 0, "");
    // A stopped attacker aims better; one running flat out worse.
    SETNATT(a.mek, NAG_ACTION, NAS_MOVEACTION, NAV_FULLSPEED);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.mek, 0, ""), base - 6);
    // Back to a standstill, because base was taken before the attacker had any move action and the
    // checks below compare with it.
    SETNATT(a.mek, NAG_ACTION, NAS_MOVEACTION, NAV_STOP);
    // A called shot on the target's head is harder by the depth of the part.
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.head, 0, ""), base - PENALTYPERDEPTH);
    // A burst of five shots adds two, and more than ten shots add five.
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.mek, 4, ""), base + 2);
    // The fourth argument counts extra shots, so 4 is a burst of five and 12 one of thirteen.
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.mek, 12, ""), base + 5);
    // A smaller target is harder to hit, unless the attack is a blast.
    t.mek->SCALE = static_cast<int16_t>(gun->SCALE - 1);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.mek, 0, ""), base - PENALTYPERSCALE);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, t.mek, 0, "BLAST 2"), base);
    // Without a target or a weapon the sum is plain 0, not base.
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, gun, nullptr, 0, ""), 0);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, nullptr, t.mek, 0, ""), 0);
}

TEST_F(WeaponUse, MissilesAreGuidedBySensorsOnMechaOnly) {
    Mecha m = mecha(10, 10, 1);
    Mecha t = mecha(12, 10, 2);
    // Both weapons have range 0, the same size and the same target, so the difference leaves only
    // the guidance: missiles take the sensor rating where the beam takes targeting.
    GEAR* missiles = weapon(m.body, GS_MISSILE, 5, 0);
    GEAR* beam = weapon(m.body, GS_BEAMGUN, 5, 0);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, missiles, t.mek, 0, "") -
                  CALCTOTALMODIFIERS(gb, beam, t.mek, 0, ""),
              MECHASENSORRATING(m.mek) - MECHATARGETING(m.mek));
    // The same distance of 2 as above, but between characters, where missiles gain nothing over a
    // beam gun.
    GEAR* pc = character(20, 20, 1);
    GEAR* target = character(22, 20, 2);
    GEAR* launcher = weapon(pc, GS_MISSILE, 1, 0);
    GEAR* pistol = weapon(pc, GS_BEAMGUN, 1, 0);
    EXPECT_EQ(CALCTOTALMODIFIERS(gb, launcher, target, 0, ""),
              CALCTOTALMODIFIERS(gb, pistol, target, 0, ""));
}

} // namespace
} // namespace zk
