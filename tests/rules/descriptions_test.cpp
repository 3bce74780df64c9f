/*
 * Checks the texts that describe weapons, magazines, equipment and whole parts, and how permanent
 * injuries and cyberware undo each other. Most texts are searched for telling fragments and not
 * compared as a whole, so wording around them may change. The fixture runs damage_init() before
 * and damage_fini() after each test, and the tests expect data/ as their working directory.
 */
#include "rules/descriptions.h"

#include "core/config.h"
#include "core/random.h"
#include "rules/damage.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

using namespace zk::testing;

struct Descriptions : ::testing::Test {
    void SetUp() override { damage_init(); } // tests run in data/
    void TearDown() override { damage_fini(); }
};

// An empty part is found in any text, so a check with one proves nothing when expected true and
// fails when expected false.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Descriptions, WeaponRangesAccuracyAndBursts) {
    struct Case {
        const char* what;
        int s, v, scale, range, accuracy, burst;
        const char* type;
        const char* expected;
        // Text that must not appear; empty when the case has nothing to rule out.
        const char* absent;
    };
    const Case cases[] = {
        {"beam gun", GS_BEAMGUN, 5, 0, 5, 0, 0, "", " RNG:5-10-15 ACC:+0 SPD:2", " BV:"},
        {"line weapon", GS_BEAMGUN, 5, 0, 5, -2, 0, "LINE", " RNG:5-10 ACC:-2", "-15"},
        {"larger scale", GS_BEAMGUN, 5, 1, 5, 1, 0, "", " SF:1 RNG:10-20-30 ACC:+1", ""},
        {"burst", GS_BALLISTIC, 5, 0, 3, 0, 2, "", " BV:3", ""},
        {"mystery", GS_BEAMGUN, 5, 0, 5, 0, 0, "BLAST 2 MYSTERY", " ???", "BLAST"},
        {"attributes", GS_BEAMGUN, 5, 0, 5, 0, 0, "blast 2", " BLAST 2", "???"},
    };
    for (const Case& c : cases) {
        Tree t;
        GEAR* w = add(t.list, nullptr, GG_WEAPON, c.s, c.v);
        w->SCALE = static_cast<int16_t>(c.scale);
        w->STAT[STAT_RANGE] = static_cast<int16_t>(c.range);
        w->STAT[STAT_ACCURACY] = static_cast<int16_t>(c.accuracy);
        w->STAT[STAT_BURSTVALUE] = static_cast<int16_t>(c.burst);
        SETSATT(w->SA, std::string("TYPE <") + c.type + ">");
        const std::string text = WEAPONDESCRIPTION(w);
        EXPECT_TRUE(has(text, c.expected)) << c.what << ": " << text;
        // Without this guard the rows with an empty absent text would fail, since an empty string
        // is found everywhere.
        if (*c.absent) {
            EXPECT_FALSE(has(text, c.absent)) << c.what << ": " << text;
        }
        EXPECT_TRUE(has(text, " ARC:")) << c.what;
    }
}

TEST_F(Descriptions, AmmunitionAndMagazines) {
    Tree t;
    GEAR* gun = add(t.list, nullptr, GG_WEAPON, GS_BALLISTIC, 6);
    // An empty gun still shows its size, taken from its own magazine statistic, with 0 shots
    // present.
    EXPECT_TRUE(
        has(WEAPONDESCRIPTION(gun), " 0/" + std::to_string(gun->STAT[STAT_MAGAZINE]) + "a"));
    GEAR* clip = sub(gun, GG_AMMO, GS_BALLISTIC, 6);
    SETNATT(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 4);
    const int shots = clip->STAT[STAT_AMMOPRESENT];
    // With a magazine loaded the count comes from the magazine: its capacity less the 4 shots
    // spent.
    EXPECT_TRUE(has(WEAPONDESCRIPTION(gun), " " + std::to_string(shots - 4) + "/"))
        << WEAPONDESCRIPTION(gun);
    EXPECT_TRUE(has(WEAPONDESCRIPTION(clip),
                    " " + std::to_string(shots - 4) + "/" + std::to_string(shots) + "a"));
    // A grenade is described without a launcher: its range reads T, the burst statistic of 1
    // prints as 2, and it holds a single shot.
    GEAR* grenade = add(t.list, nullptr, GG_AMMO, GS_GRENADE, 8);
    grenade->STAT[STAT_BURSTVALUE] = 1;
    EXPECT_TRUE(has(WEAPONDESCRIPTION(grenade), " RNG:T BV:2 1/1a")) << WEAPONDESCRIPTION(grenade);
    EXPECT_EQ(WEAPONDESCRIPTION(nullptr), "");
}

