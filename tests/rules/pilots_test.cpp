/*
 * Checks the pilot rules on small gear trees: who pilots a part, what a skill is worth, how
 * experience is banked and spent, and what a repair needs and costs. Each test builds its own
 * Tree, whose destructor disposes of what is still in the list. State is changed between
 * assertions, so the order of lines within a test matters. Many questions are put to the mecha or
 * one of its parts while the numbers sit on the character in the cockpit. Two settings outlive a
 * test: the random seed set by PaidRepair, and DIRECT_SKILL_LEARNING, which SkillTraining puts
 * back.
 */
#include "rules/pilots.h"

#include "core/config.h"
#include "core/random.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

// A character whose statistics are all 1, so a skill's value is 1 + its rank.
GEAR* plain_character(Tree& t, GEAR* parent = nullptr) {
    // With a parent the character joins that gear's SUBCOM, otherwise it becomes a root of the
    // tree's list. It gets no body modules either way.
    GEAR* pc = parent ? sub(parent, GG_CHARACTER, 0, 0) : add(t.list, nullptr, GG_CHARACTER, 0, 0);
    // STAT is counted from 1. The ones are written after add has run INITGEAR, so they are what
    // the rules read.
    for (int i = 1; i <= 8; ++i)
        pc->STAT[i] = 1;
    return pc;
}

TEST(Pilots, EmptyCockpitMeansNoPilot) {
    Tree t;
    Mecha m = build_mecha(t);
    // The sensor is in the head and the pilot in the body's cockpit, so the search must climb to
    // the mecha and come down another branch.
    EXPECT_EQ(LOCATEPILOT(m.sensor), m.pilot);
    EXPECT_EQ(LOCATEPILOT(m.pilot), m.pilot);
    EXPECT_TRUE(GEAROPERATIONAL(m.mek));
    EXPECT_TRUE(GEARACTIVE(m.mek));
    EXPECT_GT(SKILLVALUE(m.mek, 1), 0);
    // Nothing else about the mecha changes here, so the answers below come from the empty seat
    // alone. m.pilot is not used again after this.
    REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
    EXPECT_EQ(LOCATEPILOT(m.mek), nullptr);
    EXPECT_FALSE(GEAROPERATIONAL(m.mek));
    // Without a pilot a skill is worth 0, not the minimum of 1 that a living character keeps.
    for (int skill = 1; skill <= NUMSKILL; ++skill)
        EXPECT_EQ(SKILLVALUE(m.mek, skill), 0) << skill;
    EXPECT_EQ(LOCATEPILOT(nullptr), nullptr);
    // A lone sensor separates the two questions: it has no master and no pilot, so it is
    // operational but never active.
    GEAR* loose = add(t.list, nullptr, GG_SENSOR, GS_MAINSENSOR, 1);
    EXPECT_EQ(LOCATEPILOT(loose), nullptr);
    EXPECT_TRUE(GEAROPERATIONAL(loose));
    EXPECT_FALSE(GEARACTIVE(loose));
}

TEST(Pilots, OperationalCharactersAndProps) {
    Tree t;
    GEAR* pc = build_character(t);
    EXPECT_TRUE(GEAROPERATIONAL(pc));
    // build_character adds the head first, so SUBCOM is the head. Losing that one module stops the
    // character although the body is whole.
    wreck(pc->SUBCOM); // the head
    EXPECT_FALSE(GEAROPERATIONAL(pc));
    GEAR* prop = add(t.list, nullptr, GG_PROP, 0, 5);
    EXPECT_TRUE(GEAROPERATIONAL(prop));
    EXPECT_FALSE(GEARACTIVE(prop)); // props never take turns
    MARK_GG_DISPOSEGEAR(prop);
    EXPECT_FALSE(GEAROPERATIONAL(prop));
}

