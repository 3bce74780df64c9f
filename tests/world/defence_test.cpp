// Defence rolls. An unmanned mecha rolls 0 on every skill, so its defences are exactly
// the bonuses of its equipment and the attack rolls of these tests can be set to match.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "rules/damage.h"
#include "tests/rules/gear_builder.h"
#include "world/defence.h"
#include "world/readiness.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Defence : ::testing::Test, CombatBoard {
    Mecha t = empty_mecha(12, 10, 2);
    std::string hiroll;

    GEAR* arm() const {
        for (GEAR* p = t.mek->SUBCOM; p; p = p->NEXT)
            if (p->G == GG_MODULE && p->S == GS_ARM) return p;
        return nullptr;
    }
    GEAR* shield(int bonus, int s = GS_PHYSICALSHIELD) {
        GEAR* sh = inv(arm(), GG_SHIELD, s, 5);
        RESCALE(sh, t.mek->SCALE);
        sh->STAT[STAT_SHIELDBONUS] = static_cast<int16_t>(bonus);
        return sh;
    }
    static ATTACKFLAGS flags(bool dodge, bool block, const char* atat = "") {
        ATTACKFLAGS af;
        af.CANDODGE = dodge;
        af.CANBLOCK = block;
        af.ATAT = atat;
        return af;
    }
};

TEST_F(Defence, TiesGoToTheDefender) {
    // Dodge rolls 0 against an attack of 0: dodged, and the shield is never raised.
    GEAR* sh = shield(5);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 0, flags(true, true), hiroll), 0);
    EXPECT_TRUE(ATTACK_DODGE);
    EXPECT_FALSE(ATTACK_PARRY);
    EXPECT_EQ(NATTVALUE(sh, NAG_WEAPONMODIFIER, NAS_RECHARGE), 0);
}

TEST_F(Defence, ShieldRollAgainstTheAttack) {
    struct Case {
        const char* what;
        int16_t attack;
        bool parried;
    };
    const Case cases[] = {
        {"lower attack", 7, true}, {"equal attack", 8, true}, {"higher attack", 9, false}};
    for (const Case& c : cases) {
        GEAR* sh = shield(8);
        gb->COMTIME = 100;
        EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, c.attack, flags(true, true), hiroll), 8)
            << c.what;
        EXPECT_EQ(ATTACK_PARRY, c.parried) << c.what;
        EXPECT_FALSE(ATTACK_DODGE) << c.what;
        // Up for twenty seconds whatever the outcome, so a second attack finds no shield.
        EXPECT_EQ(NATTVALUE(sh, NAG_WEAPONMODIFIER, NAS_RECHARGE), 120) << c.what;
        EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, c.attack, flags(true, true), hiroll), 0)
            << c.what;
        REMOVEGEAR(arm()->INVCOM, sh);
    }
}

TEST_F(Defence, LaterDefencesOnlyWhileStillBeaten) {
    // A point-defence gun of no power and no skill rolls exactly its accuracy.
    shield(8);
    GEAR* pd = weapon(t.body, GS_BEAMGUN, 0, 5, 10);
    SETSATT(pd->SA, "TYPE <INTERCEPT>");
    ATTACKFLAGS af = flags(false, true);
    af.CANINTERCEPT = true;
    // The shield holds: the gun is never tried and stays ready.
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 5, af, hiroll), 8);
    EXPECT_EQ(NATTVALUE(pd, NAG_WEAPONMODIFIER, NAS_RECHARGE), 0);
    // The shield is still coming up; the gun shoots the attack down and recharges.
    gb->COMTIME = 5;
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 9, af, hiroll), 10);
    EXPECT_TRUE(ATTACK_PARRY);
    EXPECT_GT(NATTVALUE(pd, NAG_WEAPONMODIFIER, NAS_RECHARGE), 5);
}

TEST_F(Defence, NoMetalNeverTouchesAMetalTarget) {
    GEAR* sh = shield(8);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 30000, flags(true, true, "NOMETAL"), hiroll),
              256);
    EXPECT_TRUE(ATTACK_DODGE);
    EXPECT_EQ(NATTVALUE(sh, NAG_WEAPONMODIFIER, NAS_RECHARGE), 0) << "no roll, no recharge";
    // Flesh is another matter.
    SETNATT(t.mek, NAG_GEAROPS, NAS_MATERIAL, NAV_MEAT);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 30000, flags(true, true, "NOMETAL"), hiroll), 8);
}

TEST_F(Defence, NothingAllowedNothingRolled) {
    shield(8);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, nullptr, 1, ATTACKFLAGS{}, hiroll), 0);
    EXPECT_FALSE(ATTACK_DODGE || ATTACK_PARRY || ATTACK_RESIST);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, nullptr, nullptr, 1, flags(true, true), hiroll), 0);
}

TEST_F(Defence, ShieldOfASmallerScaleCannotBlock) {
    Mecha a = mecha(10, 10, 1);
    GEAR* gun = weapon(a.body, GS_BALLISTIC, 5);
    GEAR* sh = shield(8);
    sh->SCALE = static_cast<int16_t>(gun->SCALE - 1);
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, gun, 30000, flags(false, true), hiroll), 0);
    sh->SCALE = gun->SCALE;
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, gun, 30000, flags(false, true), hiroll), 8);
    // A wrecked arm keeps its shield out of reach.
    wreck(arm());
    gb->COMTIME += 100;
    EXPECT_EQ(ATTEMPTDEFENSES(gb, t.mek, gun, 30000, flags(false, true), hiroll), 0);
}

TEST_F(Defence, EnergyShieldAndEnergySword) {
    Mecha a = mecha(10, 10, 1);
    GEAR* sword = weapon(a.body, GS_EMELEE, 5);
    GEAR* sh = shield(30000, GS_ENERGYSHIELD);
    sh->V = 3;
    ATTACK_ATTACKERDAMAGE = 0;
    ATTEMPTDEFENSES(gb, t.mek, sword, 10, flags(false, true), hiroll);
    EXPECT_TRUE(ATTACK_PARRY);
    // The sword cuts into the shield and the shield burns the sword.
    EXPECT_GT(
        NATTVALUE(sh, NAG_DAMAGE, NAS_STRUCDAMAGE) + NATTVALUE(sh, NAG_DAMAGE, NAS_ARMORDAMAGE), 0);
    EXPECT_GT(ATTACK_ATTACKERDAMAGE, 0);
}

TEST_F(Defence, PhysicalShieldSparesAGun) {
    Mecha a = mecha(10, 10, 1);
    GEAR* gun = weapon(a.body, GS_BALLISTIC, 5);
    shield(30000);
    ATTACK_ATTACKERDAMAGE = 0;
    ATTEMPTDEFENSES(gb, t.mek, gun, 10, flags(false, true), hiroll);
    EXPECT_TRUE(ATTACK_PARRY);
    EXPECT_EQ(ATTACK_ATTACKERDAMAGE, 0);
    EXPECT_EQ(NATTVALUE(gun, NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
}

TEST_F(Defence, DebugPrintNamesTheBestDefence) {
    zk::test::Switch print(CHEAT_PRINT_ATTEMPTDEFENSES, true);
    shield(8);
    CLEARATTACKHISTORY();
    ATTEMPTDEFENSES(gb, t.mek, nullptr, 30000, flags(true, true), hiroll);
    EXPECT_FALSE(hiroll.empty());
    EXPECT_NE(hiroll, DRAIN_MARKER);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
}

} // namespace
} // namespace zk
