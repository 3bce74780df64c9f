// The placement and faction words move gears between the board, the scenes and the
// encounter without losing or duplicating them.
#include "story/placement.h"

#include "frontend/menus.h"
#include "rules/damage.h"
#include "story/conversation.h"
#include "story/services.h"
#include "story_fixture.h"
#include "tests/rules/rules_fixtures.h"
#include "world/deploy.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::character;
using testing::make;

// Runs script lines against a small adventure and checks in which list each gear ends up, and with
// which team, home and faction. The fixture adds a prop whose scripts are run and a second scene
// with a passive team, which serves as the destination. A line first grabs a gear and then acts on
// it, so the words of one line depend on their order and on GRABBED_GEAR. Deleted gears are only
// marked and stay linked, which is why tests can still read them afterwards. The faction tests
// build on the same world and add towns and residents.
class Placement : public testing::StoryTest {
  protected:
    GEAR* src = nullptr;
    GEAR* scene2 = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Console>", "msg1 <one>"});
        scene2 = make(adv->SUBCOM, adv, GG_SCENE, 2, {"NAME <Quarry>", "TYPE <Town>"});
        // Team 3 is the one that arriving gears with passive TEAMDATA are expected to join.
        make(scene2->SUBCOM, scene2, GG_TEAM, 3)->STAT[STAT_TEAMORDERS] = NAV_PASSIVE;
    }
    // A gear directly in LIST, marked or not.
    static bool holds(GEAR* list, GEAR* g) {
        for (GEAR* p = list; p; p = p->NEXT)
            if (p == g) return true;
        return false;
    }
};

TEST_F(Placement, DeletingTheConversationPartnerEndsTheTalk) {
    GEAR* npc = character(gb->MEKS, 2, 5, "Clerk");
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INTERACTMENU);
    INTMENU = menu;
    I_NPC = npc;
    ADDRPGMENUITEM(menu, "Goodbye", -1);
    // The three deletions share a line to show that a refused one does not stop the rest: the
    // character is marked, while the scene and the adventure keep their types.
    run(src, "GRABNPC 5 DELETEGG GRABSCENE 2 DELETEGG GRABADVENTURE DELETEGG");
    EXPECT_EQ(menu->NUMITEM, 0);
    EXPECT_EQ(I_NPC, nullptr);
    EXPECT_EQ(npc->G, GG_DISPOSEGEAR) << "marked, still in its list until the purge";
    EXPECT_TRUE(holds(gb->MEKS, npc));
    EXPECT_EQ(scene2->G, GG_SCENE) << "story gears cannot be deleted";
    EXPECT_EQ(adv->G, GG_ADVENTURE);
    // The global still points at this menu, so it is cleared before the menu is freed.
    INTMENU = nullptr;
    DISPOSERPGMENU(menu);
}

TEST_F(Placement, DeletingTheScriptsOwnGearLeavesTheLineWithoutASource) {
    // After the deletion GRABSOURCE has nothing to grab, so GSETNATT must not write to the marked
    // prop.
    run(src, "GRABSOURCE DELETEGG PRINT 1 GRABSOURCE GSETNATT 0 1 5");
    EXPECT_TRUE(messages().empty()) << "no source: message 1 no longer exists";
    EXPECT_EQ(src->G, GG_DISPOSEGEAR);
    EXPECT_EQ(NATTVALUE(src, 0, 1), 0);
}

TEST_F(Placement, MovedGearsArriveRepairedOnTheirTeam) {
    testing::Tree t;
    testing::Mecha m = testing::build_mecha(t);
    // The tree lets go of the mecha here, because from the next line on it belongs to the board's
    // list.
    t.list = nullptr;
    APPENDGEAR(gb->MEKS, m.mek);
    SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, 7);
    SETNATT(m.mek, NAG_LOCATION, NAS_X, 4);
    SETNATT(m.mek, NAG_LOCATION, NAS_Y, 4);
    SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, 2);
    SETNATT(m.body, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
    // PASS asks for a passive team, which leads to team 3 in the target scene instead of the old
    // team 2.
    SETSATT(m.mek->SA, "TEAMDATA <PASS>");
    run(src, "GRABLOCAL 7 MOVEGG 2");
    EXPECT_FALSE(holds(gb->MEKS, m.mek));
    ASSERT_TRUE(holds(scene2->INVCOM, m.mek));
    EXPECT_EQ(NATTVALUE(m.body, NAG_DAMAGE, NAS_STRUCDAMAGE), 0) << "repaired on the way";
    EXPECT_FALSE(ONTHEMAP(m.mek));
    EXPECT_EQ(NATTVALUE(m.mek, NAG_LOCATION, NAS_TEAM), 3) << "the scene's passive team";

    // Into the adventure itself, off every map.
    GRABBED_GEAR = m.mek;
    // Scene number 0 stands for the adventure, so the mecha goes into its inventory and not into a
    // scene.
    run(src, "MOVEGG 0");
    EXPECT_TRUE(holds(adv->INVCOM, m.mek));
}