TEST(Pilots, SkillValues) {
    Tree t;
    GEAR* pc = plain_character(t);
    // The governing statistic is read from the skill table, so the test still holds if the table
    // ties the skill to another one.
    const int stat = SKILLMAN[NAS_INITIATIVE].STAT;
    pc->STAT[stat] = 10;
    // A statistic of 10 gives 4 and the missing rank costs 2. With a statistic of 1 the same sum
    // is 1 - 2 = -1, which is lifted to 1 below.
    EXPECT_EQ(SKILLVALUE(pc, NAS_INITIATIVE), 4 - 2); // untrained
    pc->STAT[stat] = 1;
    EXPECT_EQ(SKILLVALUE(pc, NAS_INITIATIVE), 1); // never below 1 while alive
    SETNATT(pc->NA, NAG_TALENT, NAS_JACKOFALL, 1);
    EXPECT_EQ(SKILLVALUE(pc, NAS_INITIATIVE), 1 + 1); // the talent counts as a rank
    // A real rank takes the place of the talent's and does not add to it: the result is 6, not 7.
    SETNATT(pc->NA, NAG_SKILL, NAS_INITIATIVE, 5);
    EXPECT_EQ(SKILLVALUE(pc, NAS_INITIATIVE), 1 + 5);
    // The damage goes on the character itself, which has no modules. The floor of 1 no longer
    // applies once it is dead.
    wreck(pc);
    EXPECT_EQ(SKILLVALUE(pc, NAS_INITIATIVE), 0);
    EXPECT_EQ(SKILLVALUE(pc, 0), 0);
    EXPECT_EQ(SKILLVALUE(pc, NUMSKILL + 1), 0);

    // A second tree is needed because the first character is now wrecked.
    Tree rage;
    GEAR* angry = plain_character(rage);
    SETNATT(angry->NA, NAG_SKILL, 1, 4);
    SETNATT(angry->NA, NAG_TALENT, NAS_RAGE, 1);
    // Morale damage is positive when morale is low. With the rage talent 45 adds 2 to the skill,
    // giving 7, and the good morale of -30 takes 2 away, giving 3.
    SETNATT(angry->NA, NAG_CONDITION, NAS_MORALEDAMAGE, 45);
    EXPECT_EQ(SKILLVALUE(angry, 1), 1 + 4 + 2);
    SETNATT(angry->NA, NAG_CONDITION, NAS_MORALEDAMAGE, -30);
    EXPECT_EQ(SKILLVALUE(angry, 1), 1 + 4 - 2);
}

TEST(Pilots, UnitSkillValue) {
    Tree t;
    GEAR* unit = add(t.list, nullptr, GG_UNIT, 0, 0);
    for (int rank : {11, 6, 2})
        SETNATT(plain_character(t, unit)->NA, NAG_SKILL, 1, rank); // values 12, 7 and 3
    sub(unit, GG_SWAG, 0, 1);                                      // not a master: ignored
    // The best member counts in full and the others add a small share: 12, then 2 for the value of
    // 7 and 1 for the value of 3, so 15.
    EXPECT_EQ(SKILLVALUE(unit, 1), 12 + 2 + 1);
}

TEST(Pilots, ReactionTime) {
    struct Case {
        int rank;
        int16_t time;
    };
    // Ranks 0 and 3 both give 30, so a weak skill slows a character no further than that. Rank 28
    // is a value of 29 and gives 6; rank 178 still needs 2.
    for (const Case& c : {Case{3, 30}, Case{28, 6}, Case{178, 2}, Case{0, 30}}) {
        Tree t;
        GEAR* pc = plain_character(t);
        SETNATT(pc->NA, NAG_SKILL, NAS_INITIATIVE, c.rank);
        EXPECT_EQ(REACTIONTIME(pc), c.time) << c.rank;
    }
    EXPECT_EQ(REACTIONTIME(nullptr), 0);
}

