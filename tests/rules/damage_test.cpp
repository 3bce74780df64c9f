/*
 * Checks the damage rules on small gear trees: when a part counts as working, how much damage it
 * has left, and what that does to ratings, damage rolls, attack attributes, ammunition and weapon
 * strength. A test builds its trees with the fixture helpers, sets damage through numeric
 * attributes or wreck(), and compares what the rule functions answer. Trees are changed in place
 * between expectations, so many checks depend on the statements above them and cannot be moved
 * freely. The working verdicts come from one table, run case by case through NotDestroyed.
 */
#include "rules/damage.h"

#include "core/config.h"
#include "core/random.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zk {
namespace {

using namespace zk::testing;

TEST(DamageState, DamageLeftNeverGoesBelowZero) {
    Tree t;
    GEAR* leg = add(t.list, nullptr, GG_MODULE, GS_LEG, 4);
    const int32_t md = GEARMAXDAMAGE(leg);
    // Stops the test if the leg has no damage points, since the md - 1 expected below would then
    // mean nothing.
    ASSERT_GT(md, 0);
    EXPECT_EQ(GEARCURRENTDAMAGE(leg), md);
    SETNATT(leg->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 1);
    EXPECT_EQ(GEARCURRENTDAMAGE(leg), md - 1);
    wreck(leg);
    EXPECT_EQ(GEARCURRENTDAMAGE(leg), 0);
    // Null reads as 0, the same as a wrecked part, while a gear that has no damage points reads as
    // -1; callers can tell the last case from the first two.
    EXPECT_EQ(GEARCURRENTDAMAGE(nullptr), 0);
    GEAR* cockpit = add(t.list, nullptr, GG_COCKPIT, 0, 0);
    EXPECT_EQ(GEARCURRENTDAMAGE(cockpit), -1); // no points of its own, none taken away
}

// Whether a part works: a table of small trees and the expected verdict.
struct WorksCase {
    const char* what;
    // Hangs the case's gears in the given tree and returns the one to judge, which may be null.
    std::function<GEAR*(Tree&)> build;
    bool works;
};

class NotDestroyed : public ::testing::TestWithParam<WorksCase> {};

// Asks both functions about the same gear, so they must stay exact opposites. This holds for null
// too: it is not "not destroyed", hence destroyed.
TEST_P(NotDestroyed, Cases) {
    Tree t;
    GEAR* g = GetParam().build(t);
    EXPECT_EQ(NOTDESTROYED(g), GetParam().works) << GetParam().what;
    EXPECT_EQ(DESTROYED(g), !GetParam().works) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotDestroyed,
    ::testing::Values(
        WorksCase{"nil", [](Tree&) -> GEAR* { return nullptr; }, false},
        WorksCase{"disposed",
                  [](Tree& t) {
                      GEAR* g = add(t.list, nullptr, GG_SWAG, 0, 1);
                      // The mark alone is enough: no damage is set, and the gear still sits in its
                      // list.
                      MARK_GG_DISPOSEGEAR(g);
                      return g;
                  },
                  false},
        WorksCase{"story gear", [](Tree& t) { return add(t.list, nullptr, GG_SCENE, 0, 0); }, true},
        WorksCase{"intact mecha", [](Tree& t) { return build_mecha(t).mek; }, true},
        WorksCase{"mecha without engine",
                  [](Tree& t) {
                      // A mecha without the CUSTOM_ENGINE attribute stands or falls with its
                      // engine, even when its body is whole.
                      Mecha m = build_mecha(t);
                      wreck(m.engine);
                      return m.mek;
                  },
                  false},
        WorksCase{"custom engine: any working engine outside cockpits",
                  [](Tree& t) {
                      Mecha m = build_mecha(t);
                      // CUSTOM_ENGINE widens the search: with the built-in engine wrecked, the V 2
                      // engine in the head keeps the mecha working. Without the attribute this
                      // tree would fail like the case before it.
                      SETSATT(m.mek->SA, "CUSTOM_ENGINE <1>");
                      wreck(m.engine);
                      sub(m.head, GG_SUPPORT, GS_ENGINE, 2);
                      return m.mek;
                  },
                  true},
        WorksCase{"custom engine: one in the cockpit does not count",
                  [](Tree& t) {
                      Mecha m = build_mecha(t);
                      SETSATT(m.mek->SA, "CUSTOM_ENGINE <1>");
                      wreck(m.engine);
                      // The same tree as above except for the place of the second engine. The
                      // search does not enter the cockpit, so no working engine is found.
                      sub(m.cockpit, GG_SUPPORT, GS_ENGINE, 2);
                      return m.mek;
                  },
                  false},
        WorksCase{"mecha with a destroyed body",
                  [](Tree& t) {
                      Mecha m = build_mecha(t);
                      wreck(m.body);
                      return m.mek;
                  },
                  false},
        WorksCase{"a modifier of S 1 ahead of the body is not the body",
                  [](Tree& t) {
                      Mecha m = build_mecha(t);
                      // Linked by hand because the case needs this gear ahead of the body. NEXT
                      // has to take the old first component before SUBCOM is replaced, or the rest
                      // of the mecha would drop out of the tree. A body lookup that compared S
                      // without G would stop at this modifier.
                      GEAR* mod = NEWGEAR(m.mek);
                      mod->G = GG_MODIFIER;
                      mod->S = 1;
                      mod->NEXT = m.mek->SUBCOM; // first among the components
                      m.mek->SUBCOM = mod;
                      return m.mek;
                  },
                  true},
        WorksCase{"character with a destroyed head",
                  [](Tree& t) {
                      GEAR* pc = build_character(t);
                      wreck(pc->SUBCOM); // the head comes first
                      return pc;
                  },
                  false},
        WorksCase{"character with a destroyed leg",
                  [](Tree& t) {
                      GEAR* pc = build_character(t);
                      // Losing a limb does not destroy a character, unlike losing the head in the
                      // case above.
                      wreck(LASTGEAR(pc->SUBCOM));
                      return pc;
                  },
                  true},
        WorksCase{"armour with armour left",
                  [](Tree& t) { return add(t.list, nullptr, GG_EXARMOR, 0, 3); }, true},
        WorksCase{"armour with none left",
                  [](Tree& t) {
                      GEAR* a = add(t.list, nullptr, GG_EXARMOR, 0, 3);
                      // The verdict on armour follows its own attribute, NAS_ARMORDAMAGE; 32000
                      // uses up all that a V 3 piece has.
                      SETNATT(a->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 32000);
                      return a;
                  },
                  false},
        WorksCase{"gear without damage points cannot be destroyed",
                  [](Tree& t) {
                      // With no damage points there is nothing to use up, so even wreck() leaves
                      // the verdict at working.
                      GEAR* g = add(t.list, nullptr, GG_REPAIRFUEL, 15, 10);
                      wreck(g);
                      return g;
                  },
                  true},
        WorksCase{"cockpit lives with its components",
                  [](Tree& t) {
                      // A cockpit has no points of its own, so its verdict comes from its
                      // components: here the single sensor is wrecked and the cockpit fails with
                      // it. The next case shows that having no components at all counts the same
                      // way.
                      GEAR* c = add(t.list, nullptr, GG_COCKPIT, 0, 0);
                      wreck(sub(c, GG_SENSOR, GS_MAINSENSOR, 1));
                      return c;
                  },
                  false},
        WorksCase{"empty cockpit", [](Tree& t) { return add(t.list, nullptr, GG_COCKPIT, 0, 0); },
                  false},
        WorksCase{"empty storage module",
                  [](Tree& t) { return add(t.list, nullptr, GG_MODULE, GS_STORAGE, 3); }, true},
        WorksCase{"a module with negative capacity lives by its components",
                  [](Tree& t) {
                      // V -5 gives the arm no points to judge by, so it is treated like a cockpit,
                      // and one working sensor is enough to keep it alive.
                      GEAR* m = add(t.list, nullptr, GG_MODULE, GS_ARM, -5);
                      sub(m, GG_SENSOR, GS_MAINSENSOR, 1);
                      return m;
                  },
                  true}));

// PARTACTIVE looks at the part and at what holds it, while NOTDESTROYED looks at the part itself.
// Wrecking the head therefore leaves the sensor undestroyed but inactive.
TEST(DamageState, PartActiveNeedsEveryAncestor) {
    Tree t;
    Mecha m = build_mecha(t);
    EXPECT_TRUE(PARTACTIVE(m.sensor));
    wreck(m.head);
    EXPECT_TRUE(NOTDESTROYED(m.sensor));
    EXPECT_FALSE(PARTACTIVE(m.sensor));
    EXPECT_FALSE(PARTACTIVE(nullptr));

    // The same root gets two different answers here: destroyed for want of an engine, yet active
    // as a part. PARTACTIVE cannot replace NOTDESTROYED when the question is about a whole mecha.
    Tree t2;
    Mecha c = build_mecha(t2);
    SETSATT(c.mek->SA, "CUSTOM_ENGINE <1>");
    wreck(c.engine);
    EXPECT_FALSE(NOTDESTROYED(c.mek));
    EXPECT_TRUE(PARTACTIVE(c.mek)); // the root is not failed for its engine here
}

// Despite its name the function gives the share of damage points left: 100 for an untouched mecha
// and less as parts are lost. With the body wrecked the result lies strictly between 0 and 100,
// because the other parts still count.
TEST(DamageState, PercentDamaged) {
    Tree t;
    GEAR* cockpit = add(t.list, nullptr, GG_COCKPIT, 0, 0);
    EXPECT_EQ(PERCENTDAMAGED(cockpit), 0); // no damage points at all
    Mecha m = build_mecha(t);
    EXPECT_EQ(PERCENTDAMAGED(m.mek), 100);
    wreck(m.body);
    const int16_t p = PERCENTDAMAGED(m.mek);
    EXPECT_GT(p, 0);
    EXPECT_LT(p, 100);
}

TEST(DamageState, RollDamageRanges) {
    // A fixed seed makes the 2000 draws repeatable. The checks need both ends of each range to
    // come up at least once, which would otherwise be left to chance.
    seed_general_source(12345);
    struct Case {
        int16_t dc, scale, lo, hi, multiple;
    };
    // The rows show a factor of 1, 4, 20 and 100 for scales 0 to 3. DC 10 rolls 1 to 19 at scale
    // 0, so 4 to 76 at scale 1 and 20 to 380 at scale 2. A DC of 0 or less gives a fixed 1 before
    // the factor, so -3 at scale 3 is 100 each time.
    const Case cases[] = {{1, 0, 1, 2, 1},      {10, 0, 1, 19, 1}, {10, 1, 4, 76, 4},
                          {10, 2, 20, 380, 20}, {0, 0, 1, 1, 1},   {-3, 3, 100, 100, 100}};
    for (const Case& c : cases) {
        // The start values lie outside what an int16_t roll of at least 1 can give, so the first
        // draw replaces both.
        int lo = 1 << 30, hi = -1;
        for (int i = 0; i < 2000; ++i) {
            const int16_t d = ROLLDAMAGE(c.dc, c.scale);
            ASSERT_EQ(d % c.multiple, 0) << c.dc << " " << c.scale;
            lo = std::min<int>(lo, d);
            hi = std::max<int>(hi, d);
        }
        EXPECT_EQ(lo, c.lo) << c.dc << " " << c.scale;
        EXPECT_EQ(hi, c.hi) << c.dc << " " << c.scale;
    }
    EXPECT_GT(ROLLDAMAGE(32767, 5), 0); // saturates instead of wrapping
}

TEST(DamageState, CountingAndFindingWorkingParts) {
    Tree t;
    GEAR* a = add(t.list, nullptr, GG_SWAG, 0, 1);
    GEAR* b = add(t.list, nullptr, GG_SWAG, 0, 2);
    wreck(b);
    GEAR* c = add(t.list, nullptr, GG_SWAG, 0, 3);
    EXPECT_EQ(NUMACTIVEGEARS(t.list), 2);
    // Positions count working gears from 1 and skip the wrecked b, so position 2 is c. A position
    // past the end gives the last working gear, and 0 gives the first.
    EXPECT_EQ(FINDACTIVEGEAR(t.list, 1), a);
    EXPECT_EQ(FINDACTIVEGEAR(t.list, 2), c);
    EXPECT_EQ(FINDACTIVEGEAR(t.list, 3), c);
    EXPECT_EQ(FINDACTIVEGEAR(t.list, 0), a);

    Tree m;
    Mecha mek = build_mecha(m, GS_BATTROID, 4);
    GEAR* leg = mek.legs[0];
    const int32_t md = GEARMAXDAMAGE(leg);
    ASSERT_GE(md, 3);
    // Each leg adds its V in proportion to the damage it has left, rounded up. Two whole legs of V
    // 4 give 8; with half left one of them gives 2, so the sum is 6.
    EXPECT_EQ(COUNTACTIVEPOINTS(mek.mek, GG_MODULE, GS_LEG), 8);
    SETNATT(leg->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, md - md / 2); // half left
    EXPECT_EQ(COUNTACTIVEPOINTS(mek.mek, GG_MODULE, GS_LEG), 4 + 2);
    mek.legs[1]->V = 3;
    // The maximum is read after V has changed, so exactly one point is left at the new V of 3.
    // That tiny share still rounds up to 1.
    SETNATT(mek.legs[1]->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(mek.legs[1]) - 1);
    EXPECT_EQ(COUNTACTIVEPOINTS(mek.mek, GG_MODULE, GS_LEG), 2 + 1); // one point of many left
    wreck(leg);
    // The total still includes the wrecked leg; the active count leaves it out.
    EXPECT_EQ(COUNTACTIVEPARTS(mek.mek, GG_MODULE, GS_LEG), 1);
    EXPECT_EQ(COUNTTOTALPARTS(mek.mek, GG_MODULE, GS_LEG), 2);
    // A destroyed part hides what it holds.
    EXPECT_EQ(COUNTACTIVEPARTS(mek.mek, GG_SENSOR, GS_MAINSENSOR), 1);
    wreck(mek.head);
    EXPECT_EQ(COUNTACTIVEPARTS(mek.mek, GG_SENSOR, GS_MAINSENSOR), 0);
    EXPECT_EQ(COUNTACTIVEPOINTS(nullptr, GG_MODULE, GS_LEG), 0);
}

TEST(DamageState, BestWorkingPartOfAKind) {
    Tree t;
    Mecha m = build_mecha(t);
    GEAR* better = sub(m.body, GG_SENSOR, GS_MAINSENSOR, 5);
    EXPECT_EQ(SEEKACTIVEINTRINSIC(m.mek, GG_SENSOR, GS_MAINSENSOR), better);
    // Inside components an equal V keeps the one found first.
    better->V = m.sensor->V;
    // Both sensors now have the same V, and the one in the body is reached before the one in the
    // head.
    EXPECT_EQ(SEEKACTIVEINTRINSIC(m.mek, GG_SENSOR, GS_MAINSENSOR), better);
    // The cockpit barrier hides what sits among a cockpit's components.
    GEAR* hidden = sub(m.cockpit, GG_SENSOR, GS_TARCOM, 3);
    EXPECT_EQ(SEEKACTIVEINTRINSIC(m.mek, GG_SENSOR, GS_TARCOM, true), nullptr);
    EXPECT_EQ(SEEKACTIVEINTRINSIC(m.mek, GG_SENSOR, GS_TARCOM, false), hidden);
    // A carried device is found by SEEKNDPART; the components win only with a higher V.
    GEAR* phone = inv(m.mek, GG_ELECTRONICS, GS_PCS, 3);
    GEAR* built_in = sub(m.head, GG_ELECTRONICS, GS_PCS, 3);
    // Both have V 3, and the tie goes to the carried device.
    EXPECT_EQ(SEEKNDPART(m.mek, GG_ELECTRONICS, GS_PCS), phone);
    built_in->V = 4;
    EXPECT_EQ(SEEKNDPART(m.mek, GG_ELECTRONICS, GS_PCS), built_in);
    EXPECT_EQ(PCOMMRATING(m.mek), 4);
    // With the better device gone the rating falls back from 4 to the 3 of the carried one, so
    // wrecked devices do not count.
    wreck(built_in);
    EXPECT_EQ(PCOMMRATING(m.mek), 3);
}

TEST(DamageState, Ratings) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5);
    EXPECT_EQ(OVERLOADCAPACITY(m.mek), 50);
    EXPECT_LE(MECHAMANEUVER(m.mek), 0);
    EXPECT_LE(MECHATARGETING(m.mek), 0);
    // Taken while the mecha is still metal, as the base for the biotech comparison. The biotech
    // point may lift the result above the usual limit of 0, up to 1.
    const int16_t mv = MECHAMANEUVER(m.mek);
    const int16_t tr = MECHATARGETING(m.mek);
    SETNATT(m.mek->NA, NAG_GEAROPS, NAS_MATERIAL, NAV_BIOTECH);
    EXPECT_EQ(MECHAMANEUVER(m.mek), mv + 1);
    EXPECT_EQ(MECHATARGETING(m.mek), tr + 1);
    EXPECT_LE(MECHAMANEUVER(m.mek), 1);
    // Puts the material back so that the remaining ratings are those of a metal mecha.
    SETNATT(m.mek->NA, NAG_GEAROPS, NAS_MATERIAL, NAV_METAL);

    // The head sensor reads better than one in the body.
    EXPECT_EQ(MECHASENSORRATING(m.mek), m.sensor->V - 4);
    wreck(m.head);
    EXPECT_EQ(MECHASENSORRATING(m.mek), -8);
    GEAR* body_sensor = sub(m.body, GG_SENSOR, GS_MAINSENSOR, 6);
    EXPECT_EQ(MECHASENSORRATING(m.mek), body_sensor->V - 7);

    EXPECT_EQ(MECHASTEALTHRATING(nullptr), 5);
    EXPECT_EQ(MECHASTEALTHRATING(m.mek), 11);
    EXPECT_EQ(MECHASTEALTHRATING(m.pilot), 15);
    // Stealth falls as the body grows: this change takes the pilot from 15 to 5, which is also
    // what null gives.
    m.pilot->STAT[STAT_BODY] = 30;
    EXPECT_EQ(MECHASTEALTHRATING(m.pilot), 5);
    EXPECT_EQ(MECHAMANEUVER(m.pilot), 0);

    // From here on engines are summed over the tree. The V 2 engine in the leg raises the capacity
    // by 20, from 50 to 70; the V 3 engine would add another 30 if its head still worked.
    SETSATT(m.mek->SA, "CUSTOM_ENGINE <1>");
    sub(m.head, GG_SUPPORT, GS_ENGINE, 3); // in the wrecked head: not counted
    sub(m.legs[0], GG_SUPPORT, GS_ENGINE, 2);
    EXPECT_EQ(OVERLOADCAPACITY(m.mek), 70);
}

