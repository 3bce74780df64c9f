/*
 * Recomputes from the legality and readiness rules what the equipment menus and the weapon cycle
 * should answer, then compares. SetUp keeps one shipped mecha that has a weapon and clones that
 * weapon as the loose part to be fitted; the tests fill a menu from the pair and read its values
 * back. Tree numbers join the two sides: the mecha itself is 0 and its parts count from 1. The
 * rule modules and parser macros must be loaded before the designs are read, and the paths are
 * relative to the working directory.
 */
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "game/menugear.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/startup.h"
#include "world/board.h"
#include "world/readiness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zk {
namespace {

// The slot and install menus over a shipped design, checked against the rules they
// ask: every qualifying part is listed once, in tree order, under its tree number.
class SlotMenus : public ::testing::Test {
  protected:
    GEAR* mek = nullptr;
    // A clone that belongs to the fixture and not to the mecha's tree, so it is disposed of
    // separately.
    GEAR* weapon = nullptr;
    RPGMENU* menu = nullptr;

    void SetUp() override {
        start_gear_rule_modules();
        ASSERT_TRUE(load_parser_macros("GameData/zkpmacro.txt"));
        for (GEAR* g = AGGREGATEPATTERN("*.txt", "Design/"); g;) {
            GEAR* next = g->NEXT;
            // Each design is cut out of the list before it is kept or disposed of, so the kept
            // mecha has no siblings and the walk goes on from the saved pointer.
            g->NEXT = nullptr;
            if (!mek && g->G == GG_MECHA && find_kind(g, GG_WEAPON))
                mek = g;
            else
                DISPOSEGEAR(g);
            g = next;
        }
        ASSERT_NE(mek, nullptr);
        weapon = CLONEGEAR(find_kind(mek, GG_WEAPON));
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    }
    void TearDown() override {
        // gtest calls TearDown even when an ASSERT ended SetUp early, and then there may be no
        // menu yet.
        if (menu) DISPOSERPGMENU(menu);
        DISPOSEGEAR(weapon);
        DISPOSEGEAR(mek);
        zkparser_fini();
        finish_modules();
        install_design_rules({});
        // SubItemLinesChooseTheirSlot turns this global on. It is reset here so that the other
        // tests start without the extra lines.
        CHEAT_EQUIPITEM_SHOWSUBITEM = false;
    }
    // Searches depth first, inventory before subcomponents, and returns the first part of the kind
    // or null. The starting gear itself is not considered.
    static GEAR* find_kind(GEAR* g, int G) {
        for (GEAR* list : {g->INVCOM, g->SUBCOM})
            for (GEAR* p = list; p; p = p->NEXT) {
                if (p->G == G) return p;
                if (GEAR* f = find_kind(p, G)) return f;
            }
        return nullptr;
    }
    // The values the menu should list: the numbers of the qualifying gears.
    std::vector<int32_t> expected(const std::function<bool(GEAR*)>& qualifies) const {
        std::vector<int32_t> out;
        for (int32_t n = 1; GEAR* g = LOCATEGEARBYNUMBER(mek, n); ++n)
            if (g->G != GG_ABSOLUTELYNOTHING && qualifies(g)) out.push_back(n);
        return out;
    }
    std::vector<int32_t> values() const {
        std::vector<int32_t> out;
        for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
            out.push_back(i->VALUE);
        return out;
    }
};

TEST_F(SlotMenus, SlotMenuListsTheActiveLegalSlots) {
    const int32_t count = BUILDSLOTMENU(menu, mek, weapon);
    // The returned count is the number of gears gone through, not the number of lines in the menu.
    EXPECT_EQ(count, COUNTGEARINDEX(mek, false));
    const auto want = expected([this](GEAR* g) { return ISLEGALSLOT(g, weapon) && PARTACTIVE(g); });
    // Without this, an empty menu would match an empty expectation and prove nothing.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(values(), want);
    for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
        EXPECT_EQ(i->MSG, GEARNAME(LOCATEGEARBYNUMBER(mek, i->VALUE)));
}

TEST_F(SlotMenus, SubItemLinesChooseTheirSlot) {
    CHEAT_EQUIPITEM_SHOWSUBITEM = true;
    BUILDSLOTMENU(menu, mek, weapon);
    const auto slots =
        expected([this](GEAR* g) { return ISLEGALSLOT(g, weapon) && PARTACTIVE(g); });
    for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT) {
        // With the option on, a slot is followed by lines for what it holds. Choosing such a line
        // must still give the number of a legal slot.
        EXPECT_NE(std::find(slots.begin(), slots.end(), i->VALUE), slots.end()) << i->MSG;
        if (i->INDENT > 0) {
            EXPECT_EQ(i->MSG.substr(0, 3), "   ");
        }
    }
}

