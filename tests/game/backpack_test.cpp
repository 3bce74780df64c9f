// The backpack screen through the scripted front end: equipping and unequipping from the
// two menus, the lines the menus and the action menu offer, the party steps, and the
// closing of the screen when the acting character can no longer act.
#include "tests/game/backpack_fixture.h"

#include "core/keycodes.h"
#include "core/keymap.h"
#include "game/itemops.h"
#include "rules/damage.h"

#include <algorithm>
#include <functional>

namespace zk {
namespace {

using namespace zk::testing;

using Backpack = BackpackBoard;

// Takes one sword through both menus and back. Success is judged by where the sword ends up, the
// messages and the time spent, since the final place alone would look the same if nothing had
// happened.
TEST_F(Backpack, EquipFromTheInventoryAndUnequipFromTheEquipment) {
    GEAR* pc = person(10, 10);
    GEAR* sword = carried(pc, GG_WEAPON, GS_MELEE, 3, "Cutlass");
    GEAR* hand = hand_of(pc);
    // Read while the sword is still in the inventory, because gear numbers shift as soon as an
    // item moves.
    const int32_t hand_number = number(pc, hand);
    // Once the sword leaves the inventory the hand moves up one number and the sword,
    // held in it, takes the number after the hand.
    const int32_t held_number = hand_number;
    // The script is queued in full before the screen runs, so each number must fit the state its
    // step will meet. The slot is picked by the hand's number before the move, the sword in the
    // hand by its number after it.
    fe.choose_value(number(pc, sword)) // its inventory line
        .choose_value(-2)              // "Equip"
        .choose_value(hand_number)
        .key('/') // to the equipment menu
        .choose_value(held_number)
        .choose_value(-3) // "Unequip"
        .cancel();
    // Taken just before the screen opens, so that the comparison below measures only the time
    // charged for the two actions.
    const int64_t before = calltime(pc);
    BACKPACKMENU(gb, pc, true);
    done();
    EXPECT_EQ(sword->PARENT, pc) << "back in the inventory";
    EXPECT_TRUE(said("You equip the Cutlass.")) << fe.transcript_text();
    EXPECT_TRUE(said("You take off the Cutlass.")) << fe.transcript_text();
    EXPECT_GT(calltime(pc), before) << "both took a moment";
    // The slot menu listed the hands only.
    bool slot_menu = false;
    // Looks for a menu in the inventory zone that offers the hand's number as a value. The
    // inventory list itself numbers carried items, so a hand can turn up there only as a slot to
    // equip to.
    for (const auto& shot : fe.menus())
        if (shot.zone == Area(ZONE_INVMENU) && has(shot.values, hand_number)) slot_menu = true;
    EXPECT_TRUE(slot_menu);
}

TEST_F(Backpack, TheInventoryMenuOffersBulkLinesOnlyForTwoOrMoreItems) {
    struct Case {
        int items;
        std::vector<int32_t> first_values;
    };
    // No items gives the single leave line. One item gives the item itself, gear number 1, with no
    // bulk line above it. Two items put the trade and drop lines first, in that order.
    const Case cases[] = {{0, {BP_LEAVE}}, {1, {1}}, {2, {BP_TRADEALL, BP_DROPALL}}};
    for (const Case& c : cases) {
        GEAR* pc = person(10, 10);
        for (int i = 0; i < c.items; ++i)
            carried(pc, GG_WEAPON, GS_MELEE, 1, i ? "Baton" : "Axe");
        CREATEINVMENU(pc);
        std::vector<int32_t> first;
        // Gathers no more lines than the case expects, so the comparison covers only the top of
        // the menu. That is why the empty case also checks the number of lines.
        for (RPGMENUITEM* it = INVRPM->FIRSTITEM; it && first.size() < c.first_values.size();
             it = it->NEXT)
            first.push_back(it->VALUE);
        EXPECT_EQ(first, c.first_values) << c.items << " items";
        if (c.items == 0) {
            EXPECT_EQ(INVRPM->NUMITEM, 1);
        }
        DISPOSERPGMENU(INVRPM);
        // The character goes away with the items, so the next case starts from a board without the
        // previous one.
        REMOVEGEAR(gb->MEKS, pc);
    }
}

// A quick Enter gives nothing away: the lists open on their first item, and a bulk drop
// or give asks first, with keeping everything as the answer highlighted. Ria carries an
// Axe and a Baton and holds a Cup and a Flask; Oskar, a lance mate, stands beside her.
TEST_F(Backpack, AQuickEnterOpensAnItemAndBulkDropsAndGivesAskFirst) {
    struct Case {
        const char* what;
        bool inventory; // the list the screen opens with
        std::function<void(ScriptedFrontEnd&)> script;
        std::string item_opened; // the item whose action menu the Enter opened
        std::string question;    // the question before the answers
    };
    // Each row is tried from both lists. In the first two, Enter opens the top item and the cancel
    // closes its action menu; in the others, Enter answers the question with whatever is
    // highlighted, which has to be the answer that keeps everything.
    const Case cases[] = {
        {"Enter in the inventory", true, [](ScriptedFrontEnd& f) { f.key(KBD_RET).cancel(); },
         "Axe", ""},
        {"Enter in the equipment", false, [](ScriptedFrontEnd& f) { f.key(KBD_RET).cancel(); },
         "Cup", ""},
        {"drop everything carried", true,
         [](ScriptedFrontEnd& f) { f.choose_value(BP_DROPALL).key(KBD_RET); }, "",
         "Drop everything listed?"},
        {"drop everything held", false,
         [](ScriptedFrontEnd& f) { f.choose_value(BP_DROPALL).key(KBD_RET); }, "",
         "Drop everything listed?"},
        {"give everything carried", true,
         [](ScriptedFrontEnd& f) { f.choose_value(BP_TRADEALL).choose("a) Oskar").key(KBD_RET); },
         "", "Give everything listed to Oskar?"},
        {"give everything held", false,
         [](ScriptedFrontEnd& f) { f.choose_value(BP_TRADEALL).choose("a) Oskar").key(KBD_RET); },
         "", "Give everything listed to Oskar?"},
    };
    for (const Case& c : cases) {
        GEAR* pc = person(10, 10, 1, "Ria");
        GEAR* mate = person(11, 10, NAV_LANCEMATETEAM, "Oskar");
        // The Baton is added before the Axe, yet the Axe must head the list, while the Cup is
        // added before the Flask and must stay ahead of it. The order of adding therefore can't
        // explain both expectations.
        carried(pc, GG_SWAG, 0, 1, "Baton");
        carried(pc, GG_SWAG, 0, 1, "Axe");
        carried(hand_of(pc), GG_SWAG, 0, 1, "Cup");
        carried(hand_of(pc), GG_SWAG, 0, 1, "Flask");
        // The front end keeps its menus and transcript across all the cases, so these marks
        // separate what this case shows from what the earlier ones left.
        const size_t menus_before = fe.menus().size();
        const size_t lines_before = fe.transcript().size();
        c.script(fe);
        fe.cancel(); // leaves the screen
        BACKPACKMENU(gb, pc, c.inventory);
        done();
        std::string t;
        for (size_t i = lines_before; i < fe.transcript().size(); ++i)
            t += fe.transcript()[i] + "\n";
        // The same counts hold for every case: two items carried, two held and nothing with Oskar,
        // since neither opening an item nor declining a bulk action may move anything.
        EXPECT_EQ(NUMSIBLINGGEARS(pc->INVCOM), 2) << c.what << "\n" << t;
        EXPECT_EQ(NUMSIBLINGGEARS(hand_of(pc)->INVCOM), 2) << c.what << "\n" << t;
        EXPECT_EQ(mate->INVCOM, nullptr) << c.what;
        if (!c.item_opened.empty()) {
            // The first menu of the case is the list and the second is the action menu. The size
            // is asserted because the next line indexes into it.
            ASSERT_GT(fe.menus().size(), menus_before + 1) << c.what << "\n" << t;
            const std::vector<std::string>& action = fe.menus()[menus_before + 1].texts;
            EXPECT_TRUE(std::any_of(
                action.begin(), action.end(),
                [&](const std::string& l) { return l.find(c.item_opened) != std::string::npos; }))
                << c.what << "\n"
                << t;
        }
        if (!c.question.empty()) {
            // The menu line must follow the question directly in the transcript, which shows that
            // the player reads what is being asked before the answers appear.
            EXPECT_NE(t.find(c.question + "\nMENU ZONE_YESNOMENU"), std::string::npos)
                << c.what << "\n"
                << t;
        }
        REMOVEGEAR(gb->MEKS, pc);
        REMOVEGEAR(gb->MEKS, mate);
    }
}

TEST_F(Backpack, AnEmptyInventoryLineLeavesTheScreen) {
    GEAR* pc = person(10, 10);
    fe.choose_value(BP_LEAVE);
    BACKPACKMENU(gb, pc, true);
    done();
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_EQ(menu_texts(0), (std::vector<std::string>{"(nothing carried)"}));
}

// The gears are created in the order A, Enemy, Pet, Mate, Down, B, and the steps are checked
// against that order. Enemy is on another team and Down is wrecked, so neither may ever be the
// result.
TEST_F(Backpack, PartyStepsWrapAndSkipPetsAndTheDisabled) {
    GEAR* a = person(1, 1, 1, "A");
    GEAR* enemy = person(2, 1, 2, "Enemy");
    GEAR* pet = person(3, 1, NAV_LANCEMATETEAM, "Pet");
    GEAR* mate = person(4, 1, NAV_LANCEMATETEAM, "Mate");
    // The character number is what sets Mate apart from Pet; both are on the lance mate team and
    // are otherwise made alike.
    SETNATT(mate, NAG_PERSONAL, NAS_CID, 7);
    GEAR* down = person(5, 1, 1, "Down");
    wreck(down);
    GEAR* b = person(6, 1, 1, "B");
    (void)enemy;
    struct Case {
        GEAR* from;
        bool pets;
        GEAR* next;
        GEAR* prev;
    };
    // From A without pets the next is Mate, past Enemy and Pet, and the previous wraps round to B.
    // From Mate the next is B, past Down. With pets allowed, A steps to Pet and Pet to Mate.
    const Case cases[] = {
        {a, false, mate, b}, {mate, false, b, a},  {b, false, a, mate},
        {a, true, pet, b},   {pet, true, mate, a},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FINDNEXTPC(gb, c.from, c.pets), c.next) << GEARNAME(c.from) << c.pets;
        EXPECT_EQ(FINDPREVPC(gb, c.from, c.pets), c.prev) << GEARNAME(c.from) << c.pets;
    }
    // With no starting character the two directions differ: forward gives the first member,
    // backward gives null.
    EXPECT_EQ(FINDNEXTPC(gb, nullptr, false), a);
    EXPECT_EQ(FINDPREVPC(gb, nullptr, false), nullptr);
}

TEST_F(Backpack, TheMemberKeysStepToTheNextPartyMember) {
    GEAR* a = person(1, 1, 1, "A");
    GEAR* b = person(2, 1, 1, "B");
    carried(b, GG_WEAPON, GS_MELEE, 1, "Pike");
    // The key is looked up in the key map instead of written out, so the test still presses the
    // right one if the binding changes.
    fe.key(KEYMAP[KMC_EAST].KCODE).cancel();
    BACKPACKMENU(gb, a, true);
    done();
    ASSERT_EQ(fe.menus().size(), 2u);
    // A carries nothing, so A's list could only end in the leave line. The value 1 is the number
    // of the single item B carries.
    EXPECT_EQ(menu_values(1).back(), 1) << "the second menu shows B's pike";
}

TEST_F(Backpack, TheActionMenuStaysOpenOnALockAndShowsTheOppositeLine) {
    GEAR* pc = person(10, 10);
    GEAR* stone = carried(pc, GG_SWAG, 0, 1, "Keepsake");
    GEAR* list = gb->MEKS;
    fe.choose_value(8).choose_value(BP_LEAVE); // forbid dropping, then leave
    THISITEMWASSELECTED(gb, list, pc, pc, stone);
    done();
    EXPECT_EQ(GEARSATTVALUE(stone, "DisallowDropping"), "true");
    ASSERT_EQ(fe.menus().size(), 2u);
    EXPECT_TRUE(has(menu_values(0), -4)) << "drop offered before";
    EXPECT_FALSE(has(menu_values(1), -4)) << "no drop line once forbidden";
    EXPECT_TRUE(has(menu_values(1), 9)) << "the allow line replaces the forbid line";
    EXPECT_TRUE(has(menu_texts(1), "(this cannot be dropped)"));
    // The same position comes up again (the scripted front end leaves it where chosen).
    const auto pos = [&](size_t n, int32_t v) {
        // A missing value yields the length of the list, so the positions mean something only
        // because both values are known to be present: 8 was chosen from the first menu and 9 was
        // checked in the second.
        const auto& vals = menu_values(n);
        return std::find(vals.begin(), vals.end(), v) - vals.begin();
    };
    EXPECT_EQ(pos(0, 8), pos(1, 9));
}

TEST_F(Backpack, ShowOnlyOffersOnlyTheExitLine) {
    GEAR* pc = person(10, 10);
    GEAR* stone = carried(pc, GG_SWAG, 0, 1, "Keepsake");
    GEAR* list = gb->MEKS;
    fe.choose_value(-1);
    THISITEMWASSELECTED(gb, list, pc, pc, stone, true);
    done();
    // The whole list is compared, so any action line offered besides the exit would fail the test.
    EXPECT_EQ(menu_values(0), (std::vector<int32_t>{-1}));
}

TEST_F(Backpack, TheSafetySwitchToggles) {
    GEAR* pc = person(10, 10);
    GEAR* gun = carried(pc, GG_WEAPON, GS_BALLISTIC, 2, "Carbine");
    GEAR* list = gb->MEKS;
    // Three toggles starting from off give on, off, on, so the switch must end at 1. An even
    // number would end where it began and prove nothing; the last choice closes the menu.
    fe.choose_value(-12).choose_value(-12).choose_value(-12).choose_value(-1);
    THISITEMWASSELECTED(gb, list, pc, pc, gun);
    done();
    EXPECT_EQ(NATTVALUE(gun, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH), 1);
    EXPECT_TRUE(has(menu_texts(0), "Put the safety on"));
    EXPECT_TRUE(has(menu_texts(1), "Take the safety off"));
}

TEST_F(Backpack, TheScreenClosesWhenTheActorIsOutOfAction) {
    // The screen's early closing is tested with this setting on; the fixture's destructor puts the
    // old value back.
    CHEAT_AVOID_ZOMBIE = true;
    GEAR* pc = person(10, 10);
    GEAR* sword = carried(pc, GG_WEAPON, GS_MELEE, 3, "Cutlass");
    carried(pc, GG_WEAPON, GS_MELEE, 1, "Baton");
    // Choosing an item then the exit line; meanwhile the actor falls.
    fe.choose_value(number(pc, sword)).choose_value(-1);
    // The actor is wrecked before the screen opens. The list and the action menu still appear, and
    // the screen has to close after them, since the script holds no step for a third menu.
    wreck(pc);
    BACKPACKMENU(gb, pc, true);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_EQ(fe.menus().size(), 2u) << "no menu after the action menu";
}

TEST_F(Backpack, TheMassMeterNamesTheLoadLimit) {
    const bool old = CHEAT_EQPMENU_SHOWMASSMETER;
    // Set before the menu is built, because the meter's lines are put in when the menu is created.
    CHEAT_EQPMENU_SHOWMASSMETER = true;
    GEAR* pc = person(10, 10);
    CREATEEQPMENU(pc);
    // An assertion, because the checks below follow FIRSTITEM and its NEXT without testing them
    // for null.
    ASSERT_GE(EQPRPM->NUMITEM, 2);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the limit's actual figure open.
    EXPECT_EQ(EQPRPM->FIRSTITEM->MSG.rfind(SUBITEM_MARK + " (limit ", 0), 0u)
        << EQPRPM->FIRSTITEM->MSG;
    EXPECT_EQ(EQPRPM->FIRSTITEM->NEXT->MSG.rfind(SUBITEM_MARK + "Body ", 0), 0u);
    DISPOSERPGMENU(EQPRPM);
    CHEAT_EQPMENU_SHOWMASSMETER = old;
}

} // namespace
} // namespace zk
