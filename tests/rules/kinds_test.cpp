// Damage capacity, armour and names of every kind, and the legality and range rules
// of the frame, weapon and other kinds.
#include "core/config.h"
#include "core/mbcs.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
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

// A table of SCALEDP inputs shows the factors at work. Metal multiplies by 3 at scale 0, 5 at
// scale 1 and 25 at scale 2, so 4 points become 12, 20 and 100. Meat multiplies by 2 at scale 0
// and by 4 at scale 1, biotech by 6 at scale 1.
TEST(DamageCapacity, ScaledByScaleAndMaterial) {
    struct Case {
        int dp, scale, material, expected;
    };
    // Besides the plain factors, the rows pin the edge cases. -1 passes through unscaled, a
    // material number such as 7 leaves the value alone, scale -4 counts as scale 0, and a large
    // product stops at 32767 instead of wrapping: 20000 * 3 would be 60000.
    const Case cases[] = {
        {10, 0, NAV_MEAT, 20},        {10, 1, NAV_MEAT, 40},
        {10, 1, NAV_BIOTECH, 60},     {10, 2, NAV_METAL, 250},
        {4, 0, NAV_METAL, 12},        {4, 1, NAV_METAL, 20},
        {4, 2, NAV_METAL, 100},       {0, 3, NAV_METAL, 0},
        {-1, 2, NAV_MEAT, -1},        {10, 1, 7, 10},
        {10, -4, NAV_BIOTECH, 30},    {30000, 5, NAV_METAL, 32767},
        {20000, 0, NAV_METAL, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCALEDP(c.dp, c.scale, c.material), c.expected)
            << c.dp << " at scale " << c.scale;
}

// Both the unscaled and the scaled capacity are read from one gear, so each row also checks the
// step between them. At the scale used here metal triples the value, as with the head's 3 and 9,
// while -1 stays -1 and 0 stays 0.
TEST(DamageCapacity, ByKind) {
    struct Case {
        const char* what;
        // The callback adds the gear to the tree it is given, so the tree owns it and the gear has
        // a mecha above it while it is measured.
        std::function<GEAR*(Tree&)> build; // returns the gear to measure inside the tree
        int unscaled, max;
    };
    const auto self = [](Tree& t) { return t.root; };
    // A result of -1 and a result of 0 are different answers and both are expected here, so code
    // that tests capacity must not merge them. Sensors run against the usual direction: class 1
    // has 55 points and class 10 only 10. The ADJUSTMENT_DP row works in percent, 150 percent of 4
    // being 6.
    const Case cases[] = {
        {"mecha", self, -1, -1},
        {"head of size 5", [](Tree& t) { return sub(t, GG_MODULE, GS_HEAD, 5); }, 3, 9},
        {"storage module", [](Tree& t) { return sub(t, GG_MODULE, GS_STORAGE, 5); }, -1, -1},
        {"arm with DP adjusted to 150",
         [](Tree& t) { return attr(sub(t, GG_MODULE, GS_ARM, 4), "ADJUSTMENT_DP <150>"); }, 6, 18},
        {"module of unknown kind", [](Tree& t) { return sub(t, GG_MODULE, 12, 4); }, 0, 0},
        {"cockpit", [](Tree& t) { return sub(t, GG_COCKPIT, 0, 0); }, -1, -1},
        {"class 3 wheels", [](Tree& t) { return sub(t, GG_MOVESYS, GS_WHEELS, 3); }, 3, 9},
        {"class 3 flight jets", [](Tree& t) { return sub(t, GG_MOVESYS, GS_FLIGHTJETS, 3); }, 1, 3},
        {"movement kind 9", [](Tree& t) { return sub(t, GG_MOVESYS, 9, 3); }, 1, 3},
        {"class 10 sensor", [](Tree& t) { return sub(t, GG_SENSOR, GS_MAINSENSOR, 10); }, 10, 30},
        {"class 1 sensor", [](Tree& t) { return sub(t, GG_SENSOR, GS_MAINSENSOR, 1); }, 55, 165},
        {"targeting computer", [](Tree& t) { return sub(t, GG_SENSOR, GS_TARCOM, 7); }, 25, 75},
        {"engine", [](Tree& t) { return sub(t, GG_SUPPORT, GS_ENGINE, 5); }, 3, 9},
        {"shield", [](Tree& t) { return sub(t, GG_SHIELD, GS_PHYSICALSHIELD, 4); }, -1, -1},
        {"external armour", [](Tree& t) { return sub(t, GG_EXARMOR, GS_ARM, 4); }, -1, -1},
        {"energy sword", [](Tree& t) { return sub(t, GG_WEAPON, GS_EMELEE, 9); }, 5, 15},
        {"missile launcher", [](Tree& t) { return sub(t, GG_WEAPON, GS_MISSILE, 9); }, -1, -1},
        {"repair kit", [](Tree& t) { return sub(t, GG_REPAIRFUEL, 23, 10); }, 0, 0},
        {"food", [](Tree& t) { return sub(t, GG_CONSUMABLE, 0, 10); }, 0, 0},
        {"modifier", [](Tree& t) { return sub(t, GG_MODIFIER, GS_STATMODIFIER, 0); }, 0, 0},
        {"usable", [](Tree& t) { return sub(t, GG_USABLE, GS_INSTRUMENT, 4); }, 5, 15},
        {"scene", [](Tree& t) { return sub(t, GG_SCENE, 1, 0); }, -1, -1},
        {"kind 21", [](Tree& t) { return sub(t, 21, 0, 5); }, -1, -1},
    };
    for (const Case& c : cases) {
        // A fresh mecha for each row keeps parts built by earlier rows out of the measurement.
        Tree mecha(GG_MECHA, GS_BATTROID, 5);
        GEAR* g = c.build(mecha);
        EXPECT_EQ(UNSCALEDMAXDAMAGE(g), c.unscaled) << c.what;
        EXPECT_EQ(GEARMAXDAMAGE(g), c.max) << c.what;
    }
    // A null gear gives 0, not the -1 that a mecha or a storage module gives.
    EXPECT_EQ(GEARMAXDAMAGE(nullptr), 0);
}

// A character's capacity is derived from Body and Vitality instead of the size field. Body 10
// gives 7 and Body 14 gives 9, and the Vitality rank of 2 is added on top.
TEST(DamageCapacity, CharacterBodyFollowsEffectiveBody) {
    Tree pc(GG_CHARACTER, 0, 0);
    // INITGEAR comes first because it sets the character's material to meat, which the doubling
    // below needs, and because initialising may reset STAT entries.
    INITGEAR(pc);
    stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
    SETNATT(pc, NAG_SKILL, NAS_VITALITY, 2);
    EXPECT_EQ(UNSCALEDMAXDAMAGE(pc), 7 + 2);
    EXPECT_EQ(GEARMAXDAMAGE(pc), 18); // meat doubles at human scale
    // The modifier is a subcomponent and the character's own Body stays 10, so the rise from 9 to
    // 11 proves that the effective stat is used.
    GEAR* cyber = sub(pc, GG_MODIFIER, GS_STATMODIFIER, 0);
    cyber->STAT[STAT_BODY] = 4;
    EXPECT_EQ(UNSCALEDMAXDAMAGE(pc), 9 + 2);
}

// GEARMAXARMOR depends on the form of the mecha as well as on the part. Each expected value is a
// point count times 25, the metal factor at scale 2: the class 3 shield has 6 points and so 150,
// the class 4 plate has 4 and so 100.
TEST(Armour, ByKindFormAndScale) {
    struct Case {
        const char* what;
        int form, kind, S, V, armor, expected;
    };
    // The storage module of a GroundHugger has armour even at a rating of 0, but an arm in the
    // same form has none. Shields and plates take their armour from the class, so their rating is
    // left at 0, and the weapon row shows that a rating on a weapon counts for nothing.
    const Case cases[] = {
        {"storage in a GroundHugger", GS_GROUNDHUGGER, GG_MODULE, GS_STORAGE, 5, 2, 150},
        {"bare storage in a GroundHugger", GS_GROUNDHUGGER, GG_MODULE, GS_STORAGE, 5, 0, 100},
        {"unarmoured arm in a GroundHugger", GS_GROUNDHUGGER, GG_MODULE, GS_ARM, 5, 0, 0},
        {"arm in an Arachnoid", GS_ARACHNOID, GG_MODULE, GS_ARM, 5, 2, 75},
        {"shield in a Battroid", GS_BATTROID, GG_SHIELD, 0, 3, 0, 150},
        {"armour plate", GS_BATTROID, GG_EXARMOR, GS_ARM, 4, 0, 100},
        {"weapon", GS_BATTROID, GG_WEAPON, GS_MELEE, 4, 3, 0},
    };
    for (const Case& c : cases) {
        Tree mecha(GG_MECHA, c.form, 5, 2);
        GEAR* part = sub(mecha, c.kind, c.S, c.V);
        part->STAT[STAT_ARMOR] = static_cast<int16_t>(c.armor);
        EXPECT_EQ(GEARMAXARMOR(part), c.expected) << c.what;
    }
}

// Rows without attributes show the generic name built from kind, form, class and scale. The later
// rows show how the name attributes replace it. Forms and kinds with no name give an empty string,
// except module kind 0, which reads "Unknown".
TEST(Names, GenericAndDisplayNames) {
    struct Case {
        const char* what;
        int G, S, V, scale;
        // Runs on the finished gear just before its name is read, so a row can add stats and
        // attributes that the constructor does not take.
        std::function<void(GEAR*)> setup;
        const char* name;
    };
    const auto none = [](GEAR*) {};
    // The suffix on a damage class is the scale factor: x2 at scale 1, x10 at scale 2 and nothing
    // at scale 0. The noun follows the number of shots left, "Round" for one and "Rounds" for
    // three.
    const Case cases[] = {
        {"gun", GG_WEAPON, GS_BALLISTIC, 12, 2, none, "DC12x10 Gun"},
        {"knife", GG_WEAPON, GS_MELEE, 3, 0, none, "DC3 Melee Weapon"},
        {"weapon kind 7", GG_WEAPON, 7, 3, 0, none, ""},
        {"one round", GG_AMMO, GS_BALLISTIC, 8, 0, [](GEAR* g) { g->STAT[STAT_AMMOPRESENT] = 1; },
         "DC8 Round x 1"},
        {"missiles", GG_AMMO, GS_MISSILE, 5, 1,
         [](GEAR* g) {
             g->STAT[STAT_AMMOPRESENT] = 20;
             // Spent shots are stored apart from the load, and the name shows the difference: 20 -
             // 8 = 12.
             SETNATT(g, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 8);
         },
         "DC5x2 Missiles x 12"},
        {"calibre round", GG_AMMO, GS_BALLISTIC, 4, 0,
         [](GEAR* g) {
             g->STAT[STAT_AMMOPRESENT] = 3;
             // The calibre is put between the damage class and the noun.
             SETSATT(g, "CALIBER <9mm>");
         },
         "DC4 9mm Rounds x 3"},
        {"hover jets", GG_MOVESYS, GS_HOVERJETS, 4, 2, none, "Class 4 Hover Jets"},
        {"arm", GG_MODULE, GS_ARM, 4, 2, none, "Arm"},
        {"module kind 0", GG_MODULE, 0, 4, 2, none, "Unknown"},
        {"mecha", GG_MECHA, GS_ZOANOID, 4, 2, none, "Zoanoid"},
        {"mecha of form 9", GG_MECHA, 9, 4, 2, none, ""},
        {"mount", GG_HOLDER, GS_MOUNT, 1, 2, none, "Mounting Point"},
        {"engine", GG_SUPPORT, GS_ENGINE, 5, 2, none, "Engine"},
        {"targeting computer", GG_SENSOR, GS_TARCOM, 2, 0, none, "Class 2 Targeting Computer"},
        {"beam shield", GG_SHIELD, GS_ENERGYSHIELD, 3, 0, none, "Class 3 Beam Shield"},
        {"leg armour", GG_EXARMOR, GS_LEG, 3, 0, none, "Class 3 Leg Armor"},
        {"armour for kind 12", GG_EXARMOR, 12, 3, 0, none, ""},
        {"repair kit", GG_REPAIRFUEL, 23, 30, 0, none, "General Repair Kit"},
        {"kit for skill 0", GG_REPAIRFUEL, 0, 30, 0, none, ""},
        {"instrument", GG_USABLE, GS_INSTRUMENT, 3, 0, none, "Instrument"},
        {"accessory", GG_WEAPONADDON, 0, 1, 0, none, "Weapon Accessory"},
        {"scene", GG_SCENE, 5, 0, 0, none, "Scene 5"},
        {"team", GG_TEAM, 5, 0, 0, none, "Platonic Form"},
        {"renamed", GG_MODULE, GS_ARM, 4, 2,
         [](GEAR* g) {
             // With all three attributes present NAME_RENAME wins. The next row drops it, and then
             // NAME_I18N comes before NAME.
             SETSATT(g, "NAME <Left Arm>");
             SETSATT(g, "NAME_I18N <Arm L>");
             SETSATT(g, "NAME_RENAME <Lucky>");
         },
         "Lucky"},
        {"translated name first", GG_MODULE, GS_ARM, 4, 2,
         [](GEAR* g) {
             SETSATT(g, "NAME <Left Arm>");
             SETSATT(g, "NAME_I18N <Arm L>");
         },
         "Arm L"},
        {"removed", GG_ABSOLUTELYNOTHING, 0, 0, 0, [](GEAR* g) { SETSATT(g, "NAME <Husk>"); },
         "~!Husk"},
        {"unknown kind", 30, 0, 0, 0, none, ""},
    };
    for (const Case& c : cases) {
        Tree g(c.G, c.S, c.V, c.scale);
        c.setup(g);
        EXPECT_EQ(GEARNAME(g), c.name) << c.what;
    }
}

// The switch reverses the usual choice between NAME and NAME_I18N; the same attributes give "Arm
// L" in the table above.
TEST(Names, OriginalNamesFirstWhenConfigured) {
    Switch original(I18N_USENAMEORG, true);
    Tree arm(GG_MODULE, GS_ARM, 4, 2);
    SETSATT(arm, "NAME <Left Arm>");
    SETSATT(arm, "NAME_I18N <Arm L>");
    EXPECT_EQ(GEARNAME(arm), "Left Arm");
}

// The switches add scale and class marks to names. The scale mark comes before a module's class
// mark, and for support parts the class goes in front of the name instead.
TEST(Names, TestingMarks) {
    Switch scale(CHEAT_GEARNAME_ADDSCALENUMBER, true);
    Switch support(CHEAT_GEARNAME_ADDCLASSNUMBER_GGSUPPORT, true);
    Switch module(CHEAT_GEARNAME_ADDCLASSNUMBER_GGMODULE, true);
    Tree arm(GG_MODULE, GS_ARM, 4, 2);
    EXPECT_EQ(GEARNAME(arm), "Arm (S2) (C4)");
    Tree engine(GG_SUPPORT, GS_ENGINE, 5, 2);
    // The engine subtype adds a letter to the class mark, so a class 5 high output engine starts
    // with "C5H".
    engine->STAT[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
    EXPECT_EQ(GEARNAME(engine), "C5HEngine (S2)");
    // This name already begins with a class mark, so no second one is added, even though the mark
    // says 3 and the gear's class is 2.
    Tree marked(GG_SUPPORT, GS_GYRO, 2, 2);
    SETSATT(marked, "NAME <C3 Gyro>");
    EXPECT_EQ(GEARNAME(marked), "C3 Gyro (S2)");
    // A character gets no mark, although the scale switch is still on.
    Tree pc(GG_CHARACTER, 0, 0);
    SETSATT(pc, "NAME <Ada>");
    EXPECT_EQ(GEARNAME(pc), "Ada");
}

// A designation goes in front of the name with one space, and without one the name stands alone
// with no leading space. DESIG_REDESIG takes precedence over DESIG in the same way that a rename
// does over a name.
TEST(Names, DesignationsAndDescriptions) {
    Tree mecha(GG_MECHA, 0, 5, 2);
    SETSATT(mecha, "NAME <Alpha>");
    EXPECT_EQ(FULLGEARNAME(mecha), "Alpha");
    SETSATT(mecha, "DESIG <XR-7>");
    EXPECT_EQ(FULLGEARNAME(mecha), "XR-7 Alpha");
    SETSATT(mecha, "DESIG_REDESIG <Q-1>");
    EXPECT_EQ(GEARDESIG(mecha), "Q-1");
    EXPECT_EQ(FULLGEARNAME(nullptr), "");

    Tree item(GG_SWAG, 0, 1);
    // FORMATDESCSTRING tidies loosely spaced text: runs of spaces become one, and the space before
    // a comma or full stop is dropped.
    SETSATT(item, "DESC <Made by  Oskel , shipped .>");
    EXPECT_EQ(FORMATDESCSTRING(item), "Made by Oskel, shipped.");
    // The dollar sign draws the following word to it, and the at sign closes the gap on both
    // sides, which is why the space after the comma goes too.
    SETSATT(item, "DESC <Costs $ 40 , @ home>");
    EXPECT_EQ(FORMATDESCSTRING(item), "Costs $40,@home");
    SETSATT(item, "DESC_I18N <Second text>");
    EXPECT_EQ(FORMATDESCSTRING(item), "Second text");
}

// The map glyph is the first character of the display name, so a module without NAME uses its
// generic name "Arm" and gives 'A'. A null gear and a kind with no name both give the zero
// character, which callers must be ready for.
TEST(Names, MapGlyphs) {
    Tree rock(GG_PROP, 0, 5);
    SETSATT(rock, "NAME <Boulder>");
    EXPECT_EQ(INITIALGEARNAME(rock), 'B');
    Tree nameless(GG_MODULE, GS_ARM, 3);
    EXPECT_EQ(INITIALGEARNAME(nameless), 'A');
    EXPECT_EQ(INITIALGEARNAME(nullptr), '\0');
    Tree unknown(30, 0, 0);
    EXPECT_EQ(INITIALGEARNAME(unknown), '\0');

    // SENC is global, so its value is kept here and put back at the end. The check in between is
    // an EXPECT, which does not leave the test on failure, so the restoring line is still reached.
    const ENC_TYPE saved = SENC;
    SENC = UTF8;
    Tree translated(GG_PROP, 0, 5);
    SETSATT(translated, "NAME <Rock>");
    // The two escapes form a single two-byte letter in UTF-8. The hex escape ends before the 's'
    // because that is not a hex digit.
    SETSATT(translated, "NAME_I18N <\xC3\x84ste>");
    EXPECT_EQ(INITIALGEARNAME(translated), 'R') << "a multibyte first letter falls back to NAME";
    SENC = saved;
}

// The full text would be 240 + 1 + 240 = 481 bytes, well past the limit, so the result must be
// exactly 255 bytes long.
TEST(Names, LongNamesAreCutAt255Bytes) {
    Tree g(GG_MECHA, 0, 5, 2);
    SETSATT(g, "NAME <" + std::string(240, 'n') + ">");
    SETSATT(g, "DESIG <" + std::string(240, 'd') + ">");
    EXPECT_EQ(FULLGEARNAME(g).size(), 255u);
}

// FINDMASTER climbs through subcomponents and inventory alike until it meets a master. MASTERSIZE
// then takes the class of a mecha, but derives a size from Body for a character.
TEST(Masters, LookupsAndSizes) {
    Tree mecha(GG_MECHA, GS_BATTROID, 6, 2);
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 6);
    GEAR* gun = sub(arm, GG_WEAPON, GS_BALLISTIC, 5);
    EXPECT_EQ(FINDMASTER(gun), mecha.root);
    EXPECT_EQ(FINDMODULE(gun), arm);
    EXPECT_EQ(MASTERSIZE(gun), 6);
    Tree pc(GG_CHARACTER, 0, 0);
    // Body 13 gives size 5. Raising Body to 40 below gives only 10, so size does not grow in step
    // with Body at the high end.
    pc->STAT[STAT_BODY] = 13;
    GEAR* pistol = inv(pc, GG_WEAPON, GS_BALLISTIC, 2);
    EXPECT_EQ(FINDMASTER(pistol), pc.root);
    EXPECT_EQ(MASTERSIZE(pistol), 5);
    pc->STAT[STAT_BODY] = 40;
    EXPECT_EQ(MASTERSIZE(pistol), 10);
    // A gear with no master above it yields null, and MASTERSIZE turns that into 0, so callers can
    // get 0 as a size.
    Tree loose(GG_WEAPON, GS_MELEE, 2);
    EXPECT_EQ(FINDMASTER(loose), nullptr);
    EXPECT_EQ(MASTERSIZE(loose), 0);
    Tree prop(GG_PROP, 0, 20);
    EXPECT_TRUE(ISMASTERGEAR(prop));
    EXPECT_FALSE(ISMASTERGEAR(arm));
}

// INGOODMODULE needs both a module that is installed and a form that uses that module. The form is
// changed in place afterwards, so the same gun goes from good to not good without being moved.
TEST(Masters, GoodModulesFollowTheForm) {
    Tree mecha(GG_MECHA, GS_BATTROID, 5, 2);
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 5);
    GEAR* gun = sub(arm, GG_WEAPON, GS_BALLISTIC, 5);
    GEAR* carried = inv(mecha, GG_MODULE, GS_ARM, 5);
    GEAR* spare = sub(carried, GG_WEAPON, GS_BALLISTIC, 5);
    EXPECT_TRUE(INGOODMODULE(gun));
    EXPECT_FALSE(INGOODMODULE(spare)) << "a module in an inventory";
    mecha->S = GS_GROUNDHUGGER; // no arms in this form
    EXPECT_FALSE(INGOODMODULE(gun));
    mecha->S = 12;
    EXPECT_FALSE(INGOODMODULE(gun)) << "unknown form";
}