TEST_F(Placement, MovingToAMissingSceneLeavesTheGearWhereItWas) {
    GEAR* npc = character(gb->MEKS, 2, 5, "Clerk");
    // No scene has the number 99, so the target has to be found before the gear is taken off the
    // board; otherwise it would end up in no list.
    run(src, "GRABNPC 5 MOVEGG 99");
    EXPECT_TRUE(holds(gb->MEKS, npc));
    EXPECT_TRUE(ONTHEMAP(npc));
    run(src, "GRABADVENTURE MOVEGG 2");
    EXPECT_TRUE(shown("ERROR: Grabbed_Gear is not found at MoveGG. ")) << "not a physical gear";
}

TEST_F(Placement, DeployingFromADynamicSceneRemembersTheFirstHome) {
    // The board plays an encounter that lies in the adventure's inventory.
    GEAR* encounter = make(adv->INVCOM, adv, GG_SCENE, 9, {"NAME <Ambush>"});
    GEAR* guard = character(scene2->INVCOM, 3, 5, "Guard");
    // The helper is only given a list to put the character in, so the parent link is set by hand.
    guard->PARENT = scene2;
    // The encounter lies in the adventure's inventory, not among its subcomponents as scene2 does,
    // and that makes it dynamic.
    gb->SCENE = encounter;
    run(src, "GRABNPC 5 DEPLOYGG 2");
    EXPECT_TRUE(holds(gb->MEKS, guard));
    // This 2 is the number of the scene the guard came from; the 2 in the next check is the team
    // named in DEPLOYGG.
    EXPECT_EQ(NATTVALUE(guard, NAG_PARALOCATION, NAS_ORIGINALHOME), 2);
    EXPECT_EQ(NATTVALUE(guard, NAG_LOCATION, NAS_TEAM), 2);
    EXPECT_TRUE(ONTHEMAP(guard));
    run(src, "GRABNPC 5 DEPLOYGG 3");
    EXPECT_EQ(NATTVALUE(guard, NAG_PARALOCATION, NAS_ORIGINALHOME), 2) << "the first home stays";
    gb->SCENE = scene;
}

TEST_F(Placement, GiftsNeedTheItemOperationsAndTellAboutKeyItems) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    GEAR* key = make(scene->INVCOM, scene, GG_SWAG, 0, {"NAME <Key>", "HOME <Vault>"});
    // The item's number serves twice: GRABITEM finds the key by it, and the trigger name is built
    // from it, so 12 gives "GET12".
    SETNATT(key, NAG_NARRATIVE, NAS_NID, 12);
    run(src, "GRABITEM 12 GIVEGG");
    EXPECT_TRUE(holds(scene->INVCOM, key)) << "no item operations: the gear stays put";
    std::vector<GEAR*> given;
    // The hook records each call before moving the part, so the test can tell a second hand-over
    // from a gift that is already carried.
    story_services().GIVEPARTTOPC = [&](GAMEBOARD*, GEAR* part, GEAR* to) {
        given.push_back(part);
        INSERTINVCOM(to, part);
    };
    run(src, "GRABITEM 12 GIVEGG");
    ASSERT_EQ(given, std::vector<GEAR*>{key});
    EXPECT_TRUE(holds(pc->INVCOM, key));
    EXPECT_EQ(SATTVALUE(key->SA, "HOME"), "");
    ASSERT_NE(gb->TRIG, nullptr);
    EXPECT_EQ(gb->TRIG->INFO, "GET12");
    // The key is now in the hero's inventory, so the word must not call the hook again.
    run(src, "GRABITEM 12 GIVEGG");
    EXPECT_EQ(given.size(), 1u) << "already carried";
}

TEST_F(Placement, AnUnknownNewPartIsReportedAndNothingIsGrabbed) {
    SETSATT(src->SA, "Part <NoSuchThing>");
    // The prop is grabbed first on purpose of the check: a failed GNEWPART has to clear it, or
    // GSETNATT would write 5 to the prop.
    run(src, "GRABSOURCE GNEWPART Part GSETNATT 0 1 5");
    EXPECT_TRUE(shown("ERROR: ProcessGNewPart failed : NoSuchThing"));
    EXPECT_EQ(GRABBED_GEAR, nullptr);
    EXPECT_EQ(NATTVALUE(src, 0, 1), 0);
}

