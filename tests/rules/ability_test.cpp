/*
 * Checks how characters and mechas get their bodies, morale, reputation, stamina, mapping range
 * and description text. The tests build gears in a Tree, change their statistics or numeric
 * attributes, call one rule and read the attributes back. Several rules meet in NAS_MORALEDAMAGE,
 * where a higher number means worse morale: reputation and exhaustion both end there. The fixture
 * calls ability_init before each test and ability_fini after it, so the messages are loaded while
 * a test runs.
 */
#include "rules/ability.h"

#include "core/config.h"
#include "core/random.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

struct Ability : ::testing::Test {
    void SetUp() override { ability_init(); } // tests run in data/
    void TearDown() override { ability_fini(); }
};

TEST_F(Ability, ExpandCharacterGivesTheStandardBody) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_BODY] = 10;
    EXPANDCHARACTER(pc);
    // The limbs are siblings in this fixed order, which the lookups below rely on: the body is the
    // second component and the right arm the third.
    const int kinds[] = {GS_HEAD, GS_BODY, GS_ARM, GS_ARM, GS_LEG, GS_LEG};
    GEAR* limb = pc->SUBCOM;
    for (int s : kinds) {
        ASSERT_NE(limb, nullptr);
        EXPECT_EQ(limb->G, GG_MODULE);
        EXPECT_EQ(limb->S, s);
        // Body 10 gives limbs of size 4. The resizable mark is what lets RESIZECHARACTER change
        // them later.
        EXPECT_EQ(limb->V, 4);
        EXPECT_EQ(limb->STAT[STAT_RESIZABLE], 1);
        EXPECT_FALSE(GEARSATTVALUE(limb, "NAME").empty());
        limb = limb->NEXT;
    }
    // The list ends here, so the expansion made six limbs and no more.
    EXPECT_EQ(limb, nullptr);
    GEAR* body = pc->SUBCOM->NEXT;
    ASSERT_NE(body->INVCOM, nullptr);
    EXPECT_EQ(body->INVCOM->G, GG_EXARMOR);
    GEAR* right_arm = body->NEXT;
    ASSERT_NE(right_arm->SUBCOM, nullptr);
    EXPECT_EQ(right_arm->SUBCOM->G, GG_HOLDER);
    EXPECT_EQ(GEARSATTVALUE(right_arm->SUBCOM, "NAME"), ability_message("EXPAND_RightHand"));

    // A character that has any component is left as it is.
    Tree t2;
    GEAR* other = add(t2.list, nullptr, GG_CHARACTER, 0, 0);
    sub(other, GG_MODULE, GS_HEAD, 3);
    EXPANDCHARACTER(other);
    EXPECT_EQ(NUMSIBLINGGEARS(other->SUBCOM), 1);
    EXPANDCHARACTER(nullptr);
}

TEST_F(Ability, ResizeFollowsBody) {
    Tree t;
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    pc->STAT[STAT_BODY] = 10;
    EXPANDCHARACTER(pc);
    // The tail does not come from EXPANDCHARACTER, which marks its limbs as resizable. It
    // therefore keeps size 2 while the head grows from 4 to 5 as Body goes from 10 to 13.
    GEAR* fixed = sub(pc, GG_MODULE, GS_TAIL, 2);
    pc->STAT[STAT_BODY] = 13;
    RESIZECHARACTER(pc);
    EXPECT_EQ(pc->SUBCOM->V, 5);
    EXPECT_EQ(fixed->V, 2);
}

TEST_F(Ability, MoraleIsKeptWithinLimits) {
    struct Case {
        int start, change, result;
    };
    // The sum is clamped to -100..100 on either side.
    for (const Case& c : {Case{0, 150, 100}, Case{90, 20, 100}, Case{-90, -20, -100},
                          Case{-100, 1, -99}, Case{20, -5, 15}}) {
        Tree t;
        GEAR* pc = build_character(t);
        SETNATT(pc->NA, NAG_SKILL, NAS_RESISTANCE, 200); // never halved here
        SETNATT(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.start);
        ADDMORALEDMG(pc, c.change);
        EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE), c.result)
            << c.start << " " << c.change;
    }
}

TEST_F(Ability, GoodMoraleMayBeHalvedByAHeavyBlow) {
    // A fixed seed makes the 200 rolls the same in every run, so the comparison of the two counts
    // is repeatable.
    seed_general_source(99);
    int halved = 0, kept = 0;
    for (int i = 0; i < 200; ++i) {
        Tree t;
        GEAR* pc = build_character(t, 1);
        // Morale damage below zero is good morale. A failed Resistance roll halves it before the
        // blow is added: -40 / 2 + 10 = -10. Otherwise the blow is simply added: -40 + 10 = -30.
        SETNATT(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, -40);
        ADDMORALEDMG(pc, 10);
        const int32_t m = NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE);
        ASSERT_TRUE(m == -10 || m == -30) << m;
        (m == -10 ? halved : kept)++;
    }
    EXPECT_GT(halved, kept); // a weak Resistance usually fails
    Tree t;
    Mecha m = build_mecha(t);
    ADDMORALEDMG(m.mek, 5); // a mecha passes it to its pilot
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_CONDITION, NAS_MORALEDAMAGE), 5);
}