// Builds up one skill step by step: untrained, then with the talent, then with modifiers and a
// trained rank. Each step relies on what the earlier ones left on the character.
TEST(Skills, RanksWithModifiersAndJackOfAllTrades) {
    Tree pc(GG_CHARACTER, 0, 0);
    EXPECT_EQ(CHARASKILLRANK(pc, 6), 0);
    // The talent lifts an untrained skill from 0 to 1.
    SETNATT(pc, NAG_TALENT, NAS_JACKOFALL, 1);
    EXPECT_EQ(CHARASKILLRANK(pc, 6), 1);
    // Two modifiers for the same skill do not add up; the better one counts, so 3 and 2 give a
    // bonus of 3.
    for (int bonus : {3, 2})
        stats(sub(pc, GG_MODIFIER, GS_SKILLMODIFIER, 0), {6, bonus});
    // The trained rank of 4 plus the bonus of 3 makes 7. The talent's point is not added to a
    // trained skill, or the result would be 8.
    SETNATT(pc, NAG_SKILL, 6, 4);
    EXPECT_EQ(MODIFIERSSKILLBONUS(pc, 6), 3);
    EXPECT_EQ(CHARASKILLRANK(pc, 6), 7);
    EXPECT_EQ(CHARASKILLRANK(nullptr, 6), 0);
}