TEST(DamageState, OverloadCutsManeuverAndTargeting) {
    Tree t;
    Mecha m = build_mecha(t, GS_BATTROID, 5);
    // Both base values must be read before the load is set.
    const int16_t mv = MECHAMANEUVER(m.mek);
    const int16_t tr = MECHATARGETING(m.mek);
    SETNATT(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD, 50 + 40); // 40 over capacity
    // The capacity at V 5 is 50, so a load of 90 is 40 over. Maneuver loses (40 - 5) / 10 = 3 in
    // integer division and targeting loses 4; neither may end above 0.
    EXPECT_EQ(MECHAMANEUVER(m.mek), std::min(0, mv - (40 - 5) / 10 - 0) + 0);
    EXPECT_EQ(MECHATARGETING(m.mek), std::min<int>(0, tr - 4));
}

TEST(DamageState, AttackAttributes) {
    struct Case {
        const char* attributes;
        int n;
        bool has;
        int16_t num;
    };
    // Names match in either case. A number after the name is the attribute's value, and a missing
    // number or a 0 becomes 10. An attribute that is absent gives 0, as do the ids 0 and 23, which
    // match nothing.
    const Case cases[] = {
        {"BLAST", AA_BLASTATTACK, true, 10},
        {"blast 4 hyper", AA_BLASTATTACK, true, 4},
        {"SWARM", AA_BLASTATTACK, false, 0},
        {"BLAST", 0, false, 0},
        {"BLAST", 23, false, 0},
        {"LINE 0", AA_LINEATTACK, true, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HASATTACKATTRIBUTE(c.attributes, c.n), c.has) << c.attributes;
        EXPECT_EQ(HASATTACKATTRIBUTENUM(c.attributes, c.n), c.num) << c.attributes;
    }
    EXPECT_TRUE(HASAREAEFFECT(std::string("SCATTER")));
    EXPECT_FALSE(HASAREAEFFECT(std::string("SWARM")));
    EXPECT_TRUE(NONDAMAGINGATTACK("GAS"));
    // A second argument of 1 rules out called shots even with no attributes, and HYPER does so on
    // its own with 0; ARMORPIERCING does not.
    EXPECT_TRUE(NOCALLEDSHOTS("", 1));
    EXPECT_TRUE(NOCALLEDSHOTS("HYPER", 0));
    EXPECT_FALSE(NOCALLEDSHOTS("ARMORPIERCING", 0));
}

