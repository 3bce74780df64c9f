// Masses, encumbrance, complexity and values of parts and trees.
#include "core/config.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/otherkinds.h"
#include "rules/weapons.h"

#include "gear_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zk {
namespace {

using test::attr;
using test::inv;
using test::stats;
using test::sub;
using test::Switch;
using test::Tree;

TEST(Masses, OwnMassOfOnePart) {
    struct Case {
        const char* what;
        int G, S, V;
        std::initializer_list<int> stat;
        int adjust;
        bool separable;
        int32_t mass;
    };
    // The two melee rows work through the same sum: 2 - 3 gives -1, which becomes 0, while a
    // separable part ends at 1. The ballistic row has a V of 6 and a burst of 3, 9 together. A
    // scene with V 40 weighs nothing where a prop with V 40 weighs 40.
    const Case cases[] = {
        {"holder", GG_HOLDER, GS_MOUNT, 1, {}, 0, false, 1},
        {"lightened below nothing", GG_SENSOR, GS_TARCOM, 1, {}, -30, false, 0},
        {"adjusted -3 from 2", GG_WEAPON, GS_MELEE, 2, {}, -3, false, 0},
        {"adjusted -3 from 2, separable", GG_WEAPON, GS_MELEE, 2, {}, -3, true, 1},
        {"ballistic with burst", GG_WEAPON, GS_BALLISTIC, 6, {0, 0, 0, 3}, 0, false, 9},
        {"energy sword", GG_WEAPON, GS_EMELEE, 9, {}, 0, false, 1},
        {"missile magazine", GG_AMMO, GS_MISSILE, 5, {0, 0, 0, 0, 0, 0, 20}, 0, false, 4},
        {"ballistic magazine", GG_AMMO, GS_BALLISTIC, 10, {0, 0, 0, 0, 0, 0, 50}, 0, false, 5},
        {"leg", GG_MODULE, GS_LEG, 4, {2}, 0, false, 7},
        {"conversion equipment", GG_SUPPORT, GS_CONVEQP, 11, {1}, 0, false, 3},
        {"food", GG_CONSUMABLE, 0, 20, {0, 0, 3}, 0, false, 12},
        {"physical shield", GG_SHIELD, GS_PHYSICALSHIELD, 3, {-5}, 0, false, 1},
        {"beam shield", GG_SHIELD, GS_ENERGYSHIELD, 3, {}, 0, false, 1},
        {"armour", GG_EXARMOR, GS_ARM, 4, {}, 0, false, 8},
        {"prop", GG_PROP, 0, 40, {}, 0, false, 40},
        {"scene", GG_SCENE, 0, 40, {}, 0, false, 0},
    };
    for (const Case& c : cases) {
        Tree g(c.G, c.S, c.V);
        stats(g, c.stat);
        SETNATT(g, NAG_GEAROPS, NAS_MASSADJUST, c.adjust);
        if (c.separable) SETSATT(g, "SEPARABLE <1>");
        EXPECT_EQ(COMPONENTMASS(g), c.mass) << c.what;
    }
}

// A scale-2 mecha: body with a mount, an arm with a hand holding a rifle, a pistol
// of scale 0 in its inventory, and a crate in the body's inventory.
struct Mecha {
    // The members build the tree as they are initialised, in declaration order, so each parent has
    // to stay above its children.
    Tree mecha{GG_MECHA, GS_BATTROID, 6, 2};
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 6);  // mass 12
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 6);    // mass 6
    GEAR* hand = sub(arm, GG_HOLDER, GS_HAND, 1);    // mass 1
    GEAR* rifle = inv(hand, GG_WEAPON, GS_MELEE, 5); // mass 5
    // The last argument is the scale; the other parts leave it out and end up at the mecha's scale
    // 2.
    GEAR* pistol = inv(mecha, GG_WEAPON, GS_MELEE, 4, 0);
    GEAR* crate = inv(body, GG_PROP, 0, 3); // mass 3
};