// A body smaller than the mecha is refused, while a limb may be one size larger: on this size 5
// mecha an arm of 6 is legal and one of 7 is not. Modifiers are judged by their TYPE, and a weapon
// cannot hang directly on the mecha.
TEST(Frames, MechaComponents) {
    Tree mecha(GG_MECHA, GS_BATTROID, 5, 2);
    struct Case {
        int G, S, V;
        const char* type;
        bool legal;
    };
    const Case cases[] = {
        {GG_MODULE, GS_BODY, 5, "", true},   {GG_MODULE, GS_BODY, 4, "", false},
        {GG_MODULE, GS_ARM, 6, "", true},    {GG_MODULE, GS_ARM, 7, "", false},
        {GG_MODIFIER, 1, 0, "Mecha", true},  {GG_MODIFIER, 1, 0, "CHARA", false},
        {GG_WEAPON, GS_MELEE, 3, "", false},
    };
    for (const Case& c : cases) {
        Tree part(c.G, c.S, c.V, 2);
        SETSATT(part, std::string("TYPE <") + c.type + ">");
        EXPECT_EQ(ISLEGALMECHASUBCOM(mecha, part), c.legal) << c.G << "/" << c.S << "/" << c.V;
    }
}

// Module names are matched without regard to case and an unknown name gives -1. Mass is size plus
// armour for the head, 5 + 2 = 7, but armour alone for storage. A storage module also costs twice
// the complexity of a head of the same size.
TEST(Frames, ModuleCodesAndNumbers) {
    EXPECT_EQ(LOOKUPMODULECODE("arm"), GS_ARM);
    EXPECT_EQ(LOOKUPMODULECODE("ARM"), GS_ARM);
    EXPECT_EQ(LOOKUPMODULECODE("ConVersion"), GS_CONVERSION);
    EXPECT_EQ(LOOKUPMODULECODE("Fin"), -1);
    Tree head(GG_MODULE, GS_HEAD, 5);
    head->STAT[STAT_ARMOR] = 2;
    EXPECT_EQ(MODULEBASEMASS(head), 7);
    Tree storage(GG_MODULE, GS_STORAGE, 5);
    storage->STAT[STAT_ARMOR] = 3;
    EXPECT_EQ(MODULEBASEMASS(storage), 3);
    EXPECT_EQ(MODULECOMPLEXITY(storage), 12);
    EXPECT_EQ(MODULECOMPLEXITY(head), 6);
    // The adjustment is a percentage of the normal complexity, so 50 turns 6 into 3.
    SETSATT(head, "ADJUSTMENT_CMX <50>");
    EXPECT_EQ(MODULECOMPLEXITY(head), 3);
}

