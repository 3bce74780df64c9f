// The item operations: the targets of the engineering rolls, installing and refusing a
// part, loading ammunition (by the player and by the AI's reload), dropping and
// trading, eating and using, and where an item goes that its receiver cannot carry.
#include "tests/game/backpack_fixture.h"

#include "game/itemops.h"
#include "game/pickup.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/pilots.h"

#include <algorithm>

namespace zk {
namespace {

using namespace zk::testing;

using ItemOps = BackpackBoard;

// An empty gun and a clip that fits it.
GEAR* gun_for(GEAR* part, const char* name) {
    // No clip is put in here. The magazine size only says how much the gun could hold, so a test
    // that wants it loaded adds a clip made by clip_for.
    GEAR* gun = CombatBoard::weapon(part, GS_BALLISTIC, 4);
    gun->STAT[STAT_MAGAZINE] = 20;
    return BackpackBoard::named(gun, name);
}
// The clip copies the gun's S, V and scale at the moment of the call, so the gun must be finished
// first. It lands in the owner's inventory, not in the gun, and a count of 0 gives a spent clip.
GEAR* clip_for(GEAR* owner, GEAR* gun, int shots, const char* name) {
    GEAR* a = BackpackBoard::carried(owner, GG_AMMO, gun->S, gun->V, name);
    RESCALE(a, gun->SCALE);
    a->STAT[STAT_AMMOPRESENT] = static_cast<int16_t>(shots);
    return a;
}
// Looks only at the direct components of the master and returns the first arm in that list, or
// null when there is none. The tests pass the result on unchecked, so they depend on a mecha that
// has an arm.
GEAR* arm_of(GEAR* master) {
    for (GEAR* m = master->SUBCOM; m; m = m->NEXT)
        if (m->G == GG_MODULE && m->S == GS_ARM) return m;
    return nullptr;
}

TEST_F(ItemOps, EngineeringTargetsFollowThePartAndTheSlot) {
    Mecha m = empty_mecha(10, 10, 1);
    // The sensor below is set one scale step under the mecha, which needs a mecha scale of at
    // least 1.
    ASSERT_GT(m.mek->SCALE, 0);
    // A weapon of complexity 1 in a mount of its own scale: the skill target is 3, the
    // wreck target 3 + 10 - its damage points (at least 4).
    GEAR* pistol = CombatBoard::weapon(arm_of(m.mek), GS_BALLISTIC, 1);
    // The skill target of 3 is worked out for complexity 1, so a weapon of another complexity must
    // stop the test before the targets are compared.
    ASSERT_EQ(COMPONENTCOMPLEXITY(pistol), 1);
    const ExtractionTargets e = extraction_targets(pistol);
    EXPECT_EQ(e.skill, 3);
    // With 5 damage points this comes to 3 + 10 - 5 = 8; with 12 it would come to 1 and be raised
    // to 4.
    EXPECT_EQ(e.wreck, std::max(3 + 10 - UNSCALEDMAXDAMAGE(pistol), 4));
    // A sensor into a larger-scale mecha: the target 30 is halved, the wreck target is 7;
    // a master gear pays no complexity surcharge.
    GEAR* sensor = carried(m.mek, GG_SENSOR, GS_MAINSENSOR, 1, "Eye");
    RESCALE(sensor, m.mek->SCALE - 1);
    const InstallTargets s = install_targets(m.mek, sensor);
    EXPECT_EQ(s.skill, 15);
    EXPECT_EQ(s.wreck, 7);
}

TEST_F(ItemOps, InstallAPartAndRefuseOneThatDoesNotFit) {
    Mecha m = empty_mecha(10, 10, 1);
    GEAR* engineer = person(11, 10);
    SETNATT(engineer, NAG_SKILL, NAS_MECHAENGINEERING, 200); // a roll no target withstands
    GEAR* arm = arm_of(m.mek);
    GEAR* cannon = named(inv(m.mek, GG_WEAPON, GS_BALLISTIC, 3), "Autocannon");
    // Both parts get the mecha's own scale, so that a difference in scale plays no part in the
    // refusal or the success below.
    RESCALE(cannon, m.mek->SCALE);
    GEAR* spare = named(inv(m.mek, GG_SUPPORT, GS_ENGINE, 5), "Spare Engine");
    RESCALE(spare, m.mek->SCALE);
    GEAR* list = gb->MEKS;
    // The second engine is offered for the body (it may hold support systems) but the
    // body has one already.
    fe.choose_value(number(m.mek, m.body));
    INSTALLFRONTEND(gb, list, engineer, spare, m.mek);
    EXPECT_TRUE(said("Spare Engine does not fit there.")) << fe.transcript_text();
    EXPECT_EQ(spare->PARENT, m.mek) << "refused: still in the inventory";
    EXPECT_TRUE(ISINVCOM(spare));
    EXPECT_EQ(NATTVALUE(engineer, NAG_ACTION, NAS_CALLTIME), gb->COMTIME) << "no time spent";

    fe.choose_value(number(m.mek, arm));
    INSTALLFRONTEND(gb, list, engineer, cannon, m.mek);
    done();
    EXPECT_TRUE(said("The Autocannon is installed.")) << fe.transcript_text();
    EXPECT_EQ(cannon->PARENT, arm);
    EXPECT_TRUE(ISSUBCOM(cannon));
    // A completed installation moves the engineer's call time past the board clock, where the
    // refusal above left the two equal.
    EXPECT_GT(NATTVALUE(engineer, NAG_ACTION, NAS_CALLTIME), gb->COMTIME);
}

// mecha() supplies a pilot where empty_mecha() leaves the machine without one. No answer is queued
// and no menu may appear, so both front ends have to refuse before they ask anything.
TEST_F(ItemOps, APilotedMachineTakesNoNewParts) {
    Mecha m = mecha(10, 10, 1);
    GEAR* cannon = named(inv(m.mek, GG_WEAPON, GS_BALLISTIC, 3), "Autocannon");
    GEAR* list = gb->MEKS;
    INSTALLFRONTEND(gb, list, m.pilot, cannon, m.mek);
    EXTRACTFRONTEND(gb, list, m.pilot, m.sensor, m.mek);
    EXPECT_TRUE(said("Parts can only be installed while the machine is shut down."));
    EXPECT_TRUE(said("Parts can only be removed while the machine is shut down."));
    EXPECT_TRUE(fe.menus().empty());
}

TEST_F(ItemOps, RemovalTakesOutWhatMayBeRemovedAndRefusesTheRest) {
    Mecha m = empty_mecha(10, 10, 1);
    GEAR* engineer = person(11, 10);
    // With this skill the roll cannot be the cause of a refusal, so what fails below fails on the
    // rule about which parts may come out.
    SETNATT(engineer, NAG_SKILL, NAS_MECHAENGINEERING, 200);
    GEAR* gun = gun_for(arm_of(m.mek), "Rifle");
    EXPECT_TRUE(CANBEEXTRACTED(gun));
    EXPECT_FALSE(CANBEEXTRACTED(m.cockpit));
    EXPECT_FALSE(CANBEEXTRACTED(m.body));
    EXPECT_FALSE(CANBEEXTRACTED(m.engine));
    // The call gets a copy of the pointer, so the check after it can show that a refused removal
    // leaves the caller's variable on the same gear.
    GEAR* cockpit = m.cockpit;
    EXPECT_FALSE(EXTRACTITEM(gb, gb->MEKS, engineer, m.mek, cockpit));
    EXPECT_EQ(cockpit, m.cockpit);
    EXPECT_TRUE(ISSUBCOM(m.cockpit)) << "refused: nothing moved";
    // A refused removal costs no time, the same rule as for a refused installation.
    EXPECT_EQ(calltime(engineer), gb->COMTIME);
    EXTRACTFRONTEND(gb, gb->MEKS, engineer, gun, m.mek);
    EXPECT_TRUE(said("You removed the Rifle.")) << fe.transcript_text();
    // The removed part goes into the inventory of the mecha it came from, not to the engineer.
    EXPECT_EQ(gun->PARENT, m.mek);
    EXPECT_TRUE(ISINVCOM(gun));
    EXPECT_GT(calltime(engineer), gb->COMTIME);
}

TEST_F(ItemOps, AWornOutEngineerIsRefused) {
    Mecha m = empty_mecha(10, 10, 1);
    GEAR* engineer = person(11, 10);
    SETNATT(engineer, NAG_SKILL, NAS_MECHAENGINEERING, 200);
    // The drain of 1000 has to bring the current mental value below 1, the state in which
    // engineering is refused. The assertion stops the test if this person could bear that much.
    SETNATT(engineer, NAG_CONDITION, NAS_MENTALDOWN, 1000);
    ASSERT_LT(CURRENTMENTAL(engineer), 1);
    GEAR* cannon = named(inv(m.mek, GG_WEAPON, GS_BALLISTIC, 3), "Autocannon");
    RESCALE(cannon, m.mek->SCALE);
    EXPECT_EQ(install_refusal(engineer, arm_of(m.mek), cannon),
              "You are too worn out for engineering work.");
    GEAR* item = cannon;
    // The reason was asked for directly above; this call shows that the installation itself keeps
    // to the same limit, and that the cannon stays in the inventory with the caller's pointer
    // unchanged.
    EXPECT_FALSE(INSTALLITEM(gb, gb->MEKS, engineer, arm_of(m.mek), item));
    EXPECT_EQ(item, cannon);
    EXPECT_TRUE(ISINVCOM(cannon));
}

TEST_F(ItemOps, ReloadFromTheInventory) {
    GEAR* pc = person(10, 10);
    GEAR* gun = gun_for(hand_of(pc), "Carbine");
    GEAR* spent = clip_for(pc, gun, 0, "Spent Clip");
    // clip_for has linked the clip into the inventory, so it must leave that list before it goes
    // into the gun. Otherwise the same gear would hang in two lists.
    DELINKGEAR(pc->INVCOM, spent);
    INSERTSUBCOM(gun, spent);
    GEAR* clip = clip_for(pc, gun, 12, "Full Clip");
    // The gun does hold a clip, but one with 0 shots does not count as good ammunition.
    EXPECT_FALSE(LOCATEGOODAMMO(gun));
    // The queued answer names the gun that is to take the clip, by its number within the person.
    fe.choose_value(number(pc, gun));
    INSTALLAMMOFRONTEND(gb, pc, clip);
    done();
    EXPECT_EQ(clip->PARENT, gun);
    EXPECT_EQ(spent->PARENT, pc) << "the empty clip comes back to the inventory";
    EXPECT_EQ(LOCATEGOODAMMO(gun), clip);
    EXPECT_TRUE(said("You load the Carbine with Full Clip.")) << fe.transcript_text();
}

TEST_F(ItemOps, TheReloadOfTheAiLoadsAClipFromTheInventory) {
    Mecha m = mecha(10, 10, 2);
    GEAR* gun = gun_for(arm_of(m.mek), "Rifle");
    GEAR* clip = clip_for(m.mek, gun, 10, "Magazine");
    GEAR* beam = CombatBoard::weapon(arm_of(m.mek), GS_BEAMGUN, 3);
    EXPECT_TRUE(NEEDAMMO(gun));
    EXPECT_FALSE(NEEDAMMO(beam));
    EXPECT_FALSE(RELOADAMMO(gb, m.mek, beam)) << "a beam gun loads nothing";
    EXPECT_TRUE(RELOADAMMO(gb, m.mek, gun));
    EXPECT_EQ(clip->PARENT, gun);
    EXPECT_TRUE(said("reloads the Rifle with Magazine")) << fe.transcript_text();
    // A loaded gun stays as it is.
    EXPECT_TRUE(RELOADAMMO(gb, m.mek, gun));
    // True from RELOADAMMO does not by itself mean that a clip was moved: the second call on the
    // loaded gun also returns it, yet adds no line to the single one from the first reload.
    EXPECT_EQ(fe.transcript().size(), 1u);
}

TEST_F(ItemOps, DropAndPickUpAgain) {
    GEAR* pc = person(10, 10);
    GEAR* flask = carried(pc, GG_SWAG, 0, 1, "Flask");
    GEAR* list = gb->MEKS;
    // The answer -4 picks the drop in the item menu.
    fe.choose_value(-4);
    THISITEMWASSELECTED(gb, list, pc, pc, flask);
    EXPECT_EQ(pc->NEXT, flask) << "it lies beside its owner on the board";
    EXPECT_FALSE(flask->PARENT);
    EXPECT_EQ(NATTVALUE(flask, NAG_LOCATION, NAS_X), 10);
    // The call names no item, so the flask has to be found by where it lies, on the tile of the
    // person who dropped it.
    PCGETITEM(gb, pc);
    done();
    EXPECT_EQ(flask->PARENT, pc);
    EXPECT_EQ(NATTVALUE(flask, NAG_LOCATION, NAS_X), 0) << "no location left on it";
    EXPECT_TRUE(said("You drop the Flask.")) << fe.transcript_text();
    EXPECT_TRUE(said("You pick up the Flask.")) << fe.transcript_text();
}

TEST_F(ItemOps, DropAllLeavesTheLockedItem) {
    GEAR* pc = person(10, 10);
    carried(pc, GG_SWAG, 0, 1, "Flask");
    GEAR* ring = carried(pc, GG_SWAG, 0, 1, "Ring");
    // The locked ring sits between two free items, so dropping has to step over it and still deal
    // with the one on its other side.
    SETSATT(ring, "DisallowDropping <true>");
    carried(pc, GG_SWAG, 0, 1, "Cup");
    // Three answers are needed: drop all, then 1 for the menu that follows, then a cancel to leave
    // the backpack.
    fe.choose_value(BP_DROPALL).choose_value(1).cancel();
    BACKPACKMENU(gb, pc, true);
    done();
    EXPECT_EQ(pc->INVCOM, ring);
    EXPECT_EQ(NUMSIBLINGGEARS(pc->INVCOM), 1);
    // The board list now holds the person, the flask and the cup: 1 + 2 = 3.
    EXPECT_EQ(NUMSIBLINGGEARS(gb->MEKS), 3);
}

TEST_F(ItemOps, TradeBetweenLanceMembers) {
    GEAR* pc = person(10, 10, 1, "Ria");
    GEAR* mate = person(12, 10, NAV_LANCEMATETEAM, "Oskar");
    person(30, 30, 2, "Raider"); // an enemy on the map makes the area unsafe
    // Measured from x = 10, this one stands 21 - 10 = 11 tiles away and the next 20 - 10 = 10, one
    // on each side of the limit.
    GEAR* far_mate = person(21, 10, 1, "Far");
    GEAR* edge_mate = person(20, 10, 1, "Edge");
    GEAR* flask = carried(pc, GG_SWAG, 0, 1, "Flask");
    GEAR* list = gb->MEKS;
    // Receivers are chosen by their position in the board's list, which follows the order of
    // creation here: Ria 1, Oskar 2, Raider 3, Far 4, Edge 5.
    const int32_t mate_pos = 2;
    fe.choose_value(-6).choose_value(mate_pos);
    THISITEMWASSELECTED(gb, list, pc, pc, flask);
    done();
    EXPECT_EQ(flask->PARENT, mate);
    // A nearby enemy brings a warning but does not stop the trade, so both messages must appear.
    EXPECT_TRUE(said("Enemies are near")) << fe.transcript_text();
    EXPECT_TRUE(said("Handed over.")) << fe.transcript_text();
    // The receivers: the lance mate and the member exactly ten tiles away, not eleven.
    const std::vector<int32_t> receivers = menu_values(1);
    // Index 1 is the second menu of the run; the first is the item menu that was answered with -6.
    EXPECT_TRUE(has(receivers, mate_pos));
    EXPECT_TRUE(has(receivers, 5)) << GEARNAME(edge_mate);
    EXPECT_FALSE(has(receivers, 4)) << GEARNAME(far_mate);
    EXPECT_FALSE(has(receivers, 3)) << "never the enemy";
}

TEST_F(ItemOps, EatWhenHungryEnough) {
    GEAR* pc = person(10, 10);
    GEAR* bread = carried(pc, GG_CONSUMABLE, 0, 10, "Bread");
    // One portion only, so a single meal must use the bread up and remove it from the inventory.
    bread->STAT[STAT_FOODQUANTITY] = 1;
    GEAR* water = carried(pc, GG_CONSUMABLE, 0, 0, "Water");
    water->STAT[STAT_FOODQUANTITY] = 2;
    EATITEM(gb, pc, bread); // hunger 0: not for food worth 10
    EXPECT_TRUE(said("You are not hungry enough")) << fe.transcript_text();
    // A refused meal leaves the screen open, while the water below sets this flag.
    EXPECT_FALSE(FORCEQUIT);
    EATITEM(gb, pc, water); // food worth nothing can always be had
    EXPECT_TRUE(FORCEQUIT);
    // One of two portions is drunk, so the water stays in the inventory and is the one item left
    // at the end.
    EXPECT_EQ(water->STAT[STAT_FOODQUANTITY], 1);
    SETNATT(pc, NAG_CONDITION, NAS_HUNGER, 30);
    // The mark is taken after the water, so that only the time spent on the bread is measured.
    const int64_t before = calltime(pc);
    EATITEM(gb, pc, bread);
    // The bread is worth 10, so hunger falls from 30 to 20.
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_HUNGER), 20);
    EXPECT_GT(calltime(pc), before);
    EXPECT_EQ(NUMSIBLINGGEARS(pc->INVCOM), 1) << "the last bread is gone";
    EXPECT_TRUE(said("Ria eats the Bread.")) << fe.transcript_text();
}

