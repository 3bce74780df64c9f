// Arch enemies and allies: who they are, the hook they open with, and how they come into
// an encounter.
#include "story/archenemies.h"

#include "core/gears_base.h"
#include "core/textlist.h"
#include "rules/ruledefs.h"
#include "story/elements.h"
#include "story/phrases.h"
#include "story_fixture.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::character;
using testing::make;

// Gives each test a hero on the map, an encounter with teams 1 and 2 and a Start script, and a way
// to place a rival in the home scene.
class ArchEnemies : public testing::StoryTest {
  protected:
    GEAR* pc = nullptr;
    GEAR* encounter = nullptr;
    void SetUp() override {
        // The base class goes first because gb, adv and scene, used below, come from it.
        StoryTest::SetUp();
        playwright_init();
        // The chatter list is global, so what it holds is disposed of before the standard phrases
        // are loaded over it.
        DISPOSESATT(CHAT_MSG_LIST);
        CHAT_MSG_LIST = LOADSTRINGLIST(STANDARD_CHATTER_FILE); // tests run in data/
        pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        encounter = make(adv->INVCOM, adv, GG_SCENE, 9, {"NAME <Ambush>", "Start <PRINT 1>"});
        make(encounter->SUBCOM, encounter, GG_TEAM, 1);
        make(encounter->SUBCOM, encounter, GG_TEAM, 2);
    }
    void TearDown() override {
        DISPOSESATT(CHAT_MSG_LIST);
        StoryTest::TearDown();
        playwright_fini();
    }
    GEAR* rival(int cid) {
        GEAR* c = character(scene->INVCOM, 0, cid, "Rival");
        // The helper is handed only the list, so the parent is set here. The tests compare PARENT
        // to see whether the rival has moved.
        c->PARENT = scene;
        SETSATT(c->SA, "MECHA <NoSuchDesign.txt>");
        return c;
    }
};

TEST_F(ArchEnemies, FactionsMakeEnemiesAndAllies) {
    GEAR* npc = rival(5);
    GEAR* theirs = make(adv->INVCOM, adv, GG_FACTION, 4);
    // The rival's faction 4 keeps a score towards the adventure's faction 2. Its sign alone
    // decides: -5 makes an enemy, 3 an ally, and 0 neither.
    SETNATT(adv, NAG_PERSONAL, NAS_FACTIONID, 2);
    SETNATT(npc, NAG_PERSONAL, NAS_FACTIONID, 4);
    struct Case {
        int score;
        bool enemy, ally;
    };
    for (const Case& c : {Case{-5, true, false}, Case{0, false, false}, Case{3, false, true}}) {
        SETNATT(theirs, NAG_FACTIONSCORE, 2, c.score);
        EXPECT_EQ(ISARCHENEMY(scene, npc), c.enemy) << c.score;
        EXPECT_EQ(ISARCHALLY(scene, npc), c.ally) << c.score;
        // The faction is found through the adventure. With nil it cannot be looked up, and the
        // rival has no history of its own that would make it an enemy.
        EXPECT_FALSE(ISARCHENEMY(nullptr, npc)) << "without an adventure, only its own history";
    }
}

TEST_F(ArchEnemies, TheIntimidationTargetWeighsEgoLawEaseAndRenown) {
    GEAR* npc = rival(5);
    npc->STAT[STAT_EGO] = 12;
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_LAWFUL, 35);
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_EASYGOING, -40);
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 30);
    EXPECT_EQ(intimidation_target(pc, npc), 28);
    GEAR* hook = GENERATEENEMYHOOK(scene, pc, npc, "+PCRA junk +ecra");
    ASSERT_NE(hook, nullptr);
    // The target is stored in the hook multiplied by 50: 28 * 50 = 1400. The hook's S is the
    // rival's character id.
    EXPECT_EQ(NATTVALUE(hook, NAG_SCRIPTVAR, 1000), 1400);
    EXPECT_EQ(hook->S, 5);
    const std::string greeting = SATTVALUE(hook->SA, "greeting");
    // Only the end of the greeting is compared, since the text before it may vary.
    EXPECT_EQ(greeting.substr(greeting.size() - std::string(" AddChat 2 AddChat 3").size()),
              " AddChat 2 AddChat 3");
    for (const char* label : {"msg1", "msg2", "msg3", "msg4", "msg5", "prompt1", "prompt2",
                              "prompt3", "result1", "result2", "result3"})
        EXPECT_NE(SATTVALUE(hook->SA, label), "") << label;
    // The hook was returned without being put into a tree, so the test has to dispose of it.
    DISPOSEGEAR(hook);

    // The lowest Ego and an easygoing nature pull the sum down, and the result stops at 10.
    npc->STAT[STAT_EGO] = 1;
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_LAWFUL, 0);
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_EASYGOING, 60);
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 0);
    EXPECT_EQ(intimidation_target(pc, npc), 10) << "the floor";
}

TEST_F(ArchEnemies, AnEnemyComesIntoTheEncounterAndSpeaksFirst) {
    GEAR* npc = rival(5);
    // Team 3 does not exist in the encounter, so ending on team 2 shows that the rival was
    // reassigned. It also starts with no relationship to the hero and becomes an arch enemy by
    // being brought in.
    SETNATT(npc, NAG_LOCATION, NAS_TEAM, 3);
    ADDARCHENEMYTOSCENE(adv, encounter, pc, "");
    EXPECT_EQ(npc->PARENT, encounter);
    EXPECT_EQ(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), 2);
    EXPECT_EQ(NATTVALUE(npc, NAG_PARALOCATION, NAS_ORIGINALHOME), 1) << "it remembers home";
    EXPECT_EQ(NATTVALUE(npc, NAG_RELATIONSHIP, 0), NAV_ARCHENEMY);
    // The forced chat is put in front of the existing script, which is kept, so the rival speaks
    // before anything else in Start runs.
    EXPECT_EQ(SATTVALUE(encounter->SA, "Start"), "ForceChat 5 PRINT 1");
    GEAR* hook = nullptr;
    for (GEAR* g = encounter->SUBCOM; g; g = g->NEXT)
        if (g->G == GG_PERSONA) hook = g;
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->S, 5);
}

TEST_F(ArchEnemies, AnAllyComesOnlyWhenThereIsOneAndATeamToJoin) {
    ADDARCHALLYTOSCENE(adv, encounter, pc);
    EXPECT_EQ(SATTVALUE(encounter->SA, "Start"), "PRINT 1") << "no ally: untouched";
    GEAR* npc = rival(6);
    SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
    // Team 1 is the first child of the encounter, so the head of the list is also the gear to
    // remove.
    REMOVEGEAR(encounter->SUBCOM, encounter->SUBCOM); // team 1 is gone
    ADDARCHALLYTOSCENE(adv, encounter, pc);
    EXPECT_EQ(npc->PARENT, scene) << "no player's team to stand with";
    make(encounter->SUBCOM, encounter, GG_TEAM, 1);
    ADDARCHALLYTOSCENE(adv, encounter, pc);
    EXPECT_EQ(npc->PARENT, encounter);
    // The ally does not join team 1 but gets -1, and team 1 is then told to regard that side as
    // allies.
    EXPECT_EQ(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), -1);
    EXPECT_EQ(NATTVALUE(LOCATETEAM(encounter, 1), NAG_SIDEREACTION, -1), NAV_AREALLIES);
    EXPECT_EQ(SATTVALUE(encounter->SA, "Start"), "ForceChat 6 PRINT 1");
}

} // namespace
} // namespace zk