TEST(Masses, TreesByMode) {
    Mecha m;
    // The pistol's 4 units are of scale 0. One unit of scale 2 equals 25 of them, so 4 / 25 rounds
    // down to 0.
    EXPECT_EQ(GEARMASS(m.mecha), 12 + 6 + 1 + 5 + 3) << "the scale-0 pistol adds nothing";
    EXPECT_EQ(INTRINSICMASS(m.mecha), 12 + 6 + 1);
    EXPECT_EQ(EQUIPMENTMASS(m.mecha), 5 + 3);
    // Asked for scale 0, each scale-2 unit counts as 25. The walk starts at the body and goes on
    // to its sibling arm and the hand below it; the intrinsic mode leaves out the rifle and the
    // crate, which sit in inventories.
    EXPECT_EQ(TRACKMASS(m.body, 0, GMMODE_INTRINSIC, true), 25 * 12 + 25 * (6 + 1));
    EXPECT_EQ(TRACKMASS(m.pistol, 0, GMMODE_ADDALL, true), 4);
    m.crate->G = GG_DISPOSEGEAR;
    EXPECT_EQ(EQUIPMENTMASS(m.mecha), 5) << "gears on their way out weigh nothing";
    EXPECT_EQ(GEARMASS(nullptr), 0);
    Tree scene(GG_SCENE, 0, 0);
    inv(scene, GG_PROP, 0, 9);
    EXPECT_EQ(GEARMASS(scene), 0);
}

TEST(Masses, TextForms) {
    struct Case {
        int32_t mass;
        int scale;
        const char* text;
    };
    // A unit is 0.5 kg at scale 0, 0.1 t at scale 1, 0.5 t at scale 2 and 2.5 t at scale 3, so 25
    // units print as 2.5t, 12.5t and 62.5t. The negative scale has no unit and prints the bare
    // number with a mark.
    const Case cases[] = {{7, 0, "3.5kg"},  {1, 0, "0.5kg"},  {25, 1, "2.5t"}, {0, 1, "0.0t"},
                          {25, 2, "12.5t"}, {25, 3, "62.5t"}, {8, -1, "8!"}};
    for (const Case& c : cases)
        EXPECT_EQ(MAKEMASSSTRING(c.mass, c.scale), c.text) << c.mass << "@" << c.scale;
    Mecha m;
    EXPECT_EQ(MASSSTRING(m.arm), "6.0t");
    Switch own(CHEAT_SHOW_COMPONENTMASS, true);
    // With the switch on, the arm's own 6 units come first and the tree total of 6 + 1 + 5 = 12
    // follows in brackets. The rifle has nothing under it, so it keeps the single figure.
    EXPECT_EQ(MASSSTRING(m.arm), "3.0t(6.0t)");
    EXPECT_EQ(MASSSTRING(m.rifle), "2.5t");
    EXPECT_EQ(GEARDEPTH(m.rifle), 3);
    EXPECT_EQ(GEARDEPTH(m.mecha), 0);
}