// Checks what each module accepts, first as a subcomponent and then as inventory. The gears are
// reused and gain attributes on the way, so the order of the checks matters: a plug or receptacle
// set for one check still holds for those after it.
TEST(Frames, ModuleComponentsAndInventory) {
    Switch support(CHEAT_MECHACUSTOMIZE_FREESUPPORT, false);
    Tree mecha(GG_MECHA, GS_BATTROID, 5, 2);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 5);
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 5);
    GEAR* leg = sub(mecha, GG_MODULE, GS_LEG, 5);
    GEAR* tail = sub(mecha, GG_MODULE, GS_TAIL, 5);
    GEAR* conv = sub(mecha, GG_MODULE, GS_CONVERSION, 5);
    Tree hand(GG_HOLDER, GS_HAND, 1, 2);
    Tree mount(GG_HOLDER, GS_MOUNT, 1, 2);
    Tree gyro(GG_SUPPORT, GS_GYRO, 1, 2);
    Tree engine(GG_SUPPORT, GS_ENGINE, 5, 2);
    Tree conveqp(GG_SUPPORT, GS_CONVEQP, 5, 2);
    Tree shield(GG_SHIELD, 0, 3, 2);
    Tree small_shield(GG_SHIELD, 0, 3, 1);
    Tree leg_armour(GG_EXARMOR, GS_LEG, 3, 2);
    Tree conv_armour(GG_EXARMOR, GS_CONVERSION, 3, 2);

    EXPECT_TRUE(ISLEGALMODULESUB(arm, hand));
    EXPECT_FALSE(ISLEGALMODULESUB(leg, hand));
    EXPECT_FALSE(ISLEGALMODULESUB(body, hand));
    EXPECT_TRUE(ISLEGALMODULESUB(body, mount));
    EXPECT_TRUE(ISLEGALMODULESUB(body, gyro));
    EXPECT_FALSE(ISLEGALMODULESUB(leg, gyro));
    EXPECT_FALSE(ISLEGALMODULESUB(leg, engine));
    EXPECT_TRUE(ISLEGALMODULESUB(leg, conveqp));
    // A plug alone changes nothing; the leg takes the hand only once its receptacle carries the
    // same name. A matching pair overrides the rule that refused this hand above.
    SETSATT(hand, "SUBCOM_PLUG <Q>");
    EXPECT_FALSE(ISLEGALMODULESUB(leg, hand)) << "plug without a receptacle";
    SETSATT(leg, "SUBCOM_RECEPTACLE <Q>");
    EXPECT_TRUE(ISLEGALMODULESUB(leg, hand));
    // The attribute is set on the mecha, not on the leg, and it frees only engines. The gyro needs
    // the separate switch in the block below.
    SETSATT(mecha, "CUSTOM_ENGINE <True>");
    EXPECT_TRUE(ISLEGALMODULESUB(leg, engine));
    {
        // The inner block limits the free support setting to this one check.
        Switch free(CHEAT_MECHACUSTOMIZE_FREESUPPORT, true);
        EXPECT_TRUE(ISLEGALMODULESUB(leg, gyro));
    }

    EXPECT_TRUE(ISLEGALMODULEINV(arm, shield));
    EXPECT_TRUE(ISLEGALMODULEINV(tail, shield));
    EXPECT_FALSE(ISLEGALMODULEINV(leg, shield));
    EXPECT_FALSE(ISLEGALMODULEINV(arm, small_shield)) << "another scale";
    EXPECT_FALSE(ISLEGALMODULEINV(conv, shield));
    // A conversion module refuses a shield by default and needs a named plug and receptacle,
    // unlike the arm and the tail.
    SETSATT(shield, "SHIELD_PLUG <K>");
    SETSATT(conv, "SHIELD_RECEPTACLE <K>");
    EXPECT_TRUE(ISLEGALMODULEINV(conv, shield));
    EXPECT_TRUE(ISLEGALMODULEINV(leg, leg_armour));
    EXPECT_FALSE(ISLEGALMODULEINV(arm, leg_armour));
    EXPECT_TRUE(ISLEGALMODULEINV(conv, conv_armour)) << "two empty plugs match";
    // Once the armour names a plug, the module must offer the same one, so armour that fitted a
    // line earlier is now refused.
    SETSATT(conv_armour, "EXARMOR_PLUG <Z>");
    EXPECT_FALSE(ISLEGALMODULEINV(conv, conv_armour));
}