TEST(Pilots, Names) {
    Tree t;
    Mecha m = build_mecha(t);
    SETSATT(m.pilot->SA, "NAME <Ilse Varga>");
    EXPECT_EQ(PILOTNAME_ORG(m.sensor), "Ilse Varga");
    EXPECT_EQ(PILOTNAME(m.mek), "Ilse Varga");
    REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
    // With the seat empty the name falls back to the mecha's own, set by build_mecha.
    EXPECT_EQ(PILOTNAME_ORG(m.mek), "Testbed");
    GEAR* loose = add(t.list, nullptr, GG_SWAG, 0, 1);
    SETSATT(loose->SA, "NAME <Crate>");
    EXPECT_EQ(PILOTNAME(loose), "Crate");
    // Only a non-empty answer is required for nil, so the wording of the placeholder may change.
    EXPECT_FALSE(PILOTNAME(nullptr).empty());

    SETSATT(m.mek->SA, "PILOT <ilse>");
    // With no list to search, the text of PILOT is shown as it was written.
    EXPECT_EQ(LANCEMATEMENUNAME(nullptr, m.mek), FULLGEARNAME(m.mek) + " (ilse)");
    GEAR* ilse = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    SETSATT(ilse->SA, "NAME <Ilse>");
    // Now a character of that name is in the list, and its own spelling is shown. The match
    // ignores case.
    EXPECT_EQ(LANCEMATEMENUNAME(t.list, m.mek), FULLGEARNAME(m.mek) + " (Ilse)");
    EXPECT_EQ(LANCEMATEMENUNAME(t.list, ilse), FULLGEARNAME(ilse));
}

TEST(Pilots, Experience) {
    Tree t;
    Mecha m = build_mecha(t);
    // The award is made to the mecha but is banked by its pilot.
    DOLEEXPERIENCE(m.mek, 30);
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_EXPERIENCE, NAS_TOTALXP), 30);
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_CONDITION, NAS_MORALEDAMAGE), -1); // always a morale gain
    // The empty award is repeated so that a morale gain that came only now and then would be
    // likely to show.
    for (int i = 0; i < 50; ++i)
        DOLEEXPERIENCE(m.mek, 0);
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_CONDITION, NAS_MORALEDAMAGE), -1); // and never with none

    // A nil target leaves the points unscaled: 30 + 7 = 37.
    DOLEEXPERIENCE(m.mek, nullptr, 7);
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_EXPERIENCE, NAS_TOTALXP), 37);
    DOLEEXPERIENCEFROMTARGET(m.mek, m.mek, 5); // with a target: nothing here
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_EXPERIENCE, NAS_TOTALXP), 37);
    // Using the mecha as its own target makes both sides equal, so the factor is 3 and the total
    // becomes 46.
    DOLEEXPERIENCE(m.mek, m.mek, 3); // an equal target at its own scale: 3 x (2 + 1)
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_EXPERIENCE, NAS_TOTALXP), 37 + 9);
}

TEST(Pilots, SkillTraining) {
    Tree t;
    GEAR* pc = plain_character(t);
    // The price of the first rank is asked for, not written out, so the sums below follow the cost
    // table.
    const int32_t cost0 = SKILLADVCOST(nullptr, 0);
    // The points would pay for a rank with 3 to spare, but the switch is off and the skill
    // untrained, so they are only banked.
    EXPECT_FALSE(DOLESKILLEXPERIENCE(pc, 5, cost0 + 3));
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 5), 0);
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 5), cost0 + 3);
    DIRECT_SKILL_LEARNING = true;
    // Adding 0 points spends what is already banked: cost0 + 3 less cost0 leaves 3. The switch is
    // global, so it is turned off again at once.
    EXPECT_TRUE(DOLESKILLEXPERIENCE(pc, 5, 0));
    DIRECT_SKILL_LEARNING = false;
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 5), 1);
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 5), 3);
    // One rank per call, however much is banked.
    EXPECT_TRUE(DOLESKILLEXPERIENCE(pc, 5, 100000));
    // The switch is off here too, yet the rank rises, so it holds back the step from untrained to
    // rank 1 and not the step after it.
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 5), 2);
    EXPECT_FALSE(DOLESKILLEXPERIENCE(pc, 0, 100000));
    EXPECT_FALSE(DOLESKILLEXPERIENCE(nullptr, 5, 1));
}