TEST(Encumbrance, CharactersAndMecha) {
    Tree pc(GG_CHARACTER, 0, 0);
    stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
    EXPECT_EQ(GEARENCUMBERANCE(pc), 12);
    GEAR* pack = inv(pc, GG_SWAG, 0, 1);
    // Swag of V 1 weighs 1, so the adjustment brings the pack to 30. With a limit of 12, (30 - 12)
    // / 12 is 1 in whole numbers.
    SETNATT(pack, NAG_GEAROPS, NAS_MASSADJUST, 29); // mass 30
    EXPECT_EQ(ENCUMBERANCELEVEL(pc), 1);
    SETNATT(pc, NAG_SKILL, NAS_WEIGHTLIFTING, 2); // carries 14 and discounts 2 more
    EXPECT_EQ(ENCUMBERANCELEVEL(pc), 1);          // (30 - 14 - 2) div 14
    SETNATT(pc, NAG_SKILL, NAS_WEIGHTLIFTING, 5);
    // The skill raises the limit to 17, and what remains, at most 13, is less than one further
    // load.
    EXPECT_EQ(ENCUMBERANCELEVEL(pc), 0);

    Tree mecha(GG_MECHA, GS_BATTROID, 6, 2);
    EXPECT_EQ(GEARENCUMBERANCE(mecha), 21);
    GEAR* cargo = inv(mecha, GG_SWAG, 0, 1);
    SETNATT(cargo, NAG_GEAROPS, NAS_MASSADJUST, 69); // mass 70
    EXPECT_EQ(EQUIPMENTMVTVMOD(mecha), -2);
    Tree prop(GG_PROP, 0, 10);
    // The load is 10 against a limit of 0, so the level must be found without dividing by that
    // limit.
    SETNATT(inv(prop, GG_SWAG, 0, 1), NAG_GEAROPS, NAS_MASSADJUST, 9);
    EXPECT_EQ(GEARENCUMBERANCE(prop), 0);
    EXPECT_EQ(ENCUMBERANCELEVEL(prop), 9) << "a prop carries nothing unencumbered";
}

TEST(Complexity, PartsAndTheirComponents) {
    struct Case {
        const char* what;
        int G, S, V;
        std::initializer_list<int> stat;
        bool integral;
        int16_t complexity;
    };
    const Case cases[] = {
        {"beam gun", GG_WEAPON, GS_BEAMGUN, 9, {}, false, 5},
        {"integral beam gun", GG_WEAPON, GS_BEAMGUN, 9, {}, true, 4},
        {"launcher", GG_WEAPON, GS_MISSILE, 5, {0, 0, 0, 0, 0, 0, 0, 1}, false, 1},
        {"big launcher", GG_WEAPON, GS_MISSILE, 10, {0, 0, 0, 0, 0, 0, 0, 30}, false, 30},
        {"integral sensor", GG_SENSOR, 1, 5, {}, true, 1},
        {"tracks", GG_MOVESYS, GS_TRACKS, 4, {}, false, 4},
        {"integral body", GG_MODULE, GS_BODY, 4, {}, true, 10},
    };
    for (const Case& c : cases) {
        Tree g(c.G, c.S, c.V);
        stats(g, c.stat);
        if (c.integral) SETNATT(g, NAG_INTRINSIC, NAS_INTEGRAL, 1);
        EXPECT_EQ(COMPONENTCOMPLEXITY(g), c.complexity) << c.what;
    }
    Tree arm(GG_MODULE, GS_ARM, 5, 2);
    sub(arm, GG_MOVESYS, GS_WHEELS, 3);
    sub(arm, GG_SENSOR, GS_MAINSENSOR, 3, 0); // smaller scale: 1
    GEAR* cockpit = sub(arm, GG_COCKPIT, 0, 0);
    GEAR* pilot = sub(cockpit, GG_CHARACTER, 0, 0, 0);
    inv(pilot, GG_SENSOR, GS_TARCOM, 2, 0);
    // Wheels count 3, the smaller-scale sensor 1 and the cockpit 1. The walk stops at the cockpit
    // while the barrier is on, so the pilot and its sensor stay out.
    EXPECT_EQ(SUBCOMCOMPLEXITY(arm), 3 + 1 + 1);
    Switch barrier(CHEAT_ENABLECOCKPITBARRIER, false);
    // Without the barrier the walk goes on below the cockpit, and the gears there, of smaller
    // scale, add 1.
    EXPECT_EQ(SUBCOMCOMPLEXITY(arm), 3 + 1 + 1 + 1);
}

