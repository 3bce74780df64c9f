// One gear attacks another on a small board: the kinds of attack, the spent shots and
// call times, thrown weapons, and effect strings.
#include "tests/world/combat_fixtures.h"

#include "rules/damage.h"
#include "rules/pilots.h"
#include "world/attack.h"
#include "world/readiness.h"
#include "world/vision.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

// Guns wait for their reload while the clock stands at the start, so it runs here.
struct Attack : ::testing::Test, CombatBoard {
    Mecha a = mecha(10, 10, 1);
    Attack() { gb->COMTIME = 10; }

    GEAR* gun(int shots = 10) {
        GEAR* g = weapon(a.body, GS_BALLISTIC, 5, 8);
        g->STAT[STAT_MAGAZINE] = 10;
        g->STAT[STAT_RECHARGE] = 2;
        magazine(g, shots);
        return g;
    }
};

TEST_F(Attack, DirectFireSpendsTheShotAndTheTurn) {
    Mecha t = mecha(14, 10, 2);
    GEAR* g = gun();
    gb->COMTIME = 50;
    DOATTACK(gb, g, t.mek, 0, 0, 0, 0, 0);
    EXPECT_FALSE(ATTACK_ERROR);
    EXPECT_EQ(NATTVALUE(g->SUBCOM, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 1);
    EXPECT_EQ(NATTVALUE(a.mek, NAG_ACTION, NAS_CALLTIME), 50 + REACTIONTIME(a.mek));
    // The shot and the announcement come at step 0, the outcome at step 1.
    EXPECT_EQ(count_lines("ANIM_0_"), 1);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
    EXPECT_GE(count_lines("ANNOUNCE_1_"), 1);
    EXPECT_TRUE(AREENEMIES(gb, 2, 1));
}

TEST_F(Attack, WeaponOnRechargeDoesNothing) {
    Mecha t = mecha(14, 10, 2);
    GEAR* g = gun();
    gb->COMTIME = 50;
    SETNATT(g, NAG_WEAPONMODIFIER, NAS_RECHARGE, 60);
    SETNATT(a.mek, NAG_ACTION, NAS_CALLTIME, 7);
    DOATTACK(gb, g, t.mek, 0, 0, 0, 0, 0);
    EXPECT_TRUE(ATTACK_ERROR);
    EXPECT_EQ(ATTACK_HISTORY, nullptr);
    EXPECT_EQ(NATTVALUE(a.mek, NAG_ACTION, NAS_CALLTIME), 7);
    EXPECT_EQ(NATTVALUE(g->SUBCOM, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 0);
    DOATTACK(gb, nullptr, t.mek, 0, 0, 0, 0, 0);
}

TEST_F(Attack, ShotAtAnEmptySpot) {
    GEAR* g = gun();
    DOATTACK(gb, g, nullptr, 14, 12, 0, 0, 0);
    EXPECT_FALSE(ATTACK_ERROR);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
    // The shot at step 0 and the hit on the ground at step 1.
    EXPECT_EQ(count_lines("ANIM_0_"), 1);
    EXPECT_EQ(count_lines("ANIM_1_"), 1);
}

TEST_F(Attack, SwarmSharesItsShots) {
    GEAR* g = gun(60);
    SETSATT(g->SA, "TYPE <SWARM>");
    const int spots[8][2] = {{14, 7}, {15, 7}, {14, 8},  {15, 8},
                             {14, 9}, {15, 9}, {14, 10}, {15, 10}};
    struct Case {
        int targets, atop, shots;
    };
    const Case cases[] = {{3, 6, 3}, {8, 6, 7}, {1, 3, 1}, {0, 3, 0}};
    for (const Case& c : cases) {
        std::vector<GEAR*> targets;
        for (int i = 0; i < c.targets; ++i) {
            Mecha t = mecha(spots[i][0], spots[i][1], 2);
            REVEALMEK(gb, t.mek, a.mek);
            targets.push_back(t.mek);
        }
        SETNATT(g, NAG_WEAPONMODIFIER, NAS_RECHARGE, 0);
        DOATTACK(gb, g, nullptr, 14, 8, 0, static_cast<int16_t>(c.atop), 0);
        // Every target that gets a share of the shots gets one shot line.
        EXPECT_FALSE(ATTACK_ERROR);
        EXPECT_EQ(count_lines("ANIM_0_"), c.shots) << c.targets << " targets";
        for (GEAR* m : targets)
            SETNATT(m, NAG_LOCATION, NAS_X, 0);
    }
}

TEST_F(Attack, LineStopsAtTheFirstWall) {
    GEAR* beam = weapon(a.body, GS_BEAMGUN, 5, 10);
    SETSATT(beam->SA, "TYPE <LINE>");
    gb->MAP(14, 10).TERR = 15; // a stone wall
    DOATTACK(gb, beam, nullptr, 20, 10, 0, 0, 0);
    EXPECT_FALSE(ATTACK_ERROR);
    // Tiles 11 to 14 flash; the wall's tile is the last.
    EXPECT_EQ(count_lines("ANIM_1_"), 4);
}

TEST_F(Attack, ThrownGrenadeIsUsedUp) {
    GEAR* pc = character(10, 20, 1);
    GEAR* grenade = inv(pc, GG_AMMO, GS_GRENADE, 5);
    grenade->STAT[STAT_AMMOPRESENT] = 2;
    grenade->STAT[STAT_GRENADESKILL] = 1;
    SETSATT(grenade->SA, "TYPE <BLAST 1>");
    DOATTACK(gb, grenade, nullptr, 12, 20, 0, 0, 0);
    EXPECT_FALSE(ATTACK_ERROR);
    ASSERT_EQ(pc->INVCOM, grenade) << "one use left";
    EXPECT_EQ(NATTVALUE(grenade, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 1);
    SETNATT(grenade, NAG_WEAPONMODIFIER, NAS_RECHARGE, 0);
    DOATTACK(gb, grenade, nullptr, 12, 20, 0, 0, 0);
    EXPECT_EQ(pc->INVCOM, nullptr) << "the last use is gone";
}

TEST_F(Attack, ThrownWeaponLeavesTheHandUnlessItReturns) {
    GEAR* pc = character(10, 20, 1);
    GEAR* arm = pc->SUBCOM;
    while (arm && !(arm->G == GG_MODULE && arm->S == GS_ARM))
        arm = arm->NEXT;
    ASSERT_NE(arm, nullptr);
    GEAR* hand = sub(arm, GG_HOLDER, GS_HAND, 1);
    GEAR* knife = inv(hand, GG_WEAPON, GS_MELEE, 2);
    SETSATT(knife->SA, "TYPE <THROWN RETURN>");
    Mecha t = mecha(13, 20, 2);
    DOATTACK(gb, knife, t.mek, 0, 0, 0, 0, 0);
    EXPECT_FALSE(ATTACK_ERROR);
    EXPECT_EQ(hand->INVCOM, knife) << "it flies back";
    SETSATT(knife->SA, "TYPE <THROWN>");
    SETNATT(knife, NAG_WEAPONMODIFIER, NAS_RECHARGE, 0);
    DOATTACK(gb, knife, t.mek, 0, 0, 0, 0, 0);
    EXPECT_EQ(hand->INVCOM, nullptr);
    EXPECT_EQ(knife->PARENT, nullptr);
    EXPECT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, knife)) << "it lies on the board";
    EXPECT_EQ(NATTVALUE(knife, NAG_LOCATION, NAS_X), 13);
    EXPECT_EQ(NATTVALUE(knife, NAG_LOCATION, NAS_TEAM), 1);
}

TEST_F(Attack, EffectStrings) {
    GEAR* pc = character(20, 20, 2);
    struct Case {
        const char* text;
        int status;
        int duration;
    };
    const Case cases[] = {
        {"1 3 1 100", 1, 3},           // poison for three, skill 100, nothing allowed against it
        {"-1 3 1 100", 1, 0},          // a negative kind does nothing
        {"1 3 26 100", 26, 0},         // no such status
        {"1 2 4 100 CanResist", 4, 2}, // stone, far past the resistance roll
        {"1 2 4 0 canresist", 4,
         0}, // a roll of 0 is always resisted {"", 1, 0}, {"words only", 1, 0},
    };
    for (const Case& c : cases) {
        STRIPNATT(pc, NAG_STATUSEFFECT);
        HANDLEEFFECTSTRING(gb, nullptr, pc, c.text, "");
        EXPECT_EQ(NATTVALUE(pc, NAG_STATUSEFFECT, c.status), c.duration) << c.text;
    }
    // A long string with blanks and flags in any case never upsets the reader.
    std::string junk(300, ' ');
    junk += "0 1 0 0 cantcallshot CANDODGE canecm";
    HANDLEEFFECTSTRING(gb, nullptr, pc, junk, "#1 takes #2.");
    HANDLEEFFECTSTRING(gb, nullptr, nullptr, "0 5 0 10", "");
}

TEST_F(Attack, DamageEffectStringWithItsDescription) {
    GEAR* pc = character(20, 20, 2);
    HANDLEEFFECTSTRING(gb, nullptr, pc, "0 30 0 0 ARMORIGNORE", "#1 is scorched for #2.");
    // Skill 0 rolls 0; nothing may stand against it, and 0 does not beat 0: no message.
    EXPECT_FALSE(ATTACK_ITHIT);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 0);
    HANDLEEFFECTSTRING(gb, nullptr, pc, "0 30 0 20 ARMORIGNORE", "#1 is scorched for #2.");
    EXPECT_TRUE(ATTACK_ITHIT);
    EXPECT_GE(count_lines("ANNOUNCE_0_"), 1);
}