TEST_F(ItemOps, UseAnItemByItsScriptOrOverTime) {
    GEAR* pc = person(10, 10);
    GEAR* radio = carried(pc, GG_SWAG, 0, 1, "Radio");
    // The script prints message 1, whose text is stored on the same item under msg1.
    SETSATT(radio, "USE <PRINT 1>");
    SETSATT(radio, "msg1 <Static crackles.>");
    GEAR* list = gb->MEKS;
    fe.choose_value(-11);
    THISITEMWASSELECTED(gb, list, pc, pc, radio);
    EXPECT_TRUE(said("You activate the Radio.")) << fe.transcript_text();
    EXPECT_TRUE(said("Static crackles.")) << fe.transcript_text();
    EXPECT_TRUE(FORCEQUIT) << "the screen closes";

    // The flag is still set from the radio. Without this reset the last check would pass even if
    // using the scanner left the screen open.
    FORCEQUIT = false;
    GEAR* kit = carried(pc, GG_USABLE, 0, 1, "Scanner");
    fe.choose_value(-9);
    THISITEMWASSELECTED(gb, list, pc, pc, kit);
    done();
    // A use over time is only set up at this point: the person records the kind of action, the
    // number of the item and a count of 3.
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTACTION), NAV_USEITEM);
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTWEAPON), number(pc, kit));
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTCOUNT), 3);
    EXPECT_TRUE(FORCEQUIT);
}

