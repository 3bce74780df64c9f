// The game clock with its triggers and upkeep, and the replay of attack reports
// through the scripted front end.
#include "tests/world/combat_fixtures.h"

#include "frontend/frontend.h"
#include "frontend/scripted.h"
#include "rules/characters.h"
#include "rules/weapons.h"
#include "world/combatglue.h"
#include "world/vision.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Clock : ::testing::Test, CombatBoard {};

TEST_F(Clock, TriggersAtTheirPeriods) {
    struct Case {
        int32_t before;
        std::vector<std::string> queued;
    };
    // The clock adds one second and then queues what falls due, in this order. 299 becomes 300,
    // due for 5MIN; 3600 is also a whole half hour and hour; 21600 is six hours and adds QUARTER.
    // 301 is due for nothing.
    const Case cases[] = {
        {299, {"5MIN"}},
        {3599, {"5MIN", "HALFHOUR", "HOUR"}},
        {21599, {"5MIN", "HALFHOUR", "HOUR", "QUARTER"}},
        {300, {}},
    };
    for (const Case& c : cases) {
        // The clock does not empty the queue, so each case first clears the triggers of the one
        // before.
        DISPOSESATT(gb->TRIG);
        gb->COMTIME = c.before;
        ADVANCEGAMECLOCK(gb, false);
        std::vector<std::string> got;
        for (SATT* s = gb->TRIG; s; s = s->NEXT)
            got.push_back(s->INFO);
        EXPECT_EQ(got, c.queued) << c.before + 1;
    }
    ADVANCEGAMECLOCK(nullptr, true);
}

TEST_F(Clock, QuickTimeRunsTheClockWithoutStatusEffects) {
    GEAR* pc = character(20, 20, 2);
    SETNATT(pc, NAG_STATUSEFFECT, 2, 5); // burning
    gb->COMTIME = 0;
    QUICKTIME(gb, 600);
    EXPECT_EQ(gb->COMTIME, 600);
    EXPECT_EQ(NATTVALUE(pc, NAG_STATUSEFFECT, 2), 5) << "status effects wait";
    QUICKTIME(gb, -5);
    EXPECT_EQ(gb->COMTIME, 600);
    // Ticking through second 637 (97 past a multiple of 180) lets the fire act.
    while (gb->COMTIME < 637)
        ADVANCEGAMECLOCK(gb, true);
    // This holds even if the burning did not change, so the attack history checked next is what
    // shows that the effect acted.
    EXPECT_LE(NATTVALUE(pc, NAG_STATUSEFFECT, 2), 5);
    EXPECT_NE(ATTACK_HISTORY, nullptr) << "the burn was resolved as an effect";
}

TEST_F(Clock, OverloadDecaysOnMechaOnly) {
    Mecha m = mecha(10, 10, 2);
    GEAR* pc = character(20, 20, 2);
    SETNATT(m.mek, NAG_CONDITION, NAS_OVERLOAD, 3);
    SETNATT(pc, NAG_CONDITION, NAS_OVERLOAD, 3);
    // The tick goes from 9 to 10, a second on which overload decays by one.
    gb->COMTIME = 9;
    ADVANCEGAMECLOCK(gb, false);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_CONDITION, NAS_OVERLOAD), 2);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_OVERLOAD), 3);
}

TEST_F(Clock, Regeneration) {
    GEAR* pc = character(20, 20, 1, 10);
    Mecha m = mecha(10, 10, 2);
    // A loss far greater than one check restores, so the stop at zero cannot hide part of the
    // recovery.
    SETNATT(pc, NAG_CONDITION, NAS_STAMINADOWN, 1000);
    SETNATT(m.mek, NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
    const int32_t down = NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN);
    const int16_t stamina = CHARSTAMINA(pc);
    REGENERATIONCHECK(gb->MEKS);
    const int32_t recovered = down - NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN);
    // The whole part of the quotient comes back, and at most one more point: a quotient of 2
    // allows 2 or 3.
    EXPECT_GE(recovered, stamina / STAMINA_CHANCE);
    EXPECT_LE(recovered, stamina / STAMINA_CHANCE + 1);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_HUNGER), 1) << "the player's side gets hungry";
    EXPECT_EQ(NATTVALUE(m.mek, NAG_DAMAGE, NAS_STRUCDAMAGE), 5) << "metal never heals";
    // Never more than was lost; and a character with nothing lost still gets hungry.
    SETNATT(pc, NAG_CONDITION, NAS_STAMINADOWN, 1);
    REGENERATIONCHECK(gb->MEKS);
    EXPECT_GE(NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN), 0);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_HUNGER), 2);
    REGENERATIONCHECK(nullptr);
}

struct Replay : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    Replay() { install_frontend(&fe); }
    // Runs before fe is destroyed, so the installed front end is not left pointing at a dead
    // object.
    ~Replay() override { install_frontend(nullptr); }
};

TEST_F(Replay, StopsAtTheFirstEmptyStep) {
    CLEARATTACKHISTORY();
    // Step 0 gets a sound but no announcement, and that counts as empty: the replay stops before
    // it reaches the announcement in step 1.
    RECORD_SOUNDEFFECT("boom");
    EFFECTS_EVENT_ORDER = 1;
    RECORDANNOUNCEMENT("never shown");
    DISPLAY_EFFECT_HISTORY(gb);
    EXPECT_EQ(fe.transcript_text().find("never shown"), std::string::npos) << fe.transcript_text();
    // Step 1 is not step 10.
    CLEARATTACKHISTORY();
    // Clearing the history has also put the event order back to 0, so this lands in step 0.
    RECORDANNOUNCEMENT("first");
    EFFECTS_EVENT_ORDER = 10;
    RECORDANNOUNCEMENT("tenth");
    EXPECT_TRUE(DISPLAYANNOUNCEMENTS(0));
    // The result tells whether the step had an announcement. A match on just the first digit would
    // take step 10 for step 1.
    EXPECT_FALSE(DISPLAYANNOUNCEMENTS(1));
    EXPECT_TRUE(DISPLAYANNOUNCEMENTS(10));
}

TEST_F(Replay, AttackRevealsTheHiddenAttacker) {
    Mecha a = mecha(10, 10, 1);
    Mecha t = mecha(14, 10, 2);
    gb->COMTIME = 10;
    GEAR* beam = weapon(a.body, GS_BEAMGUN, 5, 8);
    // The second argument is the gear that looks. The defender cannot see the attacker yet, so the
    // true result further down comes from the attack.
    EXPECT_FALSE(MEKCANSEETARGET(gb, t.mek, a.mek));
    ATTACKERFRONTEND(gb, a.mek, beam, t.mek, 0);
    EXPECT_TRUE(MEKCANSEETARGET(gb, t.mek, a.mek));
    EXPECT_NE(fe.transcript_text().find("attacks"), std::string::npos) << fe.transcript_text();
    // Nothing at all without a weapon or a target.
    ATTACKERFRONTEND(gb, a.mek, nullptr, t.mek, 0);
    ATTACKERFRONTEND(gb, a.mek, beam, nullptr, 0);
    EFFECTFRONTEND(gb, nullptr, nullptr, "0 5 0 10", "");
}

} // namespace
} // namespace zk
