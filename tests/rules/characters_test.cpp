/*
 * Checks the rules of a character's growth and making: what skills cost, which talents may be
 * learned, stamina and damage, rolled statistics, descriptive keywords, and the registry that
 * keeps random names from repeating. The first tests set statistics and numeric attributes on a
 * bare character and compare the result with worked values. The name tests share one program-wide
 * list, which RANDOMNAME and the random pilots add to, so their fixture empties it before and
 * after each test.
 */
#include "rules/characters.h"
#include "rules/gearkinds.h"

#include "gear_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace zk {
namespace {

using test::stats;
using test::Tree;

// A character of Knowledge 10 and the given number of trained skills.
void give_skills(GEAR* pc, int count) {
    // Skills are numbered from 1, and rank 1 is enough for a skill to count as known. Knowledge is
    // left alone, so callers that depend on the number of slots set it themselves.
    for (int s = 1; s <= count; ++s)
        SETNATT(pc, NAG_SKILL, s, 1);
}

TEST(SkillCost, ByLevelWithTheTooManySkillsSurcharge) {
    struct Case {
        int skills;
        int level;
        int32_t cost;
    };
    // Levels of 1 and below cost the minimum of 100. Knowledge 10 gives 17 slots, and skills
    // beyond them add a percentage: with 18 skills level 14 costs 37700 + 5% = 39585, with 19
    // level 0 costs 100 + 15% = 115. With 17 there is no surcharge. A huge level stops at SAC_MAX
    // instead of overflowing.
    const Case cases[] = {
        {0, -3, 100},   {0, 0, 100},     {0, 1, 100},         {0, 2, 200}, {0, 14, 37700},
        {0, 15, 75400}, {0, 16, 188500}, {0, 32767, SAC_MAX}, // the square term saturates
        {19, 0, 115},   {18, 14, 39585}, {17, 3, 300},
    };
    for (const Case& c : cases) {
        Tree pc(GG_CHARACTER, 0, 0);
        pc->STAT[STAT_KNOWLEDGE] = 10;
        give_skills(pc, c.skills);
        EXPECT_EQ(SKILLADVCOST(pc, c.level), c.cost) << c.skills << " skills, level " << c.level;
    }
    // Without a character there are no skills to count, so the plain cost comes back.
    EXPECT_EQ(SKILLADVCOST(nullptr, 14), 37700);
}

TEST(SkillSlots, KnowledgeAndSavant) {
    Tree pc(GG_CHARACTER, 0, 0);
    pc->STAT[STAT_KNOWLEDGE] = 10;
    EXPECT_EQ(NUMBEROFSKILLSLOTS(pc), 17);
    // The penalty is a percentage and takes the number of skills as an argument; the character
    // supplies the slots. The first skill over the 17 slots costs 5 and the second brings the
    // total to 15.
    EXPECT_EQ(TOOMANYSKILLSPENALTY(pc, 17), 0);
    EXPECT_EQ(TOOMANYSKILLSPENALTY(pc, 18), 5);
    EXPECT_EQ(TOOMANYSKILLSPENALTY(pc, 19), 15);
    APPLYTALENT(pc, NAS_SAVANT);
    // Savant adds five slots, 17 + 5 = 22.
    EXPECT_EQ(NUMBEROFSKILLSLOTS(pc), 22);
    give_skills(pc, 3);
    SETNATT(pc, NAG_SKILL, 40, -2); // a negative rank is not a known skill
    EXPECT_EQ(NUMBEROFSKILLS(pc), 3);
}

TEST(Talents, PrerequisitesFromStoredValues) {
    struct Case {
        const char* what;
        int talent;
        int group, slot, value; // numeric attribute to set (group 0: a statistic)
        bool learnable;
    };
    // A limit below zero is met by values at or below it, so -25 is melancholy enough and -24 is
    // not. A positive limit is met from the number upwards: Speed 15 passes and 14 fails. Talents
    // 0 and 29 lie outside the valid numbers and are refused whatever the character is like.
    const Case cases[] = {
        {"melancholy enough", NAS_RAGE, NAG_CHARDESCRIPTION, NAS_CHEERFUL, -25, true},
        {"not melancholy enough", NAS_RAGE, NAG_CHARDESCRIPTION, NAS_CHEERFUL, -24, false},
        {"passionate", NAS_GATECRASHER, NAG_CHARDESCRIPTION, NAS_EASYGOING, -90, true},
        {"fast enough", NAS_STUNTDRIVING, 0, STAT_SPEED, 15, true},
        {"too slow", NAS_STUNTDRIVING, 0, STAT_SPEED, 14, false},
        {"mystic", NAS_STRENGTHOFFAITH, NAG_SKILL, 34, 5, true},
        {"half a mystic", NAS_STRENGTHOFFAITH, NAG_SKILL, 34, 4, false},
        {"no prerequisite", NAS_SAVANT, 0, 1, 0, true},
        {"talent 0", 0, 0, 1, 0, false},
        {"talent 29", 29, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Tree pc(GG_CHARACTER, 0, 0);
        // Group 0 marks a statistic, which is kept in the STAT array and not among the numeric
        // attributes.
        if (c.group == 0)
            pc->STAT[c.slot] = static_cast<int16_t>(c.value);
        else
            SETNATT(pc, c.group, c.slot, c.value);
        EXPECT_EQ(CANLEARNTALENT(pc, c.talent), c.learnable) << c.what;
    }
    // A talent without a prerequisite is still refused once the character has it, and also when
    // there is no character.
    Tree pc(GG_CHARACTER, 0, 0);
    APPLYTALENT(pc, NAS_SAVANT);
    EXPECT_FALSE(CANLEARNTALENT(pc, NAS_SAVANT)) << "already learned";
    EXPECT_FALSE(CANLEARNTALENT(nullptr, NAS_SAVANT));
}

TEST(Talents, FreeTalentsByExperience) {
    struct Case {
        int32_t xp;
        int talents;
        int16_t free;
    };
    // One talent is earned from the start, and the next comes above 10000 experience, not at it:
    // 10000 allows one and 10001 two. Learned talents are subtracted without a floor, so three
    // talents at 0 experience leave 1 - 3 = -2.
    const Case cases[] = {{10000, 1, 0}, {10001, 1, 1}, {100001, 0, 5}, {0, 3, -2}};
    for (const Case& c : cases) {
        Tree pc(GG_CHARACTER, 0, 0);
        SETNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, c.xp);
        for (int t = 1; t <= c.talents; ++t)
            SETNATT(pc, NAG_TALENT, t, 1);
        EXPECT_EQ(NUMFREETALENTS(pc), c.free) << c.xp << " xp";
    }
}

TEST(Talents, ImmediateEffects) {
    Tree pc(GG_CHARACTER, 0, 0);
    stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
    APPLYTALENT(pc, NAS_STRENGTHOFFAITH);
    EXPECT_EQ(pc->STAT[STAT_EGO], 12);
    APPLYTALENT(pc, NAS_IDEALIST);
    int raised = 0, total = 0;
    for (int s = 1; s <= 8; ++s) {
        // Ego already stands at 12 from the talent before, so it needs a base of its own to show
        // what Idealist adds.
        const int base = s == STAT_EGO ? 12 : 10;
        raised += pc->STAT[s] != base;
        total += pc->STAT[s] - base;
    }
    // Three statistics changed and the sum rose by three. One statistic taking all the points
    // would give the same sum but a count of one.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(total, 3);
    EXPECT_NE(NATTVALUE(pc, NAG_TALENT, NAS_IDEALIST), 0);
}

TEST(CharacterBody, StaminaMentalAndDamage) {
    Tree pc(GG_CHARACTER, 0, 0);
    stats(pc, {0, 10, 0, 0, 0, 11, 9, 0});
    SETNATT(pc, NAG_SKILL, 26, 2);           // Athletics
    SETNATT(pc, NAG_SKILL, 30, 1);           // Concentration
    SETNATT(pc, NAG_SKILL, NAS_VITALITY, 3); // stored rank, no modifiers
    // Each rank of the matching skill is worth 3 points: Athletics 2 adds 6 to the 13 from the
    // statistics, and Concentration 1 adds 3 to 12.
    EXPECT_EQ(CHARSTAMINA(pc), 13 + 6);
    EXPECT_EQ(CHARMENTAL(pc), 12 + 3);
    // The loss of 25 is more than the 19 points of stamina, so the current value stops at 0.
    // Mental points are 15 - 5 = 10.
    SETNATT(pc, NAG_CONDITION, NAS_STAMINADOWN, 25);
    SETNATT(pc, NAG_CONDITION, NAS_MENTALDOWN, 5);
    EXPECT_EQ(CHARCURRENTSTAMINA(pc), 0);
    EXPECT_EQ(CHARCURRENTMENTAL(pc), 10);
    // The stored Vitality rank of 3 is added directly to the 7 from the body.
    EXPECT_EQ(CHARBASEDAMAGE(pc, 10), 7 + 3);
    Tree mecha(GG_MECHA, 0, 5);
    EXPECT_EQ(CHARSTAMINA(mecha), 0);
    EXPECT_EQ(CHARBASEDAMAGE(mecha, 10), 0);
}

TEST(CharacterBody, LegalComponents) {
    Tree pc(GG_CHARACTER, 0, 0);
    Tree module(GG_MODULE, GS_ARM, 1);
    // The two modifiers differ in their TYPE line alone, so that line decides whether a character
    // may carry one. Lower case is accepted in it.
    Tree cyber(GG_MODIFIER, GS_STATMODIFIER, 0);
    test::attr(cyber, "TYPE <cyber chara>");
    Tree mecha_mod(GG_MODIFIER, GS_STATMODIFIER, 0);
    test::attr(mecha_mod, "TYPE <MECHA>");
    Tree gun(GG_WEAPON, GS_BALLISTIC, 3);
    EXPECT_TRUE(ISLEGALCHARSUB(pc, module));
    EXPECT_TRUE(ISLEGALCHARSUB(pc, cyber));
    EXPECT_FALSE(ISLEGALCHARSUB(pc, mecha_mod));
    EXPECT_FALSE(ISLEGALCHARSUB(pc, gun));
    EXPECT_FALSE(ISLEGALCHARSUB(pc, nullptr));
}

TEST(RollStats, EightPointsRaiseEveryStatisticOnce) {
    for (int start : {0, 5, 15}) {
        Tree pc(GG_CHARACTER, 0, 0);
        for (int s = 1; s <= 8; ++s)
            pc->STAT[s] = static_cast<int16_t>(start);
        // The points go round the statistics before one gets a second, so eight points lift all
        // eight by one. This holds from 15 as well as from 0.
        ROLLSTATS(pc, 8);
        for (int s = 1; s <= 8; ++s)
            EXPECT_EQ(pc->STAT[s], start + 1) << "start " << start;
    }
}

TEST(RollStats, PointsBelowTheCapCostOneEach) {
    Tree pc(GG_CHARACTER, 0, 0);
    ROLLSTATS(pc, 30);
    int total = 0;
    for (int s = 1; s <= 8; ++s) {
        EXPECT_GE(pc->STAT[s], 1);
        total += pc->STAT[s];
    }
    // No point is lost or charged double: the 30 given are found again in the sum. A gear that is
    // not a character is left unchanged.
    EXPECT_EQ(total, 30);
    Tree mecha(GG_MECHA, 0, 5);
    ROLLSTATS(mecha, 30);
    EXPECT_EQ(mecha->STAT[1], 0);
}

TEST(TraitWords, KeywordLines) {
    Tree plain(GG_CHARACTER, 0, 0);
    // An unset gender reads as male, and neutral age and traits add no word. The space after a
    // word stays at the end.
    EXPECT_EQ(NPCTRAITDESC(plain), "GENDER:Male ");

    Tree pilot(GG_CHARACTER, 0, 0);
    SETNATT(pilot, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
    SETNATT(pilot, NAG_CHARDESCRIPTION, NAS_DAGE, -3);
    // A trait needs 10 points either way to be named: Heroic at 10 appears and Lawful at 9 does
    // not. Sociable at -40 takes the word for its negative side, Shy. In the same way Reflexes 14
    // is named below while Body 13 is not.
    SETNATT(pilot, NAG_CHARDESCRIPTION, NAS_HEROIC, 10);
    SETNATT(pilot, NAG_CHARDESCRIPTION, NAS_SOCIABLE, -40);
    SETNATT(pilot, NAG_CHARDESCRIPTION, NAS_LAWFUL, 9);
    test::attr(pilot, "JOB <PILOT>");
    test::attr(pilot, "MECHA <Lancer.txt>");
    pilot->STAT[STAT_REFLEXES] = 14;
    pilot->STAT[STAT_BODY] = 13;
    EXPECT_EQ(NPCTRAITDESC(pilot), "GENDER:Female young Heroic Shy PILOT HASMECHA Reflexes");

    Tree odd(GG_CHARACTER, 0, 0);
    // The label stays even when the number has no word, so the age word follows after an empty
    // gender.
    SETNATT(odd, NAG_CHARDESCRIPTION, NAS_GENDER, 7); // no gender word exists
    SETNATT(odd, NAG_CHARDESCRIPTION, NAS_DAGE, 20);
    EXPECT_EQ(NPCTRAITDESC(odd), "GENDER: old ");
    Tree mecha(GG_MECHA, 0, 5);
    EXPECT_EQ(NPCTRAITDESC(mecha), "");
}

TEST(TraitWords, NoTextForNeutralOrUnknownTraits) {
    // A value of 0 is neutral, and traits 0 and 8 lie just outside the range 1 to 7. They give
    // empty text, not an error.
    EXPECT_EQ(PERSONALITYTRAITDESC(3, 0, true), "");
    EXPECT_EQ(PERSONALITYTRAITDESC(0, 40, true), "");
    EXPECT_EQ(PERSONALITYTRAITDESC(8, 40, true), "");
    EXPECT_EQ(GENDERNAME(-1), "");
    EXPECT_EQ(PTRAITNAME(3, false), "Shy");
}

class NameRegistry : public ::testing::Test {
  protected:
    // Names left by an earlier test would change the counts and the order checked here, so the
    // shared list is emptied first.
    void SetUp() override { PURGE_CHECK_DUPLICATENAMES(); }
    void TearDown() override { PURGE_CHECK_DUPLICATENAMES(); }
};

TEST_F(NameRegistry, UpperCasedEntriesWithoutDuplicates) {
    // Names are stored in upper case, which makes the second spelling a duplicate that is not
    // added.
    SET_CHECK_DUPLICATENAMES("Vesna");
    SET_CHECK_DUPLICATENAMES("VESNA");
    SET_CHECK_DUPLICATENAMES("Orlo");
    SET_CHECK_DUPLICATENAMES("Kest");
    EXPECT_EQ(NUMSATTS(CHECK_DUPLICATENAMES_LIST), 3);
    EXPECT_EQ(CHECK_DUPLICATENAMES_LIST->INFO, "VESNA");
    EXPECT_TRUE(CHECK_DUPLICATENAMES("vesna"));
    // Removing at both ends checks that the list is joined up again: of VESNA, ORLO, KEST just
    // ORLO is left, and it must become the head for the next name to follow it.
    REMOVE_CHECK_DUPLICATENAMES("kest");  // the last entry
    REMOVE_CHECK_DUPLICATENAMES("vesna"); // the first entry
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Vesna"));
    EXPECT_EQ(NUMSATTS(CHECK_DUPLICATENAMES_LIST), 1);
    SET_CHECK_DUPLICATENAMES("Mirel"); // appended after the surviving entry
    EXPECT_EQ(CHECK_DUPLICATENAMES_LIST->NEXT->INFO, "MIREL");
    // Removing an unknown name changes nothing.
    REMOVE_CHECK_DUPLICATENAMES("nobody");
    EXPECT_EQ(NUMSATTS(CHECK_DUPLICATENAMES_LIST), 2);
}

// Names come and go with every battle's pilots: only the most recent are kept.
TEST_F(NameRegistry, KeepsTheMostRecentNamesOnly) {
    // The loop includes the limit itself, so one name too many is registered and N0 has to go.
    for (size_t i = 0; i <= MAX_REGISTERED_NAMES; ++i)
        SET_CHECK_DUPLICATENAMES("N" + std::to_string(i));
    EXPECT_EQ(size_t(NUMSATTS(CHECK_DUPLICATENAMES_LIST)), MAX_REGISTERED_NAMES);
    EXPECT_FALSE(CHECK_DUPLICATENAMES("N0")) << "the oldest went";
    EXPECT_TRUE(CHECK_DUPLICATENAMES("N1"));
    EXPECT_TRUE(CHECK_DUPLICATENAMES("N" + std::to_string(MAX_REGISTERED_NAMES)));
    // A rename frees a place, so the next name drops nothing.
    REMOVE_CHECK_DUPLICATENAMES("N5");
    // Fresh takes the place left by N5 and fills the list again. Later then finds no room and
    // pushes out N1, by now the oldest.
    SET_CHECK_DUPLICATENAMES("Fresh");
    EXPECT_TRUE(CHECK_DUPLICATENAMES("N1"));
    SET_CHECK_DUPLICATENAMES("Later");
    EXPECT_FALSE(CHECK_DUPLICATENAMES("N1"));
    EXPECT_TRUE(CHECK_DUPLICATENAMES("Fresh"));
    EXPECT_EQ(size_t(NUMSATTS(CHECK_DUPLICATENAMES_LIST)), MAX_REGISTERED_NAMES);
    EXPECT_EQ(LASTSATT(CHECK_DUPLICATENAMES_LIST)->INFO, "LATER");
}

TEST_F(NameRegistry, RandomNamesAreNewAndRegistered) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string name = RANDOMNAME();
        ASSERT_FALSE(name.empty());
        // The set remembers the names by itself, so a repeat is caught even if the registry were
        // to miss it.
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_TRUE(CHECK_DUPLICATENAMES(name));
    }
    // One entry for each call: the names were registered once, and the limit on the list was not
    // reached.
    EXPECT_EQ(NUMSATTS(CHECK_DUPLICATENAMES_LIST), 300);
}