TEST(Values, OnePart) {
    struct Case {
        const char* what;
        int G, S, V;
        std::initializer_list<int> stat;
        std::function<void(GEAR*)> setup;
        int64_t value;
    };
    // Rows with nothing to set up still need a callable, since invoking an empty std::function
    // throws.
    const auto none = [](GEAR*) {};
    // Swag is worth V times ten to the power of S: 7 * 1000 = 7000. V 3000 with S 9 would pass the
    // 32-bit range, so the result stops at 2147483647. The later swag rows with S 2 and V 6 start
    // from 600, which makes each factor readable: separable gives 800 and biotech 900.
    // NAS_MASSADJUST is added to the mass, and here positive values lower the price, to 570 for 3
    // and to 1 for 61, while -2 raises it to 1000.
    const Case cases[] = {
        {"class 3 wheels", GG_MOVESYS, GS_WHEELS, 3, {}, none, 30},
        {"class 3 flight jets", GG_MOVESYS, GS_FLIGHTJETS, 3, {}, none, 195},
        {"high-output engine", GG_SUPPORT, GS_ENGINE, 5, {1, 1}, none, 5025},
        {"engine", GG_SUPPORT, GS_ENGINE, 5, {}, none, 225},
        {"gyroscope", GG_SUPPORT, GS_GYRO, 2, {2}, none, 170},
        {"ECM suite", GG_SENSOR, GS_ECM, 2, {}, none, 2600},
        {"electronics", GG_ELECTRONICS, GS_PCS, 2, {}, none, 75},
        {"swag", GG_SWAG, 3, 7, {}, none, 7000},
        {"swag of power 9", GG_SWAG, 9, 3000, {}, none, 2147483647},
        {"instrument", GG_USABLE, GS_INSTRUMENT, 10, {2, 5}, none, 180},
        {"food", GG_CONSUMABLE, 0, 20, {0, 0, 3}, none, 60},
        {"sour food", GG_CONSUMABLE, 0, 20, {-5, 0, 3}, none, 30},
        {"treat", GG_CONSUMABLE, 0, 20, {2, 0, 3}, none, 720},
        {"cyber body",
         GG_MODIFIER,
         GS_STATMODIFIER,
         20,
         {0, 2, -1},
         [](GEAR* g) { SETSATT(g, "TYPE <CHARA>"); },
         32000},
        {"mecha reflexes", GG_MODIFIER, GS_STATMODIFIER, 0, {1}, none, 15000},
        {"skill chip", GG_MODIFIER, GS_SKILLMODIFIER, 0, {12, 1}, none, 7500},
        {"cheap modifier", GG_MODIFIER, GS_STATMODIFIER, 0, {-3}, none, 2000},
        {"shield +2", GG_SHIELD, GS_PHYSICALSHIELD, 4, {2}, none, 150},
        {"beam shield -5", GG_SHIELD, GS_ENERGYSHIELD, 4, {-5}, none, 150},
        {"armour", GG_EXARMOR, GS_ARM, 2, {}, none, 150},
        {"repair kit", GG_REPAIRFUEL, 23, 40, {}, none, 40},
        {"general add-on", GG_WEAPONADDON, GS_GENERAL_AO, 1, {1, 0, 1}, none, 720 * 2 * 2},
        {"scaled value", GG_SWAG, 3, 1, {}, [](GEAR* g) { g->SCALE = 2; }, 25000},
        {"transformable",
         GG_SWAG,
         3,
         1,
         {},
         [](GEAR* g) {
             // The row before shows scale 2 multiplying 1000 by 25; the tag then adds three
             // quarters, 25000 * 7 / 4 = 43750.
             g->SCALE = 2;
             SETSATT(g, "TRANSFORMABLE <1>");
         },
         43750},
        {"lightened by 3",
         GG_SWAG,
         2,
         6,
         {},
         [](GEAR* g) { SETNATT(g, NAG_GEAROPS, NAS_MASSADJUST, 3); },
         570},
        {"lightened by 61",
         GG_SWAG,
         2,
         6,
         {},
         [](GEAR* g) { SETNATT(g, NAG_GEAROPS, NAS_MASSADJUST, 61); },
         1},
        {"heavier by 2",
         GG_SWAG,
         2,
         6,
         {},
         [](GEAR* g) { SETNATT(g, NAG_GEAROPS, NAS_MASSADJUST, -2); },
         1000},
        {"separable", GG_SWAG, 2, 6, {}, [](GEAR* g) { SETSATT(g, "SEPARABLE <1>"); }, 800},
        {"biotech",
         GG_SWAG,
         2,
         6,
         {},
         [](GEAR* g) { SETNATT(g, NAG_GEAROPS, NAS_MATERIAL, NAV_BIOTECH); },
         900},
        {"biotech mecha",
         GG_MECHA,
         0,
         4,
         {},
         [](GEAR* g) { SETNATT(g, NAG_GEAROPS, NAS_MATERIAL, NAV_BIOTECH); },
         1000},
        {"phone and fudge",
         GG_SWAG,
         2,
         6,
         {},
         [](GEAR* g) {
             SETNATT(g, NAG_INTRINSIC, NAS_PHONE, 1);
             // Fudge is a plain amount added to the value and may be negative: 600, plus 500 for
             // the phone, minus 100 gives 1000.
             SETNATT(g, NAG_GEAROPS, NAS_FUDGE, -100);
         },
         1000},
    };
    for (const Case& c : cases) {
        Tree g(c.G, c.S, c.V);
        stats(g, c.stat);
        c.setup(g);
        EXPECT_EQ(COMPONENTVALUE(g), c.value) << c.what;
    }
}