TEST_F(Placement, DynamicEncounterWordsNeedAnEncounter) {
    character(gb->MEKS, 2, 5, "Clerk");
    run(src, "GRABNPC 5 DYNAGG 2");
    EXPECT_TRUE(shown("ERROR: SCRIPT_DynamicEncounter is NIL, at DynaGG. "));
    EXPECT_TRUE(shown("TID is 2."));
    // The prop belongs to no plot, so nothing is grabbed and the report names both causes.
    run(src, "GRABPLOT DYNAGG 3");
    EXPECT_TRUE(shown("ERROR: Grabbed_Gear is NIL, SCRIPT_DynamicEncounter is NIL, at DynaGG."));
}

class Factions : public Placement {
  protected:
    GEAR* faction(int id, const char* type) {
        // The temporary string lives until the end of the full expression, so the pointer stays
        // valid throughout the call to make.
        return make(adv->INVCOM, adv, GG_FACTION, id,
                    {("TYPE <" + std::string(type) + ">").c_str()});
    }
    GEAR* town(int id, int fac) {
        GEAR* s = make(adv->SUBCOM, adv, GG_SCENE, id, {"TYPE <Town>"});
        // Faction 0 means that the town belongs to nobody.
        SETNATT(s, NAG_PERSONAL, NAS_FACTIONID, fac);
        return s;
    }
    GEAR* resident(GEAR* in, int fac, int team, int cid) {
        GEAR* c = character(in->INVCOM, team, cid, "Resident");
        c->PARENT = in;
        SETNATT(c, NAG_PERSONAL, NAS_FACTIONID, fac);
        return c;
    }
};

TEST_F(Factions, ATakenSceneSendsOtherFactionsHomeAndKeepsThePlayersPeople) {
    faction(4, "MILITARY");
    GEAR* home4 = town(4, 4);
    GEAR* shopkeeper = resident(scene2, 4, 3, 21);
    GEAR* mate = resident(scene2, 4, NAV_LANCEMATETEAM, 22);
    GEAR* local = resident(scene2, 6, 3, 23);
    // Three residents cover the choices: the shopkeeper of faction 4 must leave, the mate of the
    // same faction stays because of the lance team, and the local already belongs to faction 6.
    run(src, "SETSCENEFACTION 2 6");
    EXPECT_EQ(NATTVALUE(scene2, NAG_PERSONAL, NAS_FACTIONID), 6);
    EXPECT_TRUE(holds(home4->INVCOM, shopkeeper)) << "to a town of its own faction";
    EXPECT_TRUE(holds(scene2->INVCOM, mate));
    EXPECT_TRUE(holds(scene2->INVCOM, local));
}

TEST_F(Factions, WithoutATownOfItsOwnAResidentGoesToAFreeTownOrLeaves) {
    GEAR* free_town = town(5, 0);
    GEAR* first = resident(scene2, 4, 3, 21);
    run(src, "SETSCENEFACTION 2 6");
    EXPECT_TRUE(holds(free_town->INVCOM, first)) << "a town of no faction";
    // Now there is no town left for faction 7.
    SETNATT(free_town, NAG_PERSONAL, NAS_FACTIONID, 6);
    GEAR* second = resident(scene2, 7, 3, 24);
    run(src, "SETSCENEFACTION 2 6");
    EXPECT_EQ(second->G, GG_DISPOSEGEAR) << "marked, never freed inside the script";
    EXPECT_TRUE(holds(scene2->INVCOM, second));
}

TEST_F(Factions, WipingOutAFactionOnceAndAgain) {
    GEAR* f = faction(4, "Militia");
    GEAR* member = resident(scene2, 4, 3, 21);
    // The second deletion must not add INACTIVE again. By then the member has faction 0, so the
    // last word also shows that 0 is not treated as a faction to wipe out.
    run(src, "DELETEFACTION 4 DELETEFACTION 4 DELETEFACTION 0");
    EXPECT_EQ(SATTVALUE(f->SA, "TYPE"), "Militia INACTIVE");
    EXPECT_EQ(NATTVALUE(member, NAG_PERSONAL, NAS_FACTIONID), 0);
    EXPECT_EQ(NATTVALUE(member, NAG_CHARDESCRIPTION, NAS_RENOWNED), -30);
}

} // namespace
} // namespace zk