TEST_F(Ability, Reputation) {
    struct Case {
        const char* what;
        int trait, start, change, result, morale;
    };
    // Morale moves with the direction and size of the step. For trait 3 at 20, a step of 1 the
    // same way takes 10 off the morale damage and a step of 4 takes 30 off, while a step back adds
    // 10. Trait 1 is stricter: -5 on a value of 30 wipes the good name out and leaves -5, not 25.
    // Trait 6 moves morale even from 0, where trait 5 does not. Values stop at -100 and 100, so 95
    // + 10 gives 100.
    const Case cases[] = {
        {"heroic act undone", 1, 30, -5, -5, 30},
        {"small step the same way", 3, 20, 1, 21, -10},
        {"big step the same way", 3, 20, 4, 24, -30},
        {"against a sociable nature", 3, 20, -1, 19, 10},
        {"from nothing", 5, 0, 7, 7, 0},
        {"fame", 6, 0, 3, 3, -10},
        {"infamy", 6, 50, -3, 47, 10},
        {"capped", 2, 95, 10, 100, -30},
        {"capped below", 7, -95, -10, -100, -30},
    };
    for (const Case& c : cases) {
        Tree t;
        GEAR* pc = build_character(t);
        SETNATT(pc->NA, NAG_SKILL, NAS_RESISTANCE, 200);
        // Trait numbers are positive, but their values are stored in the slots of the same number
        // below zero.
        SETNATT(pc->NA, NAG_CHARDESCRIPTION, -c.trait, c.start);
        ADDREPUTATION(pc, c.trait, c.change);
        EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, -c.trait), c.result) << c.what;
        EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE), c.morale) << c.what;
    }
    Tree t;
    GEAR* pc = build_character(t);
    ADDREPUTATION(pc, 0, 5); // slot 0 is the gender, not a trait
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, 0), 0);
    ADDREPUTATION(nullptr, 1, 5);
}

TEST_F(Ability, StaminaAndMentalStrain) {
    Tree t;
    GEAR* pc = build_character(t);
    const int16_t stamina = CHARCURRENTSTAMINA(pc);
    // The character needs more than 3 points here, or the subtraction checked below would run into
    // the floor of zero.
    ASSERT_GT(stamina, 3);
    ADDSTAMINADOWN(pc, 3);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN), 3); // applied once
    EXPECT_EQ(CURRENTSTAMINA(pc), stamina - 3);
    // The strain also trains the skill that resists it: 3 points of stamina give 3 of experience
    // in skill 26. Mental strain does the same for skill 30.
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 26), 3);
    // Zero and negative amounts are ignored, so this call cannot be used to give stamina back.
    ADDSTAMINADOWN(pc, 0);
    ADDSTAMINADOWN(pc, -4);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN), 3);
    // With 10000 points already lost nothing is left to spend. The loss stays where it is and the
    // 4 points go to morale damage instead.
    SETNATT(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, 10000);
    ADDSTAMINADOWN(pc, 4); // exhausted: the strain hits morale
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_STAMINADOWN), 10000);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE), 4);

    const int16_t mental = CHARCURRENTMENTAL(pc);
    ADDMENTALDOWN(pc, 2);
    EXPECT_EQ(CURRENTMENTAL(pc), mental - 2);
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 30), 2);
    EXPECT_EQ(CURRENTSTAMINA(nullptr), 0);
}

TEST_F(Ability, MappingRange) {
    Tree t;
    Mecha m = build_mecha(t);
    // The range is the sensor's size plus a third of the pilot's Perception, in whole numbers. Map
    // scales 2 and 3 use it as it is; scale 4 halves it, rounding down, while scales 1 and 0
    // multiply it by 2 and 4.
    const int base = m.sensor->V + m.pilot->STAT[STAT_PERCEPTION] / 3;
    struct Case {
        int map_scale, range;
    };
    for (const Case& c :
         {Case{2, base}, Case{3, base}, Case{4, base / 2}, Case{1, base * 2}, Case{0, base * 4}})
        EXPECT_EQ(MAPPINGRANGE(m.mek, c.map_scale), c.range) << c.map_scale;
    // Without a working head or a pilot the range is still 1, not 0.
    wreck(m.head);
    REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
    EXPECT_EQ(MAPPINGRANGE(m.mek, 2), 1);
}

TEST_F(Ability, MechaDescription) {
    // A missing gear and one that is not a mecha give a fixed text, so callers can print the
    // result without testing first.
    EXPECT_EQ(MECHADESCRIPTION(nullptr), "ERROR: Broken data.");
    Tree t;
    GEAR* pc = build_character(t);
    EXPECT_EQ(MECHADESCRIPTION(pc), "NOT A MECHA!");
    Mecha m = build_mecha(t);
    const std::string text = MECHADESCRIPTION(m.mek);
    EXPECT_NE(text.find(FORMNAME[GS_BATTROID]), std::string::npos) << text;
    EXPECT_NE(text.find("MV:"), std::string::npos) << text;
    EXPECT_NE(text.find(ability_message("MEKDESC_Hands") + ":2"), std::string::npos) << text;
    EXPECT_EQ(text.find(ability_message("MEKDESC_NoCockpit")), std::string::npos) << text;
    // The engine accounts for the destroyed text and the cockpit for the other one. Both must
    // appear together, so one defect does not hide the other.
    wreck(m.engine);
    REMOVEGEAR(m.body->SUBCOM, m.cockpit);
    const std::string broken = MECHADESCRIPTION(m.mek);
    EXPECT_NE(broken.find(ability_message("MEKDESC_Destroyed")), std::string::npos) << broken;
    EXPECT_NE(broken.find(ability_message("MEKDESC_NoCockpit")), std::string::npos) << broken;
}

} // namespace
} // namespace zk
