// The part screens: reordering siblings, renaming, the field-wargear menu in an unsafe
// area, the pilot and mecha choices, the part browser's search and the part editor.
#include "tests/game/backpack_fixture.h"

#include "core/keymap.h"
#include "game/partscreens.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"

#include <algorithm>

namespace zk {
namespace {

using namespace zk::testing;

using PartScreens = BackpackBoard;

// Follows only the NEXT links, so the result shows sibling order and nothing of what the gears
// carry.
std::vector<std::string> names(GEAR* list) {
    std::vector<std::string> out;
    for (GEAR* g = list; g; g = g->NEXT)
        out.push_back(GEARNAME(g));
    return out;
}

// Three siblings in a box, in the order A, B, C. The tree member holds the box, so the pointers
// are good only while this struct lives.
struct Siblings {
    Tree t;
    GEAR *a, *b, *c;
    Siblings() {
        GEAR* box = add(t.list, nullptr, GG_SWAG, 0, 1);
        a = BackpackBoard::carried(box, GG_SWAG, 0, 1, "A");
        b = BackpackBoard::carried(box, GG_SWAG, 0, 1, "B");
        c = BackpackBoard::carried(box, GG_SWAG, 0, 1, "C");
    }
    // Read again at each call, because a swap can put another gear at the head of the inventory.
    GEAR* list() const { return t.list->INVCOM; }
};

TEST_F(PartScreens, ChoosingAnotherGearSwapsItWithTheMarkedOne) {
    Siblings s;
    // The 3 is C's position in the menu and -1 is the closing line. Only the two gears trade
    // places, so B stays in the middle.
    fe.choose_value(3).choose_value(-1); // A is marked; choosing C swaps them
    EXPECT_TRUE(SWAPMENU(Area(ZONE_INVMENU), s.a));
    done();
    EXPECT_EQ(names(s.list()), (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(fe.menus().size(), 2u);
    EXPECT_EQ(menu_texts(0).front(), "< A");
    // The last line tells whether anything was swapped so far: it reads differently in the second
    // menu, matching the true that is returned at the end.
    EXPECT_EQ(menu_texts(0).back(), "Leave the order as it is");
    EXPECT_EQ(menu_texts(1).back(), "Done");
    EXPECT_EQ(menu_texts(1).front(), "   C") << "the mark is gone";
}

TEST_F(PartScreens, ChoosingTheMarkedGearOnlyDropsTheMark) {
    Siblings s;
    // Position 1 is A itself. The menu comes back without the mark, and since no swap was made the
    // result is false and the closing line keeps its first wording.
    fe.choose_value(1).choose_value(-1);
    EXPECT_FALSE(SWAPMENU(Area(ZONE_INVMENU), s.a));
    done();
    EXPECT_EQ(names(s.list()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(menu_texts(1).front(), "   A");
    EXPECT_EQ(menu_texts(1).back(), "Leave the order as it is");
}

TEST_F(PartScreens, SwappingTheHeadWithItsNeighbourKeepsTheList) {
    Siblings s;
    GEAR* list = s.list();
    // The swap updates the local head pointer, here from A to B. The box's own inventory pointer
    // has to be set from it afterwards, or it would still start at A and lose B.
    SWAPPARTS(list, s.a, s.b);
    s.t.list->INVCOM = list;
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "A", "C"}));
    // The order is now B, A, C, so this passes the tail first and the head second, with A between
    // them. The result is C, A, B.
    SWAPPARTS(list, s.c, s.b); // tail with head
    s.t.list->INVCOM = list;
    EXPECT_EQ(names(list), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(s.c->PARENT, s.t.list);
}

TEST_F(PartScreens, RenamingToTheDesignNameRemovesTheRename) {
    Mecha m = mecha(10, 10, 1);
    // This is the design name. A rename is kept apart from it in the attribute name_rename, which
    // is why the design name can come back later.
    SETSATT(m.mek, "name <Testbed>");
    Mecha other = mecha(12, 10, 1);
    fe.type("Nightjar");
    RENAME_MECHA(gb, m.mek);
    EXPECT_EQ(GEARNAME(m.mek), "Nightjar");
    EXPECT_TRUE(CHECK_DUPLICATENAMES("Nightjar"));
    // Another mecha may not take that name: the question comes again.
    fe.type("NIGHTJAR").type("Kestrel");
    // The comparison ignores case, so NIGHTJAR collides with Nightjar and the second scripted
    // answer is the one used.
    RENAME_MECHA(gb, other.mek);
    EXPECT_EQ(GEARNAME(other.mek), "Kestrel");
    EXPECT_TRUE(said("That name is already in use.")) << fe.transcript_text();
    // The design name is matched without regard to case too: testBED counts as Testbed, so the
    // rename is removed instead of being stored in the new spelling.
    fe.type("testBED");
    RENAME_MECHA(gb, m.mek);
    done();
    EXPECT_EQ(GEARSATTVALUE(m.mek, "name_rename"), "");
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Nightjar")) << "the old name is free again";
    // The names in use are not tied to a board, so the one still taken is released by hand.
    // Nightjar was already freed by the rename above.
    REMOVE_CHECK_DUPLICATENAMES("Kestrel");
}

TEST_F(PartScreens, RenameCancelledOrBracketedKeepsTheAttributeIntact) {
    Mecha m = mecha(10, 10, 1);
    // One answer for each of the two calls below. Angle brackets enclose the value in an attribute
    // such as name <Testbed>, so they are dropped from typed text and Swift<er> becomes Swifter.
    fe.cancel().type("Swift<er>");
    RENAME_MECHA(gb, m.mek);
    EXPECT_EQ(GEARNAME(m.mek), "Testbed");
    RENAME_MECHA(gb, m.mek);
    done();
    EXPECT_EQ(GEARNAME(m.mek), "Swifter");
    REMOVE_CHECK_DUPLICATENAMES("Swifter");
}

TEST_F(PartScreens, AnUnsafeAreaOffersOnlyTheMechaLinesForAMechaOffTheMap) {
    GEAR* pc = person(10, 10);
    person(20, 20, 2, "Raider"); // an enemy in the field
    Mecha spare = empty_mecha(0, 0, 1);
    // Map tiles count from 1, so 0, 0 is a place off the map.
    place(spare.mek, 0, 0);
    GEAR* list = gb->MEKS;
    fe.choose_value(-1);
    FHQ_THISWARGEARWASSELECTED(gb, list, pc, spare.mek);
    done();
    // The safe case in the next test also has 1 and 4. Two things differ between the tests: the
    // enemy, and whether the mecha stands on the map.
    EXPECT_EQ(menu_values(0), (std::vector<int32_t>{2, 6, 7, -1}));
}

TEST_F(PartScreens, ASafeAreaOffersTheBackpackAndThePartEditor) {
    GEAR* pc = person(10, 10);
    Mecha spare = empty_mecha(12, 10, 1);
    GEAR* list = gb->MEKS;
    fe.choose_value(-1);
    FHQ_THISWARGEARWASSELECTED(gb, list, pc, spare.mek);
    done();
    EXPECT_EQ(menu_values(0), (std::vector<int32_t>{1, 2, 6, 7, 4, -1}));
}

TEST_F(PartScreens, PilotAndMechaChoices) {
    GEAR* pc = person(10, 10, 1, "Ria");
    GEAR* pet = person(11, 10, NAV_LANCEMATETEAM, "Rover");
    Mecha spare = empty_mecha(12, 10, 1);
    // The refusal comes before any menu is opened, so no answer is scripted for this call.
    FHQ_SELECTMECHAFORPILOT(gb, pet);
    EXPECT_TRUE(said("Rover cannot pilot a mecha.")) << fe.transcript_text();
    EXPECT_TRUE(fe.menus().empty());
    // Ria is first on the board; the mecha the third gear.
    fe.choose_value(3);
    FHQ_SELECTMECHAFORPILOT(gb, pc);
    done();
    // The link is stored on the mecha as the pilot's name, not as a pointer to the pilot.
    EXPECT_EQ(GEARSATTVALUE(spare.mek, "pilot"), "Ria");
    EXPECT_TRUE(said("Ria will pilot it.")) << fe.transcript_text();
}

TEST_F(PartScreens, TheBrowserSearchWrapsAndStopsQuietly) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    for (const char* t : {"Body", "Arm", "Leg", "Head"})
        ADDRPGMENUITEM(menu, t, 0);
    // Positions count from 1, so the search starts at Leg. Going forward it passes Head and Body
    // before it reaches Arm at 2; going back from there it passes Body and wraps to Head at 4.
    SETITEMBYPOSITION(menu, 3);
    EXPECT_TRUE(search_menu_lines(menu, "Arm", true)) << "wraps past the last line";
    EXPECT_EQ(menu->SELECTITEM, 2);
    EXPECT_TRUE(search_menu_lines(menu, "Head", false)) << "wraps before the first line";
    EXPECT_EQ(menu->SELECTITEM, 4);
    // A failed search leaves the selection where it was, at 4.
    EXPECT_FALSE(search_menu_lines(menu, "Tail", true));
    EXPECT_EQ(menu->SELECTITEM, 4);
    EXPECT_FALSE(search_menu_lines(menu, "arm", true)) << "the case counts";
    DISPOSERPGMENU(menu);
}

TEST_F(PartScreens, TheBrowserListsTheTreeAndChoosesAPart) {
    Mecha m = mecha(10, 10, 1);
    // The sensor is chosen by its number in the mecha's tree; the cancel then closes the browser,
    // which opens again after a choice.
    fe.choose_value(number(m.mek, m.sensor)).cancel();
    MECHAPARTBROWSER(m.mek, {});
    done();
    // The choice is left in a global, which still holds the sensor after the browser was
    // cancelled.
    EXPECT_EQ(MPB_GEAR, m.sensor);
    EXPECT_EQ(menu_texts(0).back(), "Close the browser");
    EXPECT_EQ(menu_values(0).front(), 0) << "the mecha itself first";
}

TEST_F(PartScreens, ThePartEditorOpensTheActionMenuOnAnyPart) {
    Mecha m = empty_mecha(10, 10, 1);
    GEAR* pc = person(11, 10);
    GEAR* list = gb->MEKS;
    // Three answers for three menus: the sensor in the browser, the way out of its action menu,
    // and the way out of the browser, which is shown again in between.
    fe.choose_value(number(m.mek, m.sensor)).choose_value(-1).choose_value(-1);
    MECHAPARTEDITOR(gb, list, pc, m.mek);
    done();
    ASSERT_EQ(fe.menus().size(), 3u);
    EXPECT_EQ(menu_texts(1).back(), "Back") << "the action menu of the sensor";
}

} // namespace
} // namespace zk