TEST(DamageState, WeaponsAndAmmunition) {
    Tree t;
    GEAR* gun = add(t.list, nullptr, GG_WEAPON, GS_BALLISTIC, 8);
    SETSATT(gun->SA, "TYPE <SWARM>");
    EXPECT_EQ(LOCATEGOODAMMO(gun), nullptr);
    EXPECT_EQ(AMMOREMAINING(gun), 0);
    GEAR* clip = sub(gun, GG_AMMO, GS_BALLISTIC, 8);
    SETSATT(clip->SA, "TYPE <BLAST 2>");
    ASSERT_EQ(LOCATEGOODAMMO(gun), clip);
    // Spent shots are recorded beside the magazine's capacity and not taken from it, so what
    // remains is the difference of the two.
    SETNATT(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
    EXPECT_EQ(AMMOREMAINING(gun), clip->STAT[STAT_AMMOPRESENT] - 3);
    GEAR* scope = inv(gun, GG_WEAPONADDON, GS_GUN_AO, 2);
    SETSATT(scope->SA, "TYPE <HYPER>");
    // The weapon's own attributes come first, then those of the loaded magazine, then those of the
    // add-on. The area effect below comes from the magazine's BLAST, as SWARM alone has none.
    EXPECT_EQ(WEAPONATTACKATTRIBUTES(gun), "SWARM BLAST 2 HYPER");
    EXPECT_TRUE(HASAREAEFFECT(gun));
    // The add-on's V of 2 is added to the gun's 8. Wrecking the add-on takes away both this bonus
    // and its attribute.
    EXPECT_EQ(WEAPONDC(gun, 0), 8 + 2);
    wreck(scope);
    EXPECT_EQ(WEAPONATTACKATTRIBUTES(gun), "SWARM BLAST 2");
    EXPECT_EQ(WEAPONDC(gun, 0), 8);

    GEAR* grenade = add(t.list, nullptr, GG_AMMO, GS_GRENADE, 7);
    EXPECT_EQ(WEAPONDC(grenade, 0), 7);
    EXPECT_EQ(WEAPONDC(nullptr, 0), 0);
}

TEST(DamageState, BurstSettingFallsBackToTheOptionForTheKind) {
    Tree t;
    struct Case {
        int g, s;
        int16_t expected;
    };
    // Expected values are taken from the options themselves, so the test holds for whatever the
    // configuration sets. Melee weapons and grenades have no such option and stay at BV_OFF.
    const Case cases[] = {{GG_WEAPON, GS_BALLISTIC, DEFBALLISTICBV},
                          {GG_WEAPON, GS_BEAMGUN, DEFBEAMGUNBV},
                          {GG_WEAPON, GS_MISSILE, DEFMISSILEBV},
                          {GG_WEAPON, GS_MELEE, BV_OFF},
                          {GG_AMMO, GS_GRENADE, BV_OFF}};
    for (const Case& c : cases) {
        GEAR* w = add(t.list, nullptr, c.g, c.s, 5);
        EXPECT_EQ(WEAPONBVSETTING(w), c.expected) << c.g << " " << c.s;
        // A setting stored on the weapon itself goes before the option for its kind, even for
        // kinds that default to BV_OFF.
        SETNATT(w->NA, NAG_PREFRENCES, NAS_DEFATOP, BV_HALF);
        EXPECT_EQ(WEAPONBVSETTING(w), BV_HALF);
    }
    EXPECT_EQ(WEAPONBVSETTING(nullptr), BV_OFF);
}

TEST(DamageState, CloseCombatBonus) {
    Tree t;
    Mecha m = build_mecha(t, GS_ZOANOID, 5);
    // The bonus depends on who holds the weapon. In the mecha's leg this V 6 sword gains 2 + 2 and
    // reaches 10, while the loose sword at the end has the same V, no holder and stays at 6.
    GEAR* sword = inv(m.legs[0], GG_WEAPON, GS_MELEE, 6);
    EXPECT_EQ(WEAPONDC(sword, 0), 6 + 2 + 2);
    GEAR* pc = build_character(t, 14);
    GEAR* knife = inv(pc, GG_WEAPON, GS_MELEE, 2);
    EXPECT_EQ(WEAPONDC(knife, 0), 2 + 2);
    // Strength is worked out anew at each call, so changing the statistic is enough. The low value
    // would pull the V 2 knife below 1, where the floor takes over.
    pc->STAT[STAT_BODY] = 1;
    EXPECT_EQ(WEAPONDC(knife, 0), 1); // never below 1 for a character
    GEAR* loose = add(t.list, nullptr, GG_WEAPON, GS_MELEE, 6);
    EXPECT_EQ(WEAPONDC(loose, 0), 6);
}

TEST(DamageState, SpareClipSearch) {
    Tree t;
    Mecha m = build_mecha(t);
    GEAR* gun = sub(m.legs[0], GG_WEAPON, GS_BALLISTIC, 8);
    EXPECT_EQ(SEARCHGOODAMMO(m.mek, gun), nullptr);
    // Same kind and V as the spare added below, so its place inside the gun is what rules it out.
    GEAR* loaded = sub(gun, GG_AMMO, GS_BALLISTIC, 8); // loaded, not spare
    (void)loaded;
    EXPECT_EQ(SEARCHGOODAMMO(m.mek, gun), nullptr);
    GEAR* spare = inv(m.mek, GG_AMMO, GS_BALLISTIC, 8);
    EXPECT_EQ(SEARCHGOODAMMO(m.mek, gun), spare);
    // The ballistic spare is still in the inventory, yet nothing is offered for a beam gun.
    GEAR* beam = sub(m.legs[0], GG_WEAPON, GS_BEAMGUN, 8);
    EXPECT_EQ(SEARCHGOODAMMO(m.mek, beam), nullptr);
}

} // namespace
} // namespace zk
