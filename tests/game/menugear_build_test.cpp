/*
 * Checks the lines and numbers that the menu builders make from a tree of gears. The numbers come
 * from a walk that starts at the root with 0 and visits a gear's inventory before its components.
 * A gear that is merely not listed still uses up its number, while a disposed one and its contents
 * do not. Each test changes the tree or a switch, builds a menu and compares its items; the
 * builders add to the menu they are given, so it is cleared between builds.
 */
#include "core/config.h"
#include "game/menugear.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

using Items = std::vector<std::pair<std::string, int32_t>>;

// Makes a loose gear that belongs to nothing. Once a test inserts it, it belongs to the tree and
// goes when TearDown disposes of the mecha.
GEAR* part(int16_t G, const char* name) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = G;
    SETSATT(g, std::string("NAME <") + name + ">");
    return g;
}

// Mek: inventory [Bag (inventory [Snack])], components [Body (components [Cockpit
// (components [Pilot])]), Arm (inventory [Pistol])]. Numbers: Bag 1, Snack 2,
// Body 3, Cockpit 4, Pilot 5, Arm 6, Pistol 7.
class GearMenus : public ::testing::Test {
  protected:
    GEAR* mek = nullptr;
    GEAR *bag, *snack, *body, *cockpit, *pilot, *arm, *pistol;
    RPGMENU* menu = nullptr;

    void SetUp() override {
        mek = part(GG_MECHA, "Mek");
        bag = part(GG_HOLDER, "Bag");
        snack = part(GG_CONSUMABLE, "Snack");
        // This figure and the pistol's V below appear in the item texts, as (4) and as the DC.
        snack->STAT[3] = 4;
        body = part(GG_MODULE, "Body");
        cockpit = part(GG_COCKPIT, "Cockpit");
        pilot = part(GG_CHARACTER, "Pilot");
        arm = part(GG_MODULE, "Arm");
        pistol = part(GG_WEAPON, "Pistol");
        pistol->V = 5;
        INSERTINVCOM(mek, bag);
        INSERTINVCOM(bag, snack);
        INSERTSUBCOM(mek, body);
        INSERTSUBCOM(body, cockpit);
        INSERTSUBCOM(cockpit, pilot);
        INSERTSUBCOM(mek, arm);
        INSERTINVCOM(arm, pistol);
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    }
    void TearDown() override {
        DISPOSERPGMENU(menu);
        DISPOSEGEAR(mek);
        // Both switches are global, so a value changed by one test would alter the menus of the
        // next.
        CHEAT_ENABLECOCKPITBARRIER = true;
        CHEAT_EQPMENU_SHOWSUBITEM = false;
    }
    Items items() const {
        Items out;
        for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
            out.emplace_back(i->MSG, i->VALUE);
        return out;
    }
};

TEST_F(GearMenus, KindMenusNumberEveryGearAndListNothingInsideACockpit) {
    // The pilot is inside the cockpit, so asking for characters finds nothing, yet the pilot still
    // uses up number 5 and the arm comes out as 6.
    struct Case {
        int G;
        Items want;
    } cases[] = {
        {GG_WEAPON, {{"7:Pistol", 7}}},
        {GG_MODULE, {{"3:Body", 3}, {"6:Arm", 6}}},
        {GG_CHARACTER, {}},
        {GG_COCKPIT, {{"4:Cockpit", 4}}},
        {GG_MECHA, {{"Mek", 0}}},
    };
    for (const Case& c : cases) {
        CLEARMENU(menu);
        BUILDGEARMENU(menu, mek, c.G);
        EXPECT_EQ(items(), c.want) << c.G;
    }
}

TEST_F(GearMenus, OutlineIndentsInventoryAndComponentsAndHidesThePilot) {
    EXPECT_EQ(BUILDGEARMENU(menu, mek), 7);
    EXPECT_EQ(items(), (Items{{"Mek", 0},
                              {"   +Bag", 1},
                              {"      +Snack", 2},
                              {"   >Body", 3},
                              {"      >Cockpit", 4},
                              {"   >Arm", 6},
                              {"      +Pistol", 7}}));
    // The third line is the snack, two levels below the root at three columns a level: 2 x 3 = 6.
    EXPECT_EQ(RPMLOCATEBYPOSITION(menu, 3)->INDENT, 6);

    CLEARMENU(menu);
    // With the barrier off, the pilot appears between the cockpit and the arm with the number it
    // had all along.
    CHEAT_ENABLECOCKPITBARRIER = false;
    BUILDGEARMENU(menu, mek);
    EXPECT_EQ(RPMLOCATEBYPOSITION(menu, 6)->MSG, "         >Pilot");
    EXPECT_EQ(RPMLOCATEBYPOSITION(menu, 6)->VALUE, 5);
}

