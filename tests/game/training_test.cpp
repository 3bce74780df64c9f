// Spending experience through the training menus on the scripted front end: skills,
// new skills over a full set of slots, statistics and talents, each bought when it can
// be paid for and refused when it cannot; and the headquarters' pilot screen reaching
// the same menus through the service start-up installs.
#include "tests/world/combat_fixtures.h"

#include "core/modules.h"
#include "frontend/scripted.h"
#include "game/braskhq.h"
#include "game/modes.h"
#include "game/training.h"
#include "rules/characters.h"
#include "rules/ruledefs.h"
#include "tests/game/screen_messages.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

// Skill numbers, used as the index under NAG_SKILL and, for a skill picked by value, as the value
// of its menu line.
constexpr int MECHA_REPAIR = 15;
constexpr int SCIENCE = 29;
constexpr int MEDICINE = 16;

// Every test puts skills and experience on `pc`, queues the menu answers on `fe`, and then calls
// DOTRAINING, which uses them up in order. The checks read the results from the character's
// attributes and from the messages.
struct Training : ::testing::Test, CombatBoard, test::ScriptedScreens {
    GEAR* pc = nullptr;
    Training() {
        // The last argument gives statistics of 10, which the slot count and the raise from 10 to
        // 11 below rely on.
        pc = character(5, 5, 1, 10);
        SETSATT(pc, "NAME <Mira>");
    }
    // Sets both totals outright and does not add to them, so a second call also resets what was
    // spent. Free experience is total minus spent.
    void give_xp(int32_t total, int32_t spent = 0) {
        SETNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, total);
        SETNATT(pc, NAG_EXPERIENCE, NAS_SPENTXP, spent);
    }
    int32_t skill(int s) const { return NATTVALUE(pc, NAG_SKILL, s); }
    int32_t spent() const { return NATTVALUE(pc, NAG_EXPERIENCE, NAS_SPENTXP); }
    bool menu_has(size_t i, int32_t value) const {
        const auto& v = fe.menus().at(i).values;
        return std::find(v.begin(), v.end(), value) != v.end();
    }
};

TEST_F(Training, ImprovingASkillSpendsItsCostAndRefusesWhatIsNotThere) {
    SETNATT(pc, NAG_SKILL, MECHA_REPAIR, 2);
    give_xp(350, 100); // 250 free: one raise at 200, then not the next at 300
    // The menu texts contain the current level and price, so the second choice can be found only
    // if the list was rebuilt after the raise. The two -1 answers leave the skill list and then
    // the main training menu.
    fe.choose_value(1)
        .choose("Mecha Repair +2(200 XP)")
        .choose("Mecha Repair +3(300 XP)")
        .choose_value(-1)
        .choose_value(-1);
    DOTRAINING(gb, pc);
    done();
    EXPECT_EQ(skill(MECHA_REPAIR), 3);
    // The first raise takes spent from 100 to 300, leaving 50 free. The refused one at 300 XP must
    // add nothing.
    EXPECT_EQ(spent(), 300);
    EXPECT_TRUE(said("Mira improves Mecha Repair."));
    EXPECT_TRUE(said("Mira does not have enough experience to improve Mecha Repair."));
}

TEST_F(Training, ANewSkillOverFullSlotsCanForgetTheLowestWithItsTalents) {
    // Knowledge 10 gives 17 slots: fill them, the lowest being Medicine 1, on which
    // the Anatomist talent stands.
    int filled = 0;
    // With 17 slots the loop stops after skill 17, so Medicine, number 16, is among those filled
    // and Science, number 29, stays unknown.
    for (int s = 1; s <= NUMSKILL && filled < NUMBEROFSKILLSLOTS(pc); ++s) {
        if (s == SCIENCE) continue;
        SETNATT(pc, NAG_SKILL, s, s == MEDICINE ? 1 : 3);
        ++filled;
    }
    SETNATT(pc, NAG_TALENT, NAS_ANATOMIST, 1);
    give_xp(5000);
    // The answers are: learn a new skill, Science, forget the lowest skill, leave. No further -1
    // is needed, because a purchase returns straight to the main training menu.
    fe.choose_value(2).choose_value(SCIENCE).choose_value(2).choose_value(-1);
    DOTRAINING(gb, pc);
    done();
    EXPECT_EQ(skill(SCIENCE), 1);
    EXPECT_EQ(skill(MEDICINE), 0);
    EXPECT_EQ(NATTVALUE(pc, NAG_TALENT, NAS_ANATOMIST), 0);
    // The expected price is worked out on the character as training left it, with Medicine already
    // gone.
    EXPECT_EQ(spent(), SKILLADVCOST(pc, 0)) << "the cost after forgetting";
    EXPECT_TRUE(said("Mira learns Science."));
}

TEST_F(Training, CancellingTheFullSlotsQuestionBuysNothing) {
    for (int s = 1; s <= NUMBEROFSKILLSLOTS(pc); ++s)
        SETNATT(pc, NAG_SKILL, s, 2);
    give_xp(5000);
    // The first -1 declines the question about full slots and the second leaves training. Skill 40
    // lies above the filled range, so it really is new.
    fe.choose_value(2).choose_value(40).choose_value(-1).choose_value(-1);
    DOTRAINING(gb, pc);
    done();
    EXPECT_EQ(skill(40), 0);
    EXPECT_EQ(spent(), 0);
}