TEST(Values, WeaponsAndAmmunition) {
    struct Case {
        const char* what;
        int S, V, scale;
        std::initializer_list<int> stat;
        const char* type;
        int32_t value;
    };
    const Case cases[] = {
        {"rifle", GS_BALLISTIC, 9, 2, {5, 0, 2, 0, 0, 0, 0, 10}, "", 396},
        {"hyper rifle",
         GS_BALLISTIC,
         9,
         2,
         {5, 0, 2, 1, 0, 0, 0, 10},
         "HYPER",
         17362}, // the fraction drops digits
        {"sword", GS_MELEE, 4, 2, {0, 2, 1}, "", 47},
        {"energy blade", GS_EMELEE, 4, 0, {0, -5, 1}, "", 120},
        {"beam gun", GS_BEAMGUN, 4, 2, {4, 0, 1, 0}, "", 324},
        {"launcher", GS_MISSILE, 6, 2, {6, 0, 2, 0, 0, 0, 0, 10}, "BLAST 3", 3024},
    };
    for (const Case& c : cases) {
        Tree w(GG_WEAPON, c.S, c.V, c.scale);
        stats(w, c.stat);
        SETSATT(w, std::string("TYPE <") + c.type + ">");
        EXPECT_EQ(WEAPONVALUE(w), c.value) << c.what;
    }
    struct Factor {
        const char* type;
        int32_t factor;
    };
    // Factors are in tenths, so 10 leaves the value unchanged. Each HYPER multiplies by 25: five
    // of them turn 10 into 97656250, and a sixth would pass the 32-bit range, so the result is
    // held at 2147483647. Case does not matter, as the two BLAST 3 rows show, and words that name
    // no attribute leave the 10 alone.
    for (const Factor& f :
         {Factor{"", 10}, Factor{"BLAST 3", 45}, Factor{"blast 3", 45}, Factor{"BLAST 40", 142},
          Factor{"SMOKE", 5}, Factor{"POISON swarm", 22}, Factor{"Twitchy Hands", 10},
          Factor{"HYPER HYPER HYPER HYPER HYPER", 97656250},
          Factor{"HYPER HYPER HYPER HYPER HYPER HYPER", 2147483647}})
        EXPECT_EQ(attack_attribute_factor(f.type), f.factor) << f.type;

    Tree clip(GG_AMMO, GS_BALLISTIC, 8, 0);
    clip->STAT[STAT_AMMOPRESENT] = 10;
    EXPECT_EQ(BASEAMMOVALUE(clip), 8);
    SETNATT(clip, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 4);
    // With 10 rounds loaded and 4 spent, 6 remain; one is added to both counts, giving 7 / 11, and
    // 8 * 7 / 11 rounds down to 5.
    EXPECT_EQ(AMMOVALUE(clip), 8 * 7 / 11);
    Tree pod(GG_AMMO, GS_MISSILE, 5, 0);
    pod->STAT[STAT_AMMOPRESENT] = 4;
    SETSATT(pod, "TYPE <BLAST 2 HYPER>");
    EXPECT_EQ(BASEAMMOVALUE(pod), 5 * 40 * (750 - 5) * 3 * 2 * 3 / 50);
    Tree broken(GG_AMMO, GS_BALLISTIC, 8, 0);
    // With -1 rounds the count plus one is 0, the very divisor used above, so this input reaches
    // the special case.
    broken->STAT[STAT_AMMOPRESENT] = -1;
    EXPECT_EQ(AMMOVALUE(broken), 0) << "no division by an empty load";
}