TEST_F(GearMenus, DisposedAndRemovedGearsAreLeftOut) {
    MARK_GG_DISPOSEGEAR(bag);
    arm->G = GG_ABSOLUTELYNOTHING; // numbered, never listed
    // The result is the last number given out, not the count of lines: 5 here, with four lines.
    // The bag takes the snack with it, so the body moves from 3 to 1.
    EXPECT_EQ(BUILDGEARMENU(menu, mek), 5);
    EXPECT_EQ(items(),
              (Items{{"Mek", 0}, {"   >Body", 1}, {"      >Cockpit", 2}, {"      +Pistol", 5}}));
}

TEST_F(GearMenus, DebugOutlineShowsEveryGearWithBothNumbers) {
    MARK_GG_DISPOSEGEAR(bag);
    arm->G = GG_ABSOLUTELYNOTHING;
    // The first number skips disposed gears and the second counts them all, which is why 7 is
    // returned. Gears that the plain outline drops for being disposed or removed carry -32768 as
    // their value, and the pilot is shown in spite of the barrier.
    EXPECT_EQ(BUILDGEARMENU(menu, mek, true), 7);
    EXPECT_EQ(items(), (Items{{"0:0: Mek", 0},
                              {"0:1:   D+Bag", -32768},
                              {"0:2:      D+Snack", -32768},
                              {"1:3:    >Body", 1},
                              {"2:4:       >Cockpit", 2},
                              {"3:5:          >Pilot", 3},
                              {"4:6:   A>~!Arm", -32768},
                              {"5:7:       +Pistol", 5}}));
    // Without the debug switch it is the plain outline.
    CLEARMENU(menu);
    EXPECT_EQ(BUILDGEARMENU(menu, mek, false), 5);
}

TEST_F(GearMenus, EquipmentIsWhatTheMastersPartsCarry) {
    GEAR* knife = part(GG_WEAPON, "Knife");
    INSERTINVCOM(pilot, knife); // Pilot 5, Knife 6, Arm 7, Pistol 8
    // The bag is left out because the mecha itself holds it and not one of its parts. The cockpit
    // barrier does not hide the knife of the pilot.
    EXPECT_EQ(BUILDEQUIPMENTMENU(menu, mek), 8);
    EXPECT_EQ(items(), (Items{{"[Pilot] Knife", 6}, {"Pistol [Arm]", 8}}));

    GEAR* scope = part(GG_SENSOR, "Scope");
    INSERTSUBCOM(pistol, scope);
    CLEARMENU(menu);
    CHEAT_EQPMENU_SHOWSUBITEM = true;
    BUILDEQUIPMENTMENU(menu, mek);
    EXPECT_EQ(items(),
              (Items{{"[Pilot] Knife", 6}, {"Pistol [Arm]", 8}, {SUBITEM_MARK + "   >Scope", 9}}));
    CLEARMENU(menu);
    // Without a menu or a master the builder returns 0 and adds nothing.
    EXPECT_EQ(BUILDEQUIPMENTMENU(nullptr, mek), 0);
    EXPECT_EQ(BUILDEQUIPMENTMENU(menu, nullptr), 0);
    EXPECT_EQ(menu->NUMITEM, 0);
}

TEST_F(GearMenus, InventoryShowsFiguresLocksAndSubItems) {
    SETSATT(bag, std::string(TAG_DISALLOWSELLING) + " <yes>");
    // All seven gears are numbered, but only the mecha's own inventory is listed, so the pistol
    // held by the arm is missing. The snack inside the bag appears only when the last argument is
    // true.
    EXPECT_EQ(BUILDINVENTORYMENU(menu, mek, false), 7);
    EXPECT_EQ(items(), (Items{{"BagCannotBeSold", 1}}));
    CLEARMENU(menu);
    BUILDINVENTORYMENU(menu, mek, true);
    EXPECT_EQ(items(), (Items{{"BagCannotBeSold", 1}, {SUBITEM_MARK + "   +Snack  (4)", 2}}));
}

TEST_F(GearMenus, ItemTextsCarryTheFiguresOfTheirKind) {
    GEAR* ammo = part(GG_AMMO, "Clip");
    ammo->STAT[7] = 10;
    SETNATT(ammo, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
    INSERTSUBCOM(pistol, ammo);
    // Of 10 shots 3 are spent, so 7 are left.
    EXPECT_EQ(IMSTRING(ammo), "Clip  (7/10a)");
    EXPECT_EQ(IMSTRING(pistol), "Pistol  (DC:" + std::to_string(SCALEDC(5, 0)) + ")");
    EXPECT_EQ(IMSTRING(snack), "Snack  (4)");
    EXPECT_EQ(IMSTRING(bag), "Bag");
    EXPECT_EQ(IMSTRING(nullptr), "");
    // The place of the parent's name differs: the pistol follows its clip, while the mecha stands
    // in front of its arm.
    EXPECT_EQ(IMSTRING_ADDPARENT(ammo, "Clip"), "Clip [Pistol]");
    EXPECT_EQ(IMSTRING_ADDPARENT(arm, "Arm"), "[Mek] Arm");
}

} // namespace
} // namespace zk
