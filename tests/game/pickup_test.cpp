// Picking up, stripping wrecks, field repair with repair fuel and the choice of robot
// parts, through the scripted front end.
#include "tests/game/backpack_fixture.h"

#include "game/pickup.h"
#include "rules/pilots.h"
#include "rules/search.h"
#include "world/repairpoints.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {
namespace {

using namespace zk::testing;

using PickUp = BackpackBoard;

// Makes a gear without a parent on the given tile. The tests below take a null PARENT to mean that
// it still lies on the ground.
GEAR* loose(GAMEBOARD* gb, int x, int y, const char* name) {
    GEAR* g = add(gb->MEKS, nullptr, GG_SWAG, 0, 1);
    CombatBoard::place(g, x, y);
    return BackpackBoard::named(g, name);
}

TEST_F(PickUp, AWreckWithCashIsStrippedOnce) {
    GEAR* pc = person(10, 10);
    GEAR* dead = person(10, 10, 2, "Raider");
    wreck(dead);
    SETNATT(dead, NAG_EXPERIENCE, NAS_CREDITS, 500);
    // The character stands on the wreck's tile, so picking up also strips it. Finding cash counts
    // as a result, so the message about nothing being here must not follow.
    PCGETITEM(gb, pc);
    EXPECT_TRUE(said("You find $500 in cash.")) << fe.transcript_text();
    EXPECT_FALSE(said("nothing here")) << fe.transcript_text();
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS), 500);
    // This mark on the wreck is what a later strip goes by, so the same wreck pays out once.
    EXPECT_EQ(NATTVALUE(dead, NAG_EPISODEDATA, NAS_RANSACKED), 1);
    EXPECT_EQ(RANSACK(gb, 10, 10), 0) << "a second strip finds nothing";
}

TEST_F(PickUp, StrippedGoodsLandAtTheSpotAndBrokenOnesAreFreed) {
    GEAR* dead = person(4, 4, 2, "Raider");
    wreck(dead);
    GEAR* knife = carried(dead, GG_WEAPON, GS_MELEE, 1, "Knife");
    GEAR* broken = carried(dead, GG_WEAPON, GS_MELEE, 1, "Broken");
    wreck(broken);
    SETNATT(dead->SUBCOM, NAG_EXPERIENCE, NAS_CREDITS, 20); // cash in a part counts too
    SETNATT(dead, NAG_EXPERIENCE, NAS_CREDITS, 30);
    // Cash is summed over the whole tree, 20 from the part and 30 from the body. The goods go to
    // the tile passed in, 1, 1, and not to the wreck's own tile at 4, 4.
    EXPECT_EQ(SHAKEDOWN(gb, dead, 1, 1), 50);
    EXPECT_EQ(gb->MEKS, knife) << "pushed onto the front of the board's list";
    EXPECT_EQ(NATTVALUE(knife, NAG_LOCATION, NAS_X), 1);
    EXPECT_EQ(dead->INVCOM, nullptr);
    // The two left on the board's list are the wreck and the knife.
    EXPECT_EQ(NUMSIBLINGGEARS(gb->MEKS), 2) << "the broken one is gone";
}

TEST_F(PickUp, SeveralItemsOfferPickUpAll) {
    GEAR* pc = person(10, 10);
    GEAR* a = loose(gb, 10, 10, "Lamp");
    GEAR* b = loose(gb, 10, 10, "Rope");
    GEAR* other = loose(gb, 11, 10, "Far Box");
    VISIONCHECK(gb, pc);
    // The value -5 belongs to the line that takes everything. The box one tile away is not listed
    // and stays where it is.
    fe.choose_value(-5);
    PCGETITEM(gb, pc);
    done();
    EXPECT_EQ(menu_texts(0), (std::vector<std::string>{"Take everything", "Lamp", "Rope"}));
    EXPECT_EQ(a->PARENT, pc);
    EXPECT_EQ(b->PARENT, pc);
    EXPECT_FALSE(other->PARENT);
    EXPECT_TRUE(said("Pick up which one?"));
}