// The range checks correct a gear in place instead of rejecting it. Values above a limit come down
// to it, unknown forms get a default, and STAT entries that a kind does not use are set to 0.
TEST(Frames, RangeChecks) {
    Tree mecha(GG_MECHA, 14, 12, 2);
    mecha->STAT[3] = 9;
    CHECKMECHARANGE(mecha);
    EXPECT_EQ(mecha->S, 0);
    EXPECT_EQ(mecha->V, 10);
    EXPECT_EQ(mecha->STAT[3], 0);
    // The modules below are limited by this size, so it is set before they are checked. A size 9
    // leg comes down to 6 + 1 = 7, and a size 2 body goes up to exactly 6.
    mecha->V = 6;
    GEAR* leg = stats(sub(mecha, GG_MODULE, GS_LEG, 9), {8, 1, 7, 4});
    CHECKMODULERANGE(leg);
    EXPECT_EQ(leg->V, 7);
    EXPECT_EQ(leg->STAT[STAT_ARMOR], 6);
    EXPECT_EQ(leg->STAT[STAT_RESIZABLE], 1);
    EXPECT_EQ(leg->STAT[STAT_INFOTIER], 3);
    EXPECT_EQ(leg->STAT[4], 0);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 2);
    CHECKMODULERANGE(body);
    EXPECT_EQ(body->V, 6);
    // Without a mecha above it there is no size to follow, so the fixed limit of 10 applies to
    // both size and armour.
    Tree loose(GG_MODULE, 0, 12, 2);
    loose->STAT[STAT_ARMOR] = 12;
    CHECKMODULERANGE(loose);
    EXPECT_EQ(loose->S, GS_STORAGE);
    EXPECT_EQ(loose->V, 10);
    EXPECT_EQ(loose->STAT[STAT_ARMOR], 10);

    Tree cockpit(GG_COCKPIT, 3, 3, 2);
    stats(cockpit, {5, 3});
    CHECKCPITRANGE(cockpit);
    EXPECT_EQ(cockpit->STAT[STAT_ARMOR], 2);
    EXPECT_EQ(cockpit->STAT[2], 1);
    EXPECT_EQ(cockpit->V, 0);
    // The scale 2 cockpit takes a pilot one scale below it, but not one two scales below.
    Tree pilot1(GG_CHARACTER, 0, 0, 1);
    Tree pilot0(GG_CHARACTER, 0, 0, 0);
    EXPECT_TRUE(ISLEGALCPITSUB(cockpit, pilot1));
    EXPECT_FALSE(ISLEGALCPITSUB(cockpit, pilot0));

    Tree movers(GG_MOVESYS, 9, -2, 2);
    movers->STAT[1] = 3;
    CHECKMOVERRANGE(movers);
    EXPECT_EQ(movers->S, 6);
    EXPECT_EQ(movers->V, 1);
    EXPECT_EQ(movers->STAT[1], 0);

    Tree holder(GG_HOLDER, 4, 3, 2);
    CHECKHOLDERRANGE(holder);
    EXPECT_EQ(holder->S, GS_MOUNT);
    EXPECT_EQ(holder->V, 1);
}

// An engine normally copies size and scale from its module, so class 3 at scale 1 becomes class 6
// at scale 2. Its armour is cut from 5 to 2.
TEST(Frames, EnginesFollowTheirModule) {
    Switch support(CHEAT_MECHACUSTOMIZE_FREESUPPORT, false);
    Tree mecha(GG_MECHA, GS_BATTROID, 6, 2);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 6);
    GEAR* engine = sub(body, GG_SUPPORT, GS_ENGINE, 3, 1);
    engine->STAT[STAT_ARMOR] = 5;
    CHECKSUPPORTRANGE(engine);
    EXPECT_EQ(engine->V, 6);
    EXPECT_EQ(engine->SCALE, 2);
    EXPECT_EQ(engine->STAT[STAT_ARMOR], 2);
    // With a custom engine a valid size of its own is kept. A value out of range, such as -1,
    // still falls back to the module's size.
    SETSATT(mecha, "CUSTOM_ENGINE <1>");
    engine->V = 3;
    CHECKSUPPORTRANGE(engine);
    EXPECT_EQ(engine->V, 3);
    engine->V = -1;
    CHECKSUPPORTRANGE(engine);
    EXPECT_EQ(engine->V, 6);
    Tree gyro(GG_SUPPORT, 7, 0, 2);
    CHECKSUPPORTRANGE(gyro);
    EXPECT_EQ(gyro->S, GS_GYRO);
    EXPECT_EQ(gyro->V, 1);
}

// A hand takes the gun but not the jets, while a mount takes the jets as well. A scale 0 pistol is
// refused by a scale 2 hand even though its kind is right.
TEST(Frames, HoldersHoldWeaponsOfTheirScale) {
    Tree hand(GG_HOLDER, GS_HAND, 1, 2);
    Tree mount(GG_HOLDER, GS_MOUNT, 1, 2);
    Tree gun(GG_WEAPON, GS_BALLISTIC, 5, 2);
    Tree jets(GG_MOVESYS, GS_HOVERJETS, 2, 2);
    Tree pistol(GG_WEAPON, GS_BALLISTIC, 5, 0);
    EXPECT_TRUE(ISLEGALHOLDERINV(hand, gun));
    EXPECT_FALSE(ISLEGALHOLDERINV(hand, jets));
    EXPECT_TRUE(ISLEGALHOLDERINV(mount, jets));
    EXPECT_FALSE(ISLEGALHOLDERINV(hand, pistol));
}