TEST(Values, MechaQualities) {
    // A size-5 mecha whose cockpit sits in its head or its body.
    auto build = [](Tree& mecha, int cockpit_module, int gyro) {
        GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 5);
        GEAR* head = sub(mecha, GG_MODULE, GS_HEAD, 5);
        // Only the place of the cockpit differs between the first two mechas, so the difference in
        // their scores comes from it and not from mass.
        sub(cockpit_module == GS_HEAD ? head : body, GG_COCKPIT, 0, 0);
        if (gyro > 0) sub(body, GG_SUPPORT, GS_GYRO, gyro);
    };
    Tree in_body(GG_MECHA, GS_BATTROID, 5, 2);
    build(in_body, GS_BODY, 1);
    Tree in_head(GG_MECHA, GS_BATTROID, 5, 2);
    build(in_head, GS_HEAD, 1);
    EXPECT_EQ(BASEMVTVSCORE(in_body), -1) << "15 units of body and head";
    EXPECT_EQ(BASEMVTVSCORE(in_head), 0);
    EXPECT_EQ(MANEUVERCOST(in_head, true), 144);
    EXPECT_EQ(TARGETINGCOST(in_head, true), 96);
    EXPECT_EQ(TARGETINGCOST(in_body, false), 65);

    Tree fighter(GG_MECHA, GS_AEROFIGHTER, 5, 2);
    build(fighter, GS_BODY, 0);
    EXPECT_EQ(MANEUVERCOST(fighter, true), 0) << "below -5 costs nothing";
    EXPECT_EQ(MANEUVERCOST(fighter, false), 100);
    const int64_t base = BASEGEARVALUE(fighter);
    EXPECT_EQ(GEARVALUE(fighter), base * 100 / 100 * (100 + TARGETINGCOST(fighter, true)) / 100);
    SETSATT(fighter, "ADJUSTMENT_PV <200>");
    // ADJUSTMENT_PV switches both costs to their false form. Maneuver then costs 100, so (100 +
    // 100) / 100 is the factor 2, and the tag's own 200 doubles the result again.
    EXPECT_EQ(GEARVALUE(fighter),
              base * 2 * 200 / 100 * (100 + TARGETINGCOST(fighter, false)) / 100);
    Tree prop(GG_PROP, 0, 5);
    EXPECT_EQ(MANEUVERCOST(prop, true), 0);
}

TEST(Values, TreesAddUp) {
    Mecha m;
    // The mecha gear itself is left out of the sum, so the test also shows that it adds no value
    // of its own. The pistol counts here in spite of weighing nothing at scale 2.
    const int64_t parts = COMPONENTVALUE(m.body) + COMPONENTVALUE(m.arm) + COMPONENTVALUE(m.hand) +
                          COMPONENTVALUE(m.rifle) + COMPONENTVALUE(m.pistol) +
                          COMPONENTVALUE(m.crate);
    EXPECT_EQ(BASEGEARVALUE(m.mecha), parts);
    EXPECT_EQ(BASEGEARVALUE(nullptr), 0);
    EXPECT_EQ(GEARVALUE(nullptr), 0);
}

} // namespace
} // namespace zk