TEST_F(PickUp, WithoutHandsNothingIsPickedUp) {
    GEAR* pc = person(10, 10);
    // Wrecks each part directly inside the body's modules, hands included, without wrecking the
    // modules themselves.
    for (GEAR* m = pc->SUBCOM; m; m = m->NEXT)
        for (GEAR* h = m->SUBCOM; h; h = h->NEXT)
            wreck(h);
    GEAR* lamp = loose(gb, 10, 10, "Lamp");
    EXPECT_TRUE(HANDLESS(pc));
    PCGETITEM(gb, pc);
    EXPECT_TRUE(said("You need a working hand")) << fe.transcript_text();
    EXPECT_FALSE(lamp->PARENT);
}

TEST_F(PickUp, AnItemTooBigToCarryStaysAndTheReasonIsGiven) {
    GEAR* pc = person(10, 10);
    GEAR* crate = loose(gb, 10, 10, "Crate");
    // The larger scale alone is enough for the refusal; the crate is given no other special
    // property.
    RESCALE(crate, 2);
    VISIONCHECK(gb, pc);
    PCGETITEM(gb, pc);
    EXPECT_TRUE(said("The Crate is too big for you to carry.")) << fe.transcript_text();
    EXPECT_FALSE(crate->PARENT);
}

TEST_F(PickUp, PickingUpAStoryItemQueuesItsTrigger) {
    GEAR* pc = person(10, 10);
    GEAR* key = loose(gb, 10, 10, "Key");
    SETNATT(key, NAG_NARRATIVE, NAS_NID, 42);
    // No menu answer is scripted: a lone item is taken without asking.
    PCGETITEM(gb, pc);
    bool queued = false;
    // The trigger's text is GET followed by the item's NID, so 42 gives GET42. The whole queue is
    // searched, so other triggers before it do no harm.
    for (SATT* t = gb->TRIG; t; t = t->NEXT)
        if (t->INFO == "GET42") queued = true;
    EXPECT_TRUE(queued);
}

TEST_F(PickUp, FieldRepairSpendsTheMechaFuelFirst) {
    Mecha m = mecha(10, 10, 1);
    SETNATT(m.pilot, NAG_SKILL, NAS_MECHAREPAIR, 10);
    GEAR* mek_kit = add(m.mek->INVCOM, m.mek, GG_REPAIRFUEL, NAS_MECHAREPAIR, 3);
    GEAR* own_kit = add(m.pilot->INVCOM, m.pilot, GG_REPAIRFUEL, NAS_MECHAREPAIR, 5);
    (void)mek_kit;
    (void)own_kit;
    SETNATT(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE, 6);
    std::string unused;
    // Asking for an amount of 0 spends nothing and returns the points left, so the same call
    // serves as a reading before and after the repair.
    ASSERT_EQ(CHECKANDDEPLETE_REPAIRFUEL(m.mek, NAS_MECHAREPAIR, 0, "", unused), 3);
    ASSERT_EQ(CHECKANDDEPLETE_REPAIRFUEL(m.pilot, NAS_MECHAREPAIR, 0, "", unused), 5);
    const int32_t before = TOTALREPAIRABLEDAMAGE(m.legs[0], NAS_MECHAREPAIR);
    ASSERT_EQ(before, 6);
    // Repairs until some points were mended (a single try may fail its roll).
    int32_t mended = 0;
    // The loop ends at the first try that mends anything, so the fuel spent is that of one
    // successful repair. The limit of 20 keeps a run of failed rolls from going on forever.
    for (int i = 0; i < 20 && mended == 0; ++i) {
        DOFIELDREPAIR(gb, m.pilot, m.legs[0], NAS_MECHAREPAIR);
        mended = before - TOTALREPAIRABLEDAMAGE(m.legs[0], NAS_MECHAREPAIR);
    }
    ASSERT_GT(mended, 0) << fe.transcript_text();
    // Each point mended costs one point of fuel, from the mecha's kit while it lasts. If 5 points
    // were mended, the mecha's 3 are used up and the pilot's kit goes from 5 to 3; if 2 were
    // mended, the mecha keeps 1 and the pilot all 5.
    const int32_t from_mek = std::min(mended, 3);
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(m.mek, NAS_MECHAREPAIR, 0, "", unused), 3 - from_mek);
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(m.pilot, NAS_MECHAREPAIR, 0, "", unused),
              5 - (mended - from_mek));
    EXPECT_TRUE(said("You set to work on the")) << fe.transcript_text();
}