// INITGEAR gives a new weapon defaults that depend on its kind. Beam guns and melee weapons get no
// magazine, and the recharge starts at 2 for the four kinds tried.
TEST(Weapons, NewWeaponsAndMagazines) {
    struct Case {
        int S;
        int range, magazine;
    };
    for (const Case& c : {Case{GS_BALLISTIC, 5, 10}, Case{GS_BEAMGUN, 6, 0},
                          Case{GS_MISSILE, 6, 10}, Case{GS_MELEE, 0, 0}}) {
        Tree w(GG_WEAPON, c.S, 9, 2);
        INITGEAR(w);
        EXPECT_EQ(w->STAT[STAT_RANGE], c.range) << c.S;
        EXPECT_EQ(w->STAT[STAT_MAGAZINE], c.magazine) << c.S;
        EXPECT_EQ(w->STAT[STAT_RECHARGE], 2) << c.S;
    }
    Tree gun(GG_WEAPON, GS_BALLISTIC, 9, 2);
    // The gun is initialised and named before its clip, because the clip takes its name, shot
    // count and scale from the weapon that holds it.
    INITGEAR(gun);
    SETSATT(gun, "NAME <Vulcan>");
    GEAR* clip = sub(gun, GG_AMMO, GS_BALLISTIC, 9);
    INITGEAR(clip);
    EXPECT_EQ(GEARSATTVALUE(clip, "NAME"), "Vulcan Clip");
    EXPECT_EQ(clip->STAT[STAT_AMMOPRESENT], 10);
    EXPECT_EQ(clip->SCALE, 2);
    // With no weapon to copy from, a magazine starts with a single shot.
    Tree loose(GG_AMMO, GS_BALLISTIC, 9);
    INITGEAR(loose);
    EXPECT_EQ(loose->STAT[STAT_AMMOPRESENT], 1);
    EXPECT_EQ(loose->STAT[STAT_GRENADESKILL], 2);
}

// Three modes decide whether a magazine fits. By default kind and class must match. With calibres
// on, the calibre decides and the class may differ. In compatible mode a calibre match is enough,
// but ammunition without a calibre is again compared by class.
TEST(Weapons, WhichMagazinesFit) {
    struct Case {
        const char* what;
        bool caliber, zk1;
        int weapon_S, weapon_V, ammo_S, ammo_V, shots, spent;
        const char *weapon_cal, *ammo_cal;
        bool fits;
    };
    // Missiles have one more limit when calibres are on: 20 shots of class 5 fit a class 10
    // launcher and 30 do not, so the shot count matters as well as the class. Under the default
    // mode, a magazine whose shots are all spent is refused even when all else matches.
    const Case cases[] = {
        {"same class", false, false, GS_BALLISTIC, 9, GS_BALLISTIC, 9, 10, 0, "", "", true},
        {"other class", false, false, GS_BALLISTIC, 9, GS_BALLISTIC, 8, 10, 0, "", "", false},
        {"other kind", false, false, GS_BALLISTIC, 9, GS_MISSILE, 9, 10, 0, "", "", false},
        {"empty", false, false, GS_BALLISTIC, 9, GS_BALLISTIC, 9, 10, 10, "", "", false},
        {"calibre names", true, false, GS_BALLISTIC, 9, GS_BALLISTIC, 8, 10, 0, "9MM", "9mm", true},
        {"no calibres", true, false, GS_BALLISTIC, 9, GS_BALLISTIC, 8, 10, 0, "", "", true},
        {"other calibre", true, false, GS_BALLISTIC, 9, GS_BALLISTIC, 9, 10, 0, "9MM", "12G",
         false},
        {"pod too big", true, false, GS_MISSILE, 10, GS_MISSILE, 5, 30, 0, "", "", false},
        {"pod fits", true, false, GS_MISSILE, 10, GS_MISSILE, 5, 20, 0, "", "", true},
        {"compatible mode, calibre", false, true, GS_BALLISTIC, 9, GS_BALLISTIC, 8, 10, 0, "9MM",
         "9mm", true},
        {"compatible mode, none", false, true, GS_BALLISTIC, 9, GS_BALLISTIC, 8, 10, 0, "", "",
         false},
    };
    for (const Case& c : cases) {
        Switch cal(BACKPORT_CALIBER, c.caliber);
        Switch zk1(BACKPORT_CALIBER_ZK1COMPATIBLE, c.zk1);
        Tree w(GG_WEAPON, c.weapon_S, c.weapon_V, 0);
        Tree m(GG_AMMO, c.ammo_S, c.ammo_V, 0);
        m->STAT[STAT_AMMOPRESENT] = static_cast<int16_t>(c.shots);
        SETNATT(m, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, c.spent);
        SETSATT(w, std::string("CALIBER <") + c.weapon_cal + ">");
        // The weapon stores its calibre under CALIBER and the magazine under the translated
        // attribute, so the matching rows also prove that both are read and that letter case is
        // ignored.
        SETSATT(m, std::string("CALIBER_I18N <") + c.ammo_cal + ">");
        // NOTGOODAMMO reports a misfit, so its answer is inverted before it is compared.
        EXPECT_EQ(!NOTGOODAMMO(w, m), c.fits) << c.what;
    }
}

// A magazine must not hold more shots than the weapon's own magazine stat allows, so 30 against 10
// fails. The bayonet is refused until it is marked integral, with nothing else about it changed.
TEST(Weapons, ComponentsAndAccessories) {
    Switch cal(BACKPORT_CALIBER, false);
    Tree gun(GG_WEAPON, GS_BALLISTIC, 9, 0);
    gun->STAT[STAT_MAGAZINE] = 10;
    Tree clip(GG_AMMO, GS_BALLISTIC, 9, 0);
    clip->STAT[STAT_AMMOPRESENT] = 10;
    Tree drum(GG_AMMO, GS_BALLISTIC, 9, 0);
    drum->STAT[STAT_AMMOPRESENT] = 30;
    Tree bayonet(GG_WEAPON, GS_MELEE, 2, 0);
    EXPECT_TRUE(ISLEGALWEAPONSUB(gun, clip));
    EXPECT_FALSE(ISLEGALWEAPONSUB(gun, drum));
    EXPECT_FALSE(ISLEGALWEAPONSUB(gun, bayonet));
    SETNATT(bayonet, NAG_INTRINSIC, NAS_INTEGRAL, 1);
    EXPECT_TRUE(ISLEGALWEAPONSUB(gun, bayonet));

    Tree hand(GG_HOLDER, GS_HAND, 1, 0);
    // The same beam gun is placed once in the hand's inventory and once as its subcomponent. Only
    // the held one takes the scope, so the link to the parent decides, not the weapon.
    GEAR* held = inv(hand, GG_WEAPON, GS_BEAMGUN, 4);
    GEAR* built_in = sub(hand, GG_WEAPON, GS_BEAMGUN, 4);
    GEAR* launcher = inv(hand, GG_WEAPON, GS_MISSILE, 4);
    Tree scope(GG_WEAPONADDON, GS_GUN_AO, 1, 0);
    Tree sling(GG_WEAPONADDON, GS_GENERAL_AO, 1, 0);
    EXPECT_TRUE(ISLEGALWEAPONINV(held, scope));
    EXPECT_FALSE(ISLEGALWEAPONINV(built_in, scope));
    EXPECT_FALSE(ISLEGALWEAPONINV(launcher, scope));
    EXPECT_TRUE(ISLEGALWEAPONINV(launcher, sling));
}