TEST_F(Training, WhenAStatisticCanBeRaised) {
    struct Case {
        int level;
        std::vector<std::pair<int, int>> skills; // governed by Craft
        bool can;
        int32_t cost;
    };
    // Skills governed by Craft (statistic 5).
    std::vector<int> craft;
    for (int s = 1; s <= NUMSKILL; ++s)
        if (SKILLMAN[s].STAT == STAT_CRAFT) craft.push_back(s);
    // The cases below index craft[0] and craft[1], so the test must stop here if the rules table
    // yields fewer.
    ASSERT_GE(craft.size(), 2u);
    // The price is 500 times the improvement level plus one: level 0 costs 500 and level 3 costs
    // 2000. Level 3 needs (3 + 3) div 2 = 3 points, so skills of 7 and 7 fall short with 2, while
    // 14 and 7 reach 3.
    const Case cases[] = {
        {0, {}, false, 500},
        {0, {{craft[0], 5}}, false, 500},
        {0, {{craft[0], 6}}, true, 500},
        {3, {{craft[0], 7}, {craft[1], 7}}, false, 2000},
        {3, {{craft[0], 14}, {craft[1], 7}}, true, 2000},
    };
    for (const Case& c : cases) {
        // Without this the skills of the previous case would still count towards the next one.
        STRIPNATT(pc, NAG_SKILL);
        SETNATT(pc, NAG_STATIMPROVEMENTLEVEL, STAT_CRAFT, c.level);
        for (auto [s, v] : c.skills)
            SETNATT(pc, NAG_SKILL, s, v);
        EXPECT_EQ(can_improve_statistic(pc, STAT_CRAFT), c.can) << c.level;
        EXPECT_EQ(statistic_cost(pc, STAT_CRAFT), c.cost) << c.level;
    }
}

TEST_F(Training, RaisingAStatisticCountsItsImprovement) {
    std::vector<int> craft;
    for (int s = 1; s <= NUMSKILL; ++s)
        if (SKILLMAN[s].STAT == STAT_CRAFT) craft.push_back(s);
    SETNATT(pc, NAG_SKILL, craft[0], 12);
    give_xp(900); // 500 for the first raise; the second would cost 1000
    // After the first raise 900 - 500 = 400 XP remain, so choosing the same statistic again is
    // refused at 1000. The list stays open, hence two -1 answers to get out.
    fe.choose_value(3)
        .choose_value(STAT_CRAFT)
        .choose_value(STAT_CRAFT)
        .choose_value(-1)
        .choose_value(-1);
    DOTRAINING(gb, pc);
    done();
    EXPECT_EQ(pc->STAT[STAT_CRAFT], 11);
    EXPECT_EQ(spent(), 500);
    EXPECT_EQ(NATTVALUE(pc, NAG_STATIMPROVEMENTLEVEL, STAT_CRAFT), 1);
    EXPECT_TRUE(said("Mira does not have enough experience for that."));
    EXPECT_EQ(statistic_cost(pc, STAT_CRAFT), 1000);
    // Level 2 needs (2 + 3) div 2 = 2 points from skills of level 7 or more: 12 gives 1.
    SETNATT(pc, NAG_STATIMPROVEMENTLEVEL, STAT_CRAFT, 2);
    EXPECT_FALSE(can_improve_statistic(pc, STAT_CRAFT));
}

TEST_F(Training, ATalentCostsExactlyAThousand) {
    give_xp(999);
    // A refusal leaves the talent list open, so it takes a cancel and then a -1 to leave. After
    // the purchase below a single -1 is enough.
    fe.choose_value(4).choose_value(NAS_SAVANT).cancel().choose_value(-1);
    DOTRAINING(gb, pc);
    EXPECT_TRUE(said("You do not have enough free experience for that talent."));
    EXPECT_EQ(NATTVALUE(pc, NAG_TALENT, NAS_SAVANT), 0);
    give_xp(1000);
    fe.choose_value(4).choose_value(NAS_SAVANT).choose_value(-1);
    DOTRAINING(gb, pc);
    done();
    EXPECT_EQ(NATTVALUE(pc, NAG_TALENT, NAS_SAVANT), 1);
    EXPECT_EQ(spent(), 1000);
    EXPECT_TRUE(said("Mira learns the talent Savant."));
}

TEST_F(Training, LancematesNeverSeeTheTalentChoiceAndAMechaTrainsItsPilot) {
    // Membership of the lancemate team is what hides the talent line, the entry with value 4.
    SETNATT(pc, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
    fe.choose_value(-1);
    DOTRAINING(gb, pc);
    Mecha m = mecha(9, 9, 1);
    // The mecha itself holds no experience. Its pilot is on team 1, so the talent line shows again
    // in the second menu.
    fe.choose_value(-1);
    DOTRAINING(gb, m.mek);
    done();
    ASSERT_EQ(fe.menus().size(), 2u);
    EXPECT_FALSE(menu_has(0, 4));
    EXPECT_TRUE(menu_has(1, 4));
}

TEST_F(Training, TheHeadquartersTrainsThroughTheServiceStartUpInstalls) {
    // The service table is global and the modules started next write to it, so a copy is kept for
    // the end of the test.
    BraskServices saved = brask_services();
    start_game_mode_modules();
    ASSERT_TRUE(static_cast<bool>(brask_services().DOTRAINING));
    SETNATT(pc, NAG_SKILL, MECHA_REPAIR, 1);
    // Going from level 1 to 2 is paid from 100 XP, in step with the 200 and 300 asked for the next
    // two levels.
    give_xp(100);
    fe.choose_value(1).choose_value(MECHA_REPAIR).choose_value(-1).choose_value(-1);
    brask_services().DOTRAINING(pc);
    done();
    EXPECT_EQ(skill(MECHA_REPAIR), 2);
    finish_modules();
    // Put back after the modules have finished, so that the saved table is the last one written.
    brask_services() = saved;
}

} // namespace
} // namespace zk