TEST_F(NameRegistry, RandomPilotsAndSoldiers) {
    GEAR* pilot = RANDOMPILOT(80, 4);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->G, GG_CHARACTER);
    EXPECT_EQ(NATTVALUE(pilot, NAG_GEAROPS, NAS_MATERIAL), NAV_MEAT);
    // The second argument is the rank: skills 1 to 5 all get 4. Just one skill from the PS table,
    // which is read from index 1, gets the same rank as a specialty.
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(NATTVALUE(pilot, NAG_SKILL, s), 4);
    int specialties = 0;
    for (int i = 1; i <= NUMNPCPILOTSPECIALTIES; ++i)
        specialties += NATTVALUE(pilot, NAG_SKILL, PS[i]) == 4;
    EXPECT_EQ(specialties, 1);
    EXPECT_TRUE(CHECK_DUPLICATENAMES(GEARSATTVALUE(pilot, "NAME")));
    GEAR* soldier = RANDOMSOLDIER(80, 3);
    ASSERT_NE(soldier, nullptr);
    // Soldiers are trained in skills 6 to 10 instead, and skill 1 stays at 0.
    for (int s = 6; s <= 10; ++s)
        EXPECT_EQ(NATTVALUE(soldier, NAG_SKILL, s), 3);
    EXPECT_EQ(NATTVALUE(soldier, NAG_SKILL, 1), 0);
    // These gears are not held by a Tree, so the test disposes of them itself.
    DISPOSEGEAR(pilot);
    DISPOSEGEAR(soldier);
}

} // namespace
} // namespace zk