TEST_F(PickUp, FieldRepairWithoutFuelOrDamageChangesNothing) {
    Mecha m = mecha(10, 10, 1);
    SETNATT(m.pilot, NAG_SKILL, NAS_MECHAREPAIR, 10);
    // Neither damage nor fuel is present here, and the message is about the damage, so that is
    // checked first. Once the leg is damaged, the missing fuel is what stops the repair.
    DOFIELDREPAIR(gb, m.pilot, m.legs[0], NAS_MECHAREPAIR);
    EXPECT_TRUE(said("nothing there that your skill can mend")) << fe.transcript_text();
    SETNATT(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    DOFIELDREPAIR(gb, m.pilot, m.legs[0], NAS_MECHAREPAIR);
    EXPECT_TRUE(said("You have no supplies for that repair.")) << fe.transcript_text();
    EXPECT_EQ(NATTVALUE(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE), 4);
}

TEST_F(PickUp, TheRepairLinesNameTheSkillsThatCanMend) {
    Mecha m = mecha(10, 10, 1);
    SETNATT(m.pilot, NAG_SKILL, NAS_MECHAREPAIR, 3);
    SETNATT(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INVMENU);
    // The mecha is passed as the one who repairs, though the skill was set on its pilot: the
    // pilot's skill counts for the mecha.
    ADDREPAIROPTIONS(menu, m.mek, m.legs[0]);
    ASSERT_EQ(menu->NUMITEM, 1);
    EXPECT_EQ(menu->FIRSTITEM->VALUE, 101);
    // Only the start of the text is compared, so the wording of the skill's name is left open.
    EXPECT_EQ(menu->FIRSTITEM->MSG.rfind("Repair with ", 0), 0u) << menu->FIRSTITEM->MSG;
    DISPOSERPGMENU(menu);
}

TEST_F(PickUp, TheRobotPartMenuClosesAfterTheTenthPart) {
    GEAR* pc = person(10, 10);
    for (int i = 0; i < 12; ++i)
        carried(pc, GG_SENSOR, GS_MAINSENSOR, 1, "Sensor");
    GEAR* bag = carried(pc, GG_WEAPON, GS_MELEE, 1, "Bat");
    carried(bag, GG_SWAG, 0, 1, "Sticker"); // what a part carries stays with the builder
    carried(pc, GG_SWAG, 0, 1, "Coin");     // not a robot part
    // Ten choices and no closing answer: the menu has to end by itself after the tenth. Value 1
    // works each time because a chosen part leaves the list and the next one moves up.
    for (int i = 0; i < 10; ++i)
        fe.choose_value(1);
    GEAR* parts = SELECTROBOTPARTS(gb, pc);
    done();
    EXPECT_EQ(NUMSIBLINGGEARS(parts), 10);
    // Twelve sensors, the bat and the coin make 14 carried gears; ten were taken, so four remain.
    EXPECT_EQ(NUMSIBLINGGEARS(pc->INVCOM), 4);
    for (const std::string& t : menu_texts(0))
        EXPECT_EQ(t.find("Coin"), std::string::npos);
    // The chosen parts come back as a list of their own, no longer held by the character, so the
    // caller has to dispose of them.
    DISPOSEGEAR(parts);
}

} // namespace
} // namespace zk