TEST_F(Descriptions, EquipmentTexts) {
    // A rating of 3 lists the functions of levels 1, 2 and 3 joined without a separator, so each
    // level includes those below it.
    const std::string fun = SATTVALUE(DAMAGE_STRINGS, "PCS_Fun1") +
                            SATTVALUE(DAMAGE_STRINGS, "PCS_Fun2") +
                            SATTVALUE(DAMAGE_STRINGS, "PCS_Fun3");
    EXPECT_EQ(PCSDESCRIPTION(3), fun);

    Tree t;
    GEAR* stat_mod = add(t.list, nullptr, GG_MODIFIER, GS_STATMODIFIER, 2);
    // Only statistics that differ from 0 are listed, in index order and separated by commas; the
    // trauma figure at the end is the gear's V of 2. With nothing changed and V 0, as for the last
    // modifier below, the text is empty.
    stat_mod->STAT[1] = 2;
    stat_mod->STAT[3] = -1;
    const std::string m = MODIFIERDESCRIPTION(stat_mod);
    EXPECT_EQ(m.substr(0, 2), "+2");
    EXPECT_TRUE(has(m, ", -1 ")) << m;
    EXPECT_TRUE(has(m, ", 2 Trauma.")) << m;
    GEAR* skill_mod = add(t.list, nullptr, GG_MODIFIER, GS_SKILLMODIFIER, 0);
    skill_mod->STAT[STAT_SKILLTOMODIFY] = 99;
    skill_mod->STAT[STAT_SKILLMODBONUS] = 3;
    EXPECT_TRUE(has(MODIFIERDESCRIPTION(skill_mod), " +3.")) << MODIFIERDESCRIPTION(skill_mod);
    GEAR* nothing = add(t.list, nullptr, GG_MODIFIER, GS_STATMODIFIER, 0);
    EXPECT_EQ(MODIFIERDESCRIPTION(nothing), "");

    GEAR* addon = add(t.list, nullptr, GG_WEAPONADDON, GS_GUN_AO, 2);
    // The accuracy change comes from this statistic and the damage bonus from V. A value that
    // stays 0, such as the range here, is left out.
    addon->STAT[2] = -1;
    const std::string w = WAODESCRIPTION(addon);
    EXPECT_TRUE(has(w, " DC:+2 ACC:-1")) << w;
    EXPECT_FALSE(has(w, " RNG:")) << w;

    GEAR* usable = add(t.list, nullptr, GG_USABLE, GS_INSTRUMENT, 1);
    usable->STAT[1] = 4;
    usable->STAT[2] = 7;
    EXPECT_TRUE(has(USABLEDESCRIPTION(usable), "4")) << USABLEDESCRIPTION(usable);
    EXPECT_TRUE(has(USABLEDESCRIPTION(usable), "7")) << USABLEDESCRIPTION(usable);
}