TEST_F(ItemOps, WhatTheReceiverCannotCarryWaitsBesideIt) {
    GEAR* pc = person(10, 10, NAV_LANCEMATETEAM);
    Tree t;
    Mecha big = build_mecha(t);
    GEAR* crate = big.mek;
    // The tree gives up the mecha before it is handed over, so that the gear does not belong to
    // the tree and the board at once.
    t.list = nullptr;
    RESCALE(crate, 2);
    ASSERT_FALSE(ISLEGALSLOT(pc, crate));
    // True means the crate has found a place, not that the person carries it: it joins the board's
    // list without a position on the map.
    EXPECT_TRUE(GIVEPARTTOPC(gb, crate, pc));
    EXPECT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, crate));
    // The crate goes to the player's team although its receiver belongs to the lance mates.
    EXPECT_EQ(NATTVALUE(crate, NAG_LOCATION, NAS_TEAM), NAV_DEFPLAYERTEAM);
    EXPECT_FALSE(ONTHEMAP(crate));
    // Without a board and without anyone to hold it, it goes nowhere: the caller keeps it.
    GEAR* loose = NEWGEAR(nullptr);
    loose->G = GG_SWAG;
    EXPECT_FALSE(GIVEPARTTOPC(nullptr, loose, nullptr));
    // After a false result the gear still belongs to the caller, who has to dispose of it.
    DISPOSEGEAR(loose);
}

TEST_F(ItemOps, AnEquipMenuWithNoSlotSaysSo) {
    GEAR* pc = person(10, 10);
    GEAR* flask = carried(pc, GG_SWAG, 0, 1, "Flask");
    // The menu opens even when no slot fits. Its one line is the message, and it still needs an
    // answer, here -1.
    fe.choose_value(-1);
    EQUIPITEMFRONTEND(gb, pc, flask);
    done();
    EXPECT_EQ(menu_texts(0), (std::vector<std::string>{"There is nowhere to equip Flask."}));
    EXPECT_EQ(flask->PARENT, pc);
}

} // namespace
} // namespace zk
