// The attack processor and its riders. The attack roll of a request with skill 0 is
// exactly its modifier, and an unmanned mecha's shield roll is exactly the shield's
// bonus, so the margins of these cases are known.
#include "tests/world/combat_fixtures.h"

#include "rules/damage.h"
#include "rules/weapons.h"
#include "world/effects.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Effects : ::testing::Test, CombatBoard {
    Mecha t = empty_mecha(12, 10, 2);

    GEAR* arm() const {
        for (GEAR* p = t.mek->SUBCOM; p; p = p->NEXT)
            if (p->G == GG_MODULE && p->S == GS_ARM) return p;
        return nullptr;
    }
    GEAR* shield(int bonus) {
        GEAR* sh = inv(arm(), GG_SHIELD, GS_PHYSICALSHIELD, 5);
        RESCALE(sh, t.mek->SCALE);
        sh->STAT[STAT_SHIELDBONUS] = static_cast<int16_t>(bonus);
        return sh;
    }
    // An attack of roll MOD on the target, only the shield allowed against it.
    EFFECTREQUEST request(int mod, int dice = 5, const char* atat = "") const {
        EFFECTREQUEST r;
        r.FXTYPE = FX_DODAMAGE;
        r.TARGET = t.mek;
        r.TX = 12;
        r.TY = 10;
        r.FXDICE = static_cast<int16_t>(dice);
        r.FXSKILL = 0;
        r.FXMOD = static_cast<int16_t>(mod);
        r.AF.CANBLOCK = true;
        r.AF.CANTCALLSHOT = true;
        r.AF.ATAT = atat;
        return r;
    }
};

TEST_F(Effects, DefenderWinsTies) {
    struct Case {
        int attack, defence;
        bool hit;
        int16_t mos;
    };
    const Case cases[] = {{15, 15, false, 0}, {16, 15, true, 0 - 2}, {26, 15, true, 2 - 2}};
    for (const Case& c : cases) {
        GEAR* sh = shield(c.defence);
        PROCESSATTACKEFFECT(gb, request(c.attack));
        EXPECT_EQ(ATTACK_ATTACKROLL, c.attack);
        EXPECT_EQ(ATTACK_HIDEFROLL, c.defence);
        EXPECT_EQ(ATTACK_ITHIT, c.hit) << c.attack << " against " << c.defence;
        // A shot that cannot aim loses two from its margin of success.
        if (c.hit) {
            EXPECT_EQ(ATTACK_MOS, c.mos) << c.attack;
        } else {
            EXPECT_EQ(ATTACK_DAMAGEDONE, 0);
        }
        REMOVEGEAR(arm()->INVCOM, sh);
    }
}

TEST_F(Effects, AreaEffectIsWeakenedNotStopped) {
    GEAR* first = shield(25);
    EFFECTREQUEST r = request(6, 8, "BLAST 2");
    r.AF.CANTCALLSHOT = false;
    PROCESSATTACKEFFECT(gb, r);
    EXPECT_TRUE(ATTACK_ITHIT);
    EXPECT_FALSE(ATTACK_DODGE);
    EXPECT_EQ(ATTACK_MOS, (6 - 25) / 5);
    // Against an overwhelming defence the damage class halves away to nothing.
    REMOVEGEAR(arm()->INVCOM, first);
    shield(30000);
    PROCESSATTACKEFFECT(gb, request(6, 8, "BLAST 2"));
    EXPECT_FALSE(ATTACK_ITHIT);
    EXPECT_TRUE(ATTACK_DODGE);
}