TEST_F(SlotMenus, InstallMenusFollowTheirRule) {
    BUILDSUBMENU(menu, mek, weapon, true, false);
    auto want = expected([this](GEAR* g) { return CANBEINSTALLED(g, weapon); });
    // The mecha can be a place for the part as well. It has number 0, which expected() never
    // yields, so it is put in front by hand.
    if (CANBEINSTALLED(mek, weapon)) want.insert(want.begin(), 0);
    EXPECT_EQ(values(), want);
    for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
        EXPECT_NE(i->MSG.find(" ("), std::string::npos) << i->MSG; // complexity shown

    // The menu is emptied so that values() reads only the next build. That build passes false and
    // is measured against ISLEGALSUBCOM instead of CANBEINSTALLED.
    CLEARMENU(menu);
    BUILDSUBMENU(menu, mek, weapon, false, false);
    want = expected([this](GEAR* g) { return ISLEGALSUBCOM(g, weapon); });
    if (ISLEGALSUBCOM(mek, weapon)) want.insert(want.begin(), 0);
    EXPECT_EQ(values(), want);
    EXPECT_FALSE(want.empty());

    CLEARMENU(menu);
    // A missing part or a missing mecha gives a count of 0 and adds no line.
    EXPECT_EQ(BUILDSUBMENU(menu, mek, nullptr, true, true), 0);
    EXPECT_EQ(BUILDSLOTMENU(menu, nullptr, weapon), 0);
    EXPECT_EQ(menu->NUMITEM, 0);
}

TEST_F(SlotMenus, NextWeaponCyclesThroughTheReadyOnes) {
    GAMEBOARD* gb = NEWMAP();
    std::vector<GEAR*> ready;
    for (int32_t n = 1; GEAR* g = LOCATEGEARBYNUMBER(mek, n); ++n)
        if (READYTOFIRE(gb, mek, g)) ready.push_back(g);
    ASSERT_GE(ready.size(), 2u); // so that the cycle wraps
    // With no weapon in hand the cycle starts at the first ready one.
    EXPECT_EQ(FINDNEXTWEAPON(gb, mek, nullptr, 0), ready.front());
    // The remainder closes the circle: with three ready weapons, the one after index 2 is (2 + 1)
    // % 3 = 0, the first again.
    for (size_t i = 0; i < ready.size(); ++i)
        EXPECT_EQ(FINDNEXTWEAPON(gb, mek, ready[i], 0), ready[(i + 1) % ready.size()]) << i;
    // Nothing reaches that far: the weapon in hand stays.
    EXPECT_EQ(FINDNEXTWEAPON(gb, mek, ready.front(), 30000), ready.front());
    // With nothing in hand and nothing that reaches, there is no weapon to return.
    EXPECT_EQ(FINDNEXTWEAPON(gb, mek, nullptr, 30000), nullptr);
    EXPECT_EQ(FINDNEXTWEAPON(gb, nullptr, ready.front(), 0), nullptr);
    DISPOSEMAP(gb);
}

} // namespace
} // namespace zk