// A mounted weapon gets its arc from the module that carries it. When a module is itself the
// weapon the rule can differ: a gun on a tail covers the front 180 degrees, but the tail itself
// covers the full circle. A weapon outside any module gets the narrow front arc.
TEST(Weapons, FiringArcs) {
    struct Case {
        int module;
        int arc;
    };
    for (const Case& c : {Case{GS_TURRET, ARC_360}, Case{GS_HEAD, ARC_F180}, Case{GS_ARM, ARC_F180},
                          Case{GS_BODY, ARC_F90}, Case{GS_LEG, ARC_F90}, Case{GS_TAIL, ARC_F180}}) {
        Tree mecha(GG_MECHA, 0, 5, 2);
        GEAR* module = sub(mecha, GG_MODULE, c.module, 5);
        GEAR* mount = sub(module, GG_HOLDER, GS_MOUNT, 1);
        GEAR* gun = inv(mount, GG_WEAPON, GS_BALLISTIC, 5);
        EXPECT_EQ(WEAPONARC(gun), c.arc) << c.module;
    }
    Tree mecha(GG_MECHA, 0, 5, 2);
    EXPECT_EQ(WEAPONARC(sub(mecha, GG_MODULE, GS_ARM, 5)), ARC_F180) << "an arm used as a weapon";
    EXPECT_EQ(WEAPONARC(sub(mecha, GG_MODULE, GS_TAIL, 5)), ARC_360) << "a tail used as a weapon";
    Tree loose(GG_WEAPON, GS_BALLISTIC, 5);
    EXPECT_EQ(WEAPONARC(loose), ARC_F90);
}

// Each stat is forced into its own range, and the low end is not always 0: recharge, class and
// magazine rise to 1, and accuracy stops at -5.
TEST(Weapons, RangeChecks) {
    Tree gun(GG_WEAPON, 9, 30, 0);
    stats(gun, {60, -9, 0, 12, 0, 0, 0, 0});
    CHECKWEAPONRANGE(gun);
    EXPECT_EQ(gun->S, GS_MISSILE);
    EXPECT_EQ(gun->V, 25);
    EXPECT_EQ(gun->STAT[STAT_RANGE], 50);
    EXPECT_EQ(gun->STAT[STAT_ACCURACY], -5);
    EXPECT_EQ(gun->STAT[STAT_RECHARGE], 1);
    EXPECT_EQ(gun->STAT[STAT_BURSTVALUE], 10);
    EXPECT_EQ(gun->STAT[STAT_MAGAZINE], 1);
    Tree sword(GG_WEAPON, GS_MELEE, 0, 0);
    // A melee weapon cannot keep a range, a burst or a magazine, so these are cleared to 0 and not
    // merely limited.
    stats(sword, {5, 0, 3, 4, 0, 0, 0, 9});
    CHECKWEAPONRANGE(sword);
    EXPECT_EQ(sword->V, 1);
    EXPECT_EQ(sword->STAT[STAT_RANGE], 0);
    EXPECT_EQ(sword->STAT[STAT_BURSTVALUE], 0);
    EXPECT_EQ(sword->STAT[STAT_MAGAZINE], 0);
    Tree grenade(GG_AMMO, GS_GRENADE, 3, 0);
    // The grenade skill of 9 is replaced by 2, the same value that a new magazine starts with.
    stats(grenade, {0, 0, 0, 14, 9, 0, 0, 0});
    CHECKAMMORANGE(grenade);
    EXPECT_EQ(grenade->STAT[STAT_BURSTVALUE], 10);
    EXPECT_EQ(grenade->STAT[STAT_GRENADESKILL], 2);
    EXPECT_EQ(grenade->STAT[STAT_AMMOPRESENT], 1);
    Tree odd(GG_AMMO, 3, 3, 0);
    CHECKAMMORANGE(odd);
    EXPECT_EQ(odd->S, GS_BALLISTIC);
}

// SCALEDC multiplies by 2 at scale 1 and by 50 at scale 3, and a negative scale counts as 0. The
// result is held at the largest int when the scale is huge. DCNAME keeps the class unmultiplied
// and shows the factor beside it.
TEST(Weapons, ScaledDamageClassAndStatus) {
    EXPECT_EQ(SCALEDC(7, 0), 7);
    EXPECT_EQ(SCALEDC(7, -2), 7);
    EXPECT_EQ(SCALEDC(7, 1), 14);
    EXPECT_EQ(SCALEDC(1, 3), 50);
    EXPECT_EQ(SCALEDC(25, 32767), 2147483647);
    EXPECT_EQ(DCNAME(12, 2), "DC12x10");
    EXPECT_EQ(DCNAME(12, 0), "DC12");
    Tree pc(GG_CHARACTER, 0, 0);
    EXPECT_FALSE(HASSTATUS(pc, NAS_RUST));
    SETNATT(pc, NAG_STATUSEFFECT, NAS_RUST, 3);
    EXPECT_TRUE(HASSTATUS(pc, NAS_RUST));
    // The upper bound is included and index 0 is read as well, so both tables need NUM_STATUS_FX +
    // 1 filled entries.
    for (int x = 0; x <= NUM_STATUS_FX; ++x) {
        EXPECT_NE(SX_NAME[x], nullptr) << x;
        EXPECT_NE(SX_EFFECT_STRING[x], nullptr) << x;
    }
}

// The intrinsic cost is one total over the marks on a part. The armour checks then change FITS in
// place to show that it can name a mecha form or a character's gender.
TEST(OtherKinds, IntrinsicsAndArmourFit) {
    Tree part(GG_ELECTRONICS, GS_PCS, 3);
    SETNATT(part, NAG_INTRINSIC, NAS_PHONE, 1);
    SETNATT(part, NAG_INTRINSIC, NAS_INTEGRAL, 1);
    SETNATT(part, NAG_INTRINSIC, 12, 1);
    EXPECT_EQ(INTRINSICCOST(part), 500);
    EXPECT_TRUE(PARTHASINTRINSIC(part, NAS_INTEGRAL));

    Tree armour(GG_EXARMOR, GS_BODY, 3, 2);
    Tree battroid(GG_MECHA, GS_BATTROID, 5, 2);
    Tree zoanoid(GG_MECHA, GS_ZOANOID, 5, 2);
    Tree pc(GG_CHARACTER, 0, 0);
    EXPECT_TRUE(ARMORFITSMASTER(armour, zoanoid)) << "no FITS fits every master";
    SETSATT(armour, "FITS <Battroid>");
    EXPECT_TRUE(ARMORFITSMASTER(armour, battroid));
    EXPECT_FALSE(ARMORFITSMASTER(armour, zoanoid));
    EXPECT_FALSE(ARMORFITSMASTER(armour, pc));
    // Replacing FITS makes the same character, refused a moment ago, acceptable through its
    // gender. A null master is refused.
    SETSATT(armour, "FITS <female>");
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
    EXPECT_TRUE(ARMORFITSMASTER(armour, pc));
    EXPECT_FALSE(ARMORFITSMASTER(armour, nullptr));
}