TEST_F(Effects, BurstHitsByTheMargin) {
    Mecha a = mecha(10, 10, 1);
    GEAR* gun = weapon(a.body, GS_BALLISTIC, 5);
    struct Case {
        int option, margin;
        int16_t hits;
    };
    const Case cases[] = {{9, 4, 4}, {9, 30, 10}, {19, 15, 20}, {19, 5, 10}, {0, 7, 1}};
    for (const Case& c : cases) {
        GEAR* sh = shield(10);
        EFFECTREQUEST r = request(10 + c.margin);
        r.WEAPON = gun;
        r.FXOPTION = static_cast<int16_t>(c.option);
        PROCESSATTACKEFFECT(gb, r);
        ASSERT_TRUE(ATTACK_ITHIT);
        EXPECT_EQ(ATTACK_NUMBEROFHITS, c.hits) << c.option + 1 << " shots winning by " << c.margin;
        REMOVEGEAR(arm()->INVCOM, sh);
        repair(t.mek);
    }
}

TEST_F(Effects, CalledShotOnAPart) {
    GEAR* pc = character(10, 10, 1);
    EFFECTREQUEST r = request(30000);
    r.AF.CANBLOCK = false;
    r.AF.CANTCALLSHOT = false;
    r.TARGET = t.head;
    r.ORIGINATOR = pc;
    PROCESSATTACKEFFECT(gb, r);
    ASSERT_TRUE(ATTACK_ITHIT);
    EXPECT_EQ(ATTACK_MOS, 0);
    SETNATT(pc, NAG_TALENT, NAS_GATECRASHER, 1);
    PROCESSATTACKEFFECT(gb, r);
    EXPECT_EQ(ATTACK_MOS, 2);
}

TEST_F(Effects, StatusRiderOnlyAfterAHit) {
    GEAR* victim = character(12, 12, 2);
    // A mecha's riders roll its Electronic Warfare, far past the victim's resistance.
    Mecha a = mecha(10, 12, 1);
    SETNATT(a.pilot, NAG_SKILL, NAS_ELECTRONICWARFARE, 40);
    EFFECTREQUEST r = request(1, 1, "POISON");
    r.TARGET = victim;
    r.ORIGINATOR = a.mek;
    r.AF.CANBLOCK = false;
    PROCESSATTACKEFFECT(gb, r);
    ASSERT_TRUE(ATTACK_ITHIT);
    EXPECT_EQ(NATTVALUE(victim, NAG_STATUSEFFECT, 1), 1);
    // A dodged attack leaves no poison behind.
    SETNATT(victim, NAG_STATUSEFFECT, 1, 0);
    r.FXMOD = -5;
    PROCESSATTACKEFFECT(gb, r);
    EXPECT_FALSE(ATTACK_ITHIT);
    EXPECT_EQ(NATTVALUE(victim, NAG_STATUSEFFECT, 1), 0);
}

TEST_F(Effects, StatusNeedsAVulnerableActiveTarget) {
    GEAR* victim = character(12, 12, 2);
    EFFECTREQUEST r;
    r.FXTYPE = FX_CAUSESTATUSFX;
    r.TARGET = victim;
    r.FXDICE = 3;
    r.FXSKILL = 100;
    r.FXOPTION = 1; // poison works on flesh
    INVOKEEFFECT(gb, r);
    EXPECT_EQ(NATTVALUE(victim, NAG_STATUSEFFECT, 1), 3);
    EXPECT_EQ(count_lines("ANNOUNCE_0_"), 1);
    // Not on metal, not out of range, not on a gear that cannot act.
    Mecha m = mecha(14, 14, 2);
    r.TARGET = m.mek;
    INVOKEEFFECT(gb, r);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_STATUSEFFECT, 1), 0);
    for (int bad : {0, 26, -1}) {
        r.TARGET = victim;
        r.FXOPTION = static_cast<int16_t>(bad);
        INVOKEEFFECT(gb, r);
        EXPECT_EQ(NATTVALUE(victim, NAG_STATUSEFFECT, bad), 0);
    }
    r.FXOPTION = 1;
    r.TARGET = t.mek;
    INVOKEEFFECT(gb, r);
    EXPECT_EQ(NATTVALUE(t.mek, NAG_STATUSEFFECT, 1), 0) << "nobody aboard";
}