TEST_F(Descriptions, ExtendedDescription) {
    Tree t;
    GEAR* shield = add(t.list, nullptr, GG_SHIELD, GS_PHYSICALSHIELD, 3);
    shield->STAT[STAT_SHIELDBONUS] = -2;
    sub(shield, GG_WEAPON, GS_MELEE, 2);
    const std::string s = EXTENDEDDESCRIPTION(nullptr, shield, true);
    EXPECT_TRUE(has(s, "-2 ")) << s;
    EXPECT_TRUE(has(s, " cmx:")) << s;
    EXPECT_TRUE(has(s, " PV:")) << s;
    EXPECT_EQ(s.find(" PV:"), s.rfind(" PV:")) << "components are described without their value";

    GEAR* arm = add(t.list, nullptr, GG_MODULE, GS_ARM, 5);
    // TRANSFORM_CURRENT picks which TRANSFORM_NAME_ line is shown, here number 2. SEPARABLE 3
    // allows modes 1 to 3, but only those with a SEPARATE_ line are listed, so 2 is missing from
    // 1.3.
    SETSATT(arm->SA, "TRANSFORMABLE <2>");
    SETSATT(arm->SA, "TRANSFORM_CURRENT <2>");
    SETSATT(arm->SA, "TRANSFORM_NAME_2 <Bird>");
    SETSATT(arm->SA, "SEPARABLE <3>");
    SETSATT(arm->SA, "SEPARATE_1 <x>");
    SETSATT(arm->SA, "SEPARATE_3 <y>");
    const std::string a = EXTENDEDDESCRIPTION(nullptr, arm, false);
    EXPECT_TRUE(has(a, " Form:Bird Purge Mode:1.3.")) << a;
    EXPECT_EQ(a.substr(0, 5), " cmx:") << "a module says nothing of its own";
    EXPECT_EQ(EXTENDEDDESCRIPTION(nullptr, nullptr, true), "");
}

TEST_F(Descriptions, PermanentInjuriesAndCyberware) {
    // The injury is drawn at random. The fixed seed keeps the 40 draws repeatable, and eyes_seen
    // makes the test fail if none of them hit the eyes, as the implant checks would then never
    // run.
    seed_general_source(777);
    bool eyes_seen = false;
    for (int i = 0; i < 40; ++i) {
        Tree t;
        GEAR* pc = build_character(t);
        GEAR* eye = sub(pc, GG_MODIFIER, GS_STATMODIFIER, 0);
        SETSATT(eye->SA, "CYBERSLOT <Eyes>");
        const int before = NUMSIBLINGGEARS(pc->SUBCOM);
        APPLYPERMINANTINJURY(pc);
        int injuries = 0;
        // The list is counted from 1, and a value of -1 marks an injury the character has. Each
        // call must add exactly one.
        for (int n = 1; n <= NUM_PERM_INJURIES; ++n)
            if (NATTVALUE(pc, NAG_STATUSEFFECT, PERM_INJURY_LIST[n]) == -1) ++injuries;
        EXPECT_EQ(injuries, 1);
        const bool eyes = NATTVALUE(pc, NAG_STATUSEFFECT, PERM_INJURY_LIST[1]) == -1;
        // An eye injury also removes the implant in that slot, which costs one component; other
        // injuries leave it in place.
        EXPECT_EQ(NUMSIBLINGGEARS(pc->SUBCOM), eyes ? before - 1 : before);
        if (!eyes) continue;
        eyes_seen = true;
        Tree spare;
        GEAR* implant = add(spare.list, nullptr, GG_MODIFIER, GS_STATMODIFIER, 0);
        // Written in capitals here and as Eyes above: the slot name matches in either case.
        // Installing the implant clears the injury back to 0.
        SETSATT(implant->SA, "CYBERSLOT <EYES>");
        APPLYCYBERWARE(pc, implant);
        EXPECT_EQ(NATTVALUE(pc, NAG_STATUSEFFECT, PERM_INJURY_LIST[1]), 0);
    }
    EXPECT_TRUE(eyes_seen);
    // No result to check: the call only has to return.
    APPLYPERMINANTINJURY(nullptr);
}

} // namespace
} // namespace zk