TEST_F(Attack, EnergyWeaponsOverloadTheirMecha) {
    Mecha t = mecha(14, 10, 2);
    GEAR* beam = weapon(a.body, GS_BEAMGUN, 8, 8);
    beam->STAT[STAT_BURSTVALUE] = 2;
    DOATTACK(gb, beam, t.mek, 0, 0, 0, 0, 0);
    // Power 8 + burst 2, less the mecha's own size 5.
    EXPECT_EQ(NATTVALUE(a.mek, NAG_CONDITION, NAS_OVERLOAD), 5);
    SETSATT(beam->SA, "TYPE <HYPER>");
    SETNATT(beam, NAG_WEAPONMODIFIER, NAS_RECHARGE, 0);
    DOATTACK(gb, beam, t.mek, 0, 0, 0, 0, 0);
    EXPECT_EQ(NATTVALUE(a.mek, NAG_CONDITION, NAS_OVERLOAD), 5 + 30 - 5);
    // A gun does not heat its mecha.
    SETNATT(a.mek, NAG_CONDITION, NAS_OVERLOAD, 0);
    GEAR* g = gun();
    DOATTACK(gb, g, t.mek, 0, 0, 0, 0, 0);
    EXPECT_EQ(NATTVALUE(a.mek, NAG_CONDITION, NAS_OVERLOAD), 0);
}

} // namespace
} // namespace zk