TEST_F(Effects, OverloadOfAMecha) {
    Mecha m = mecha(14, 14, 2);
    EFFECTREQUEST r;
    r.FXTYPE = FX_OVERLOAD;
    r.TARGET = m.mek;
    r.FXDICE = 4;
    r.FXSKILL = 0; // rolls 0: resisted by the defender's tie at 0
    INVOKEEFFECT(gb, r);
    const int32_t weak = NATTVALUE(m.mek, NAG_CONDITION, NAS_OVERLOAD);
    EXPECT_GE(weak, 2);
    EXPECT_LE(weak, 5);
    SETNATT(m.mek, NAG_CONDITION, NAS_OVERLOAD, 0);
    r.FXSKILL = 100;
    INVOKEEFFECT(gb, r);
    EXPECT_GE(NATTVALUE(m.mek, NAG_CONDITION, NAS_OVERLOAD), 4 + 5);
}

TEST_F(Effects, UnknownKindsDoNothing) {
    for (int kind : {-1, 4, 32000}) {
        EFFECTREQUEST r = request(30000);
        r.FXTYPE = static_cast<int16_t>(kind);
        CLEARATTACKHISTORY();
        INVOKEEFFECT(gb, r);
        EXPECT_EQ(ATTACK_HISTORY, nullptr) << kind;
    }
    EFFECTREQUEST r = request(30000);
    r.TARGET = nullptr;
    PROCESSATTACKEFFECT(gb, r);
    EXPECT_EQ(ATTACK_HISTORY, nullptr);
}

TEST_F(Effects, MartialArtsNamesTheMove) {
    GEAR* pc = character(10, 10, 1);
    SETNATT(pc, NAG_SKILL, 9, 20);
    GEAR* fist = pc->SUBCOM;
    while (fist && !(fist->G == GG_MODULE && fist->S == GS_ARM))
        fist = fist->NEXT;
    for (int i = 0; i < 50; ++i) {
        EFFECTREQUEST r;
        r.ORIGINATOR = pc;
        r.WEAPON = fist;
        r.FXDICE = 2;
        r.AF.CANBLOCK = r.AF.CANPARRY = true;
        FUNKYMARTIALARTS(gb, r);
        EXPECT_FALSE(r.FXNAME.empty());
        EXPECT_EQ(r.FXNAME.find('%'), std::string::npos) << r.FXNAME;
        EXPECT_LE(r.FXNAME.size(), 255u);
        EXPECT_GE(r.FXDICE, 2);
    }
    // A novice gets no tricks at all.
    SETNATT(pc, NAG_SKILL, 9, 4);
    EFFECTREQUEST r;
    r.ORIGINATOR = pc;
    r.FXNAME = "Punch";
    FUNKYMARTIALARTS(gb, r);
    EXPECT_EQ(r.FXNAME, "Punch");
}

TEST_F(Effects, SceneryTakesDamage) {
    // Heavy forest (kind 3) burns down to light forest at enough damage.
    gb->MAP(20, 20).TERR = 3;
    for (int i = 0; i < 200 && gb->MAP(20, 20).TERR == 3; ++i)
        SCENERYCHEWING(gb, 20, 20, 50, false, "");
    EXPECT_EQ(gb->MAP(20, 20).TERR, 2);
    // Terrain wrecks step by step.
    gb->MAP(21, 20).TERR = 1;
    DESTROYTERRAIN(gb, 21, 20);
    EXPECT_EQ(gb->MAP(21, 20).TERR, 11) << "its wreck is rough ground";
    DESTROYTERRAIN(gb, 21, 20);
    DESTROYTERRAIN(gb, 21, 20);
    EXPECT_EQ(gb->MAP(21, 20).TERR, 5) << "rubble is as low as it goes";
    SCENERYCHEWING(gb, 0, 0, 50, false, "");
    SCENERYCHEWING(nullptr, 5, 5, 50, false, "");
    DESTROYTERRAIN(gb, 51, 1);
}

} // namespace
} // namespace zk