TEST(Pilots, RepairSkillNeeded) {
    Tree t;
    Mecha m = build_mecha(t);
    GEAR* pc = build_character(t);
    // The modules are added as head, body, arm, arm, leg, leg, so the third is an arm, and
    // LASTGEAR below finds the second leg.
    GEAR* arm = pc->SUBCOM->NEXT->NEXT;
    GEAR* implant = sub(arm, GG_SENSOR, GS_MAINSENSOR, 1);
    SETNATT(implant->NA, NAG_GEAROPS, NAS_MATERIAL, NAV_METAL);
    GEAR* pistol = inv(pc, GG_WEAPON, GS_BALLISTIC, 4);
    GEAR* meat_item = inv(pc, GG_SWAG, 0, 1);
    SETNATT(meat_item->NA, NAG_GEAROPS, NAS_MATERIAL, NAV_MEAT);
    GEAR* dead_leg = LASTGEAR(pc->SUBCOM);
    wreck(dead_leg);
    GEAR* prop = add(t.list, nullptr, GG_PROP, 0, 5);
    GEAR* on_prop = sub(prop, GG_SWAG, 0, 1);
    GEAR* loose = add(t.list, nullptr, GG_SWAG, 0, 1);
    struct Case {
        const char* what;
        GEAR* part;
        int16_t skill;
    };
    // Master, scale, material, damage and being carried or built in all sway the choice. On one
    // character a flesh arm needs 20, metal inside it 24, a carried pistol 23, and a leg that is
    // gone 16.
    const Case cases[] = {
        {"mecha part", m.sensor, 15},
        {"mecha-borne gear of scale 0", m.pilot, 20},
        {"character arm", arm, 20},
        {"cyberware", implant, 24},
        {"carried pistol", pistol, 23},
        {"carried meat", meat_item, 22},
        {"destroyed leg", dead_leg, 16},
        {"prop part", on_prop, 15},
        {"no master", loose, NO_REPAIR_SKILL},
        {"nil", nullptr, NO_REPAIR_SKILL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(REPAIRSKILLNEEDED(c.part), c.skill) << c.what;
    // This must follow the loop, which expects 15 for the same sensor. Changing the material alone
    // moves it to 22, the skill that carried meat needs.
    SETNATT(m.sensor->NA, NAG_GEAROPS, NAS_MATERIAL, NAV_BIOTECH);
    EXPECT_EQ(REPAIRSKILLNEEDED(m.sensor), 22);
}

// The paid repair: whatever the roll, the damage, the grade and the money agree.
TEST(Pilots, PaidRepair) {
    // The fixed seed makes the 300 trials repeat, so the two counts at the end do not depend on
    // luck.
    seed_general_source(4242);
    const int sd = 10;
    int graded[9] = {}; // by grade, -2 and below first
    for (int trial = 0; trial < 300; ++trial) {
        Tree t;
        GEAR* mek = add(t.list, nullptr, GG_MECHA, GS_BATTROID, 5);
        GEAR* part = sub(mek, GG_MODULE, GS_ARM, 5);
        ASSERT_EQ(REPAIRSKILLNEEDED(part), 15);
        GEAR* fixer = plain_character(t);
        SETNATT(fixer->NA, NAG_SKILL, 15, (trial % 30) * 2); // Mecha Repair, weak to strong
        const int cash = (trial % 3) * 15;
        SETNATT(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, sd);
        SETNATT(fixer->NA, NAG_EXPERIENCE, NAS_CREDITS, cash);
        const int16_t mos = PITFIX(part, fixer);
        ASSERT_LE(mos, 6);
        // The grade is moved up by 2 and clamped to index the array: -5 and -2 both land in slot
        // 0, and 6 lands in slot 8.
        graded[std::clamp<int>(mos + 2, 0, 8)]++;
        const int32_t left = NATTVALUE(fixer, NAG_EXPERIENCE, NAS_CREDITS);
        const int32_t damage = NATTVALUE(part, NAG_DAMAGE, NAS_STRUCDAMAGE);
        ASSERT_GE(left, 0);
        // A good repair mends everything and gets cheaper with the grade: at 3 it costs (6 - 3) *
        // 10 / 5 = 6, at 6 nothing. A purse too small is emptied, not overdrawn.
        if (mos > 1) {
            EXPECT_EQ(damage, 0);
            EXPECT_EQ(left, std::max(0, cash - (6 - mos) * sd / 5)) << mos;
        } else if (mos == 1) {
            EXPECT_EQ(damage, 0);
            // At grade 1 the cost comes in whole steps of 10, or takes the last of the money: 15
            // can end as 5 or as 0.
            EXPECT_EQ((cash - left) % sd == 0 || left == 0, true);
        } else {
            EXPECT_EQ(left, 0) << "a poor repair is bought up while money lasts";
            // Grade 0 leaves the 10 points as they were. A failure adds 10 for each grade below 0,
            // so -2 ends at 30.
            EXPECT_EQ(damage, sd + (mos < 0 ? -mos * sd : 0));
        }
    }
    EXPECT_GT(graded[6 + 2], 0);         // the best grade is reached: free repair
    EXPECT_GT(graded[0] + graded[1], 0); // and failures happen

    Tree t;
    GEAR* part = add(t.list, nullptr, GG_MODULE, GS_ARM, 5);
    GEAR* fixer = plain_character(t);
    // 10 lies above the best rolled grade of 6, so a caller can tell that there was no work to do.
    EXPECT_EQ(PITFIX(part, fixer), 10); // nothing to mend
    EXPECT_EQ(PITFIX(nullptr, fixer), NO_REPAIR_SKILL);
}

TEST(Pilots, PilotQueries) {
    Tree t;
    Mecha m = build_mecha(t);
    SETNATT(m.pilot->NA, NAG_SKILL, NAS_LEADERSHIP, 4);
    SETNATT(m.pilot->NA, NAG_CHARDESCRIPTION, NAS_RENOWNED, 25);
    // The 10 comes from the statistics build_mecha gives the pilot, the 4 from the rank and the 2
    // from the renown of 25: 16 / 4 = 4.
    EXPECT_EQ(LANCEMATEPOINTS(m.mek), (10 + 4 + 2) / 4);
    EXPECT_TRUE(HASSKILL(m.mek, NAS_LEADERSHIP));
    EXPECT_FALSE(HASSKILL(m.mek, 5));
    EXPECT_FALSE(HASTALENT(m.mek, NAS_JACKOFALL));
    SETNATT(m.pilot->NA, NAG_TALENT, NAS_JACKOFALL, 1);
    // The talent makes an untrained skill count as known; the same question was answered with
    // false just above.
    EXPECT_TRUE(HASSKILL(m.mek, 5));
    EXPECT_TRUE(HASTALENT(m.mek, NAS_JACKOFALL));
    EXPECT_EQ(SKILLRANK(m.mek, NAS_LEADERSHIP), 4);
    EXPECT_FALSE(HASPCOMMCAPABILITY(m.mek, PCC_PHONE));
    // The phone comes from an electronics part fitted in the head, not from anything the pilot
    // has.
    sub(m.head, GG_ELECTRONICS, GS_PCS, 3);
    EXPECT_TRUE(HASPCOMMCAPABILITY(m.mek, PCC_PHONE));
    EXPECT_EQ(LANCEMATEPOINTS(nullptr), 0);
}

} // namespace
} // namespace zk