// Sensors, repair kits, modifiers, food, shields and armour are corrected in place, and the form
// that replaces a bad one differs by kind: a kit becomes 23, the general one, and armour becomes
// storage armour.
TEST(OtherKinds, RangeChecks) {
    Tree sensor(GG_SENSOR, 5, 12, 2);
    CHECKSENSORRANGE(sensor);
    EXPECT_EQ(sensor->S, GS_MAINSENSOR);
    EXPECT_EQ(sensor->V, 10);
    EXPECT_EQ(sensor->SCALE, 0);
    Tree kit(GG_REPAIRFUEL, 0, 30);
    CHECKREPAIRFUELRANGE(kit);
    EXPECT_EQ(kit->S, 23);
    // A value over the limit does not stop at the limit: 101 becomes 80, although 90 is left as it
    // is. A negative value becomes 0.
    for (auto [v, expected] : {std::pair{90, 90}, std::pair{101, 80}, std::pair{-4, 0}}) {
        Tree mod(GG_MODIFIER, 3, v, 2);
        stats(mod, {12, -7});
        CHECKMODIFIERRANGE(mod);
        EXPECT_EQ(mod->V, expected);
        EXPECT_EQ(mod->S, GS_SKILLMODIFIER);
        EXPECT_EQ(mod->SCALE, 0);
        EXPECT_EQ(mod->STAT[STAT_SKILLMODBONUS], 1);
    }
    Tree food(GG_CONSUMABLE, 0, 70);
    stats(food, {-9, -3, 0});
    CHECKFOODRANGE(food);
    EXPECT_EQ(food->V, 60);
    EXPECT_EQ(food->STAT[STAT_MORALEBOOST], -5);
    EXPECT_EQ(food->STAT[STAT_FOODEFFECTVALUE], 0);
    EXPECT_EQ(food->STAT[STAT_FOODQUANTITY], 1);
    Tree shield(GG_SHIELD, 4, 0);
    CHECKSHIELDRANGE(shield);
    EXPECT_EQ(shield->S, GS_PHYSICALSHIELD);
    EXPECT_EQ(shield->V, 1);
    Tree armour(GG_EXARMOR, 0, 11);
    CHECKARMORRANGE(armour);
    EXPECT_EQ(armour->S, GS_STORAGE);
    EXPECT_EQ(armour->V, 10);
}

// The table holds function pointers for each kind. The name, damage, mass and value entries are
// filled for each kind in the loop, but others such as range_check may be null, so callers must
// test those before calling them.
TEST(KindTable, EveryKindAndTheNeutralRow) {
    for (int G = 0; G <= GG_WEAPONADDON; ++G) {
        const GearKindRules& r = gear_kind_rules(G);
        EXPECT_NE(r.generic_name, nullptr) << G;
        EXPECT_NE(r.unscaled_damage, nullptr) << G;
        EXPECT_NE(r.base_mass, nullptr) << G;
        EXPECT_NE(r.base_value, nullptr) << G;
    }
    EXPECT_EQ(gear_kind_rules(GG_CHARACTER).range_check, nullptr);
    EXPECT_EQ(gear_kind_rules(GG_METATERRAIN).range_check, nullptr);
    EXPECT_TRUE(gear_kind_rules(GG_PROP).master_inventory);
    // Numbers with no row of their own share neutral rules without component, inventory or init
    // functions. The braces turn the constant into an int so that the list has a single element
    // type.
    for (int G : {21, 32767, int{GG_DISPOSEGEAR}}) {
        const GearKindRules& r = gear_kind_rules(G);
        EXPECT_EQ(r.legal_subcom, nullptr) << G;
        EXPECT_EQ(r.legal_inventory, nullptr) << G;
        EXPECT_EQ(r.init, nullptr) << G;
    }
    // The scene's rule accepts a component without looking at either gear, so null arguments are
    // fine here.
    EXPECT_TRUE(gear_kind_rules(GG_SCENE).legal_subcom(nullptr, nullptr));
}

// A tag is found whatever its letter case, affects only its own action and is not passed down to
// subcomponents. A null gear counts as having no tag.
TEST(Tags, DisallowTagsAreOwnAttributes) {
    Tree g(GG_WEAPON, 0, 3);
    EXPECT_FALSE(DISALLOWSELLING(g));
    SETSATT(g, "disallowselling <yes>");
    EXPECT_TRUE(DISALLOWSELLING(g));
    EXPECT_FALSE(DISALLOWDROPPING(g));
    GEAR* child = sub(g, GG_AMMO, 0, 3);
    EXPECT_FALSE(DISALLOWSELLING(child));
    EXPECT_FALSE(DISALLOWTRANSFERING(nullptr));
}

// INITGEAR copies from the parent at the moment it is called, so parents must be initialised
// before their children. Subcomponents take both scale and material, while inventory takes only
// the scale.
TEST(InitGear, InheritsScaleAndMaterial) {
    Tree mecha(GG_MECHA, 0, 5);
    INITGEAR(mecha);
    EXPECT_EQ(mecha->SCALE, 2);
    // The material is changed after the mecha's own initialisation and before the arm's, so the
    // arm can pick up biotech.
    SETNATT(mecha, NAG_GEAROPS, NAS_MATERIAL, NAV_BIOTECH);
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 5, 0);
    arm->STAT[1] = 4;
    INITGEAR(arm);
    EXPECT_EQ(arm->SCALE, 2);
    EXPECT_EQ(arm->STAT[1], 0);
    EXPECT_EQ(NATTVALUE(arm, NAG_GEAROPS, NAS_MATERIAL), NAV_BIOTECH);
    GEAR* carried = inv(mecha, GG_WEAPON, GS_MELEE, 5, 0);
    INITGEAR(carried);
    EXPECT_EQ(carried->SCALE, 2);
    EXPECT_EQ(NATTVALUE(carried, NAG_GEAROPS, NAS_MATERIAL), NAV_METAL)
        << "inventory keeps its material";
    // The pilot sits inside a biotech arm at scale 2 but ends up as meat at scale 0, so
    // inheritance stops at a master.
    GEAR* pilot = sub(sub(arm, GG_COCKPIT, 0, 0), GG_CHARACTER, 0, 0, 1);
    INITGEAR(pilot);
    EXPECT_EQ(pilot->SCALE, 0) << "a master keeps its own scale";
    EXPECT_EQ(NATTVALUE(pilot, NAG_GEAROPS, NAS_MATERIAL), NAV_MEAT);
    // A null gear must simply be ignored; the check is that the call returns.
    INITGEAR(nullptr);
}

} // namespace
} // namespace zk
