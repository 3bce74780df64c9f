// The scene, encounter, service and combat words.
#include "story/scenecmds.h"

#include "core/buildinfo.h"
#include "frontend/menus.h"
#include "story/conversation.h"
#include "story/grab.h"
#include "story/services.h"
#include "story_fixture.h"
#include "tests/rules/rules_fixtures.h"
#include "world/deploy.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::character;
using testing::make;

// Scripts run with SRC, a prop in the scene, as their source. The scene has team gears for 1 and 2
// but none for 3, which the battle test relies on.
class SceneCommands : public testing::StoryTest {
  protected:
    GEAR* src = nullptr;
    // Holds each mecha while it is being built, until mecha() moves it to the board.
    testing::Tree owned;
    void SetUp() override {
        StoryTest::SetUp();
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Signal>", "msg1 <one>"});
        make(scene->SUBCOM, scene, GG_TEAM, 1);
        make(scene->SUBCOM, scene, GG_TEAM, 2);
    }
    void TearDown() override {
        // The encounter is a global that outlives a script run. Left in place, it would reach the
        // next test, and the one that expects ENCOUNTER to fail without an encounter would break.
        DISPOSE_SCRIPT_DYNAMICENCOUNTER();
        StoryTest::TearDown();
    }
    // A mecha of the team on the board; with no pilot when EMPTY.
    GEAR* mecha(int team, bool empty = false) {
        testing::Mecha m = testing::build_mecha(owned);
        // The mecha must leave its first list before it joins the board's, since a gear is linked
        // into one list at a time.
        DELINKGEAR(owned.list, m.mek);
        APPENDGEAR(gb->MEKS, m.mek);
        SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(m.mek, NAG_LOCATION, NAS_X, 8);
        SETNATT(m.mek, NAG_LOCATION, NAS_Y, 8);
        // The pilot is taken out of the cockpit, leaving a whole mecha that someone else can
        // board.
        if (empty) REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
        return m.mek;
    }
    static int team_of(const GEAR* g) { return NATTVALUE(g, NAG_LOCATION, NAS_TEAM); }
};

TEST_F(SceneCommands, AnEncounterEndsTheSceneAndOffersTheWalkerAMecha) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    GEAR* mek = mecha(NAV_DEFPLAYERTEAM, true);
    character(gb->MEKS, 2, 5, "Bandit");
    BuildInfo saved = build_info();
    BuildInfo text = saved;
    text.screen = Screen::Console;
    set_build_info(text);
    // The answer has to be waiting before the script runs, because the menu opens during the run.
    // It is picked by the mecha's full name.
    fe.choose(FULLGEARNAME(mek));
    // The line makes an encounter of value 0, replaces it with one of value 100, grabs character 5
    // and moves him into it on team 2.
    run(src, "NEWD 0 NEWD 100 GRABNPC 5 DYNAGG 2");
    // Restored ahead of the first ASSERT, which leaves the test on failure and would otherwise
    // keep the console setting for later tests.
    set_build_info(saved);
    ASSERT_NE(SCRIPT_DYNAMICENCOUNTER, nullptr);
    EXPECT_EQ(SCRIPT_DYNAMICENCOUNTER->V, 100) << "the second NEWD replaced the first";
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(gb->RETURNCODE, 0);
    EXPECT_GE(gb->COMTIME, 1800);
    EXPECT_EQ(SCRIPT_DYNAMICENCOUNTER->S, scene->S) << "the way back";
    GEAR* bandit = SEEKGEARBYCID(SCRIPT_DYNAMICENCOUNTER, 5);
    ASSERT_NE(bandit, nullptr);
    EXPECT_EQ(team_of(bandit), 2);
    EXPECT_EQ(NATTVALUE(bandit, NAG_PARALOCATION, NAS_ORIGINALHOME), 1) << "taken from this scene";
    EXPECT_TRUE(fe.script_done()) << "offered once, after the line";
    // The choice had an effect: the pc, who began on foot, is now found as the pilot of this
    // mecha.
    EXPECT_EQ(FINDPILOTSMECHA(gb->MEKS, pc), mek);
}

TEST_F(SceneCommands, AFreeEncounterOffersNoMecha) {
    character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    mecha(NAV_DEFPLAYERTEAM, true);
    // An empty mecha is at hand just as in the test before; the encounter's value of 0 is what
    // keeps the menu away.
    run(src, "NEWD 0");
    ASSERT_NE(SCRIPT_DYNAMICENCOUNTER, nullptr);
    EXPECT_TRUE(fe.menus().empty());
}

TEST_F(SceneCommands, TeamsAreSentIntoBattleOrAway) {
    GEAR* a = mecha(2);
    GEAR* b = mecha(3);
    // The first number is the attacker. Its team gear records the enmity and its mecha get the
    // order to seek and destroy, so the reverse line fails: team 3 has a mecha but no gear to
    // record it on.
    run(src, "ATTACK 2 3");
    EXPECT_EQ(NATTVALUE(LOCATETEAM(gb, 2), NAG_SIDEREACTION, 3), NAV_AREENEMIES);
    EXPECT_EQ(NATTVALUE(a, NAG_EPISODEDATA, NAS_ORDERS), NAV_SEEKANDDESTROY);
    run(src, "ATTACK 3 2");
    EXPECT_TRUE(shown("ERROR: Team is not found at Attack. ")) << "team 3 has no team gear";
    run(src, "AIRRAIDSIREN");
    EXPECT_EQ(NATTVALUE(b, NAG_EPISODEDATA, NAS_ORDERS), NAV_RUNAWAY);
    // Retreat takes the mecha off the map and queues NU with the team number, in the order of the
    // words.
    run(src, "RETREAT 2 RETREAT 4");
    EXPECT_FALSE(ONTHEMAP(a));
    std::vector<std::string> queued;
    for (SATT* t = gb->TRIG; t; t = t->NEXT)
        queued.push_back(t->INFO);
    EXPECT_EQ(queued, (std::vector<std::string>{"NU2", "NU4"})) << "queued even for an empty team";
}

TEST_F(SceneCommands, SalvageClaimsPilotlessMechaAndPartsOnlyForScavengers) {
    character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    GEAR* abandoned = mecha(2, true);
    GEAR* wreck = mecha(2);
    // Wrecks each part directly under the mecha, so that it counts as destroyed and not merely as
    // abandoned.
    for (GEAR* p = wreck->SUBCOM; p; p = p->NEXT)
        testing::wreck(p);
    // Lets extraction succeed for any part, so the missing talent is the only reason why no parts
    // turn up.
    story_services().CANBEEXTRACTED = [](GEAR*) { return true; };
    run(src, "SALVAGE");
    EXPECT_EQ(team_of(abandoned), NAV_DEFPLAYERTEAM);
    EXPECT_EQ(team_of(wreck), 2) << "a wreck stays the enemy's";
    int loose = 0;
    // Salvaged parts would lie on the board by themselves, so it is enough to look at the top
    // level for modules.
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        if (g->G == GG_MODULE) ++loose;
    EXPECT_EQ(loose, 0) << "no Scavenger talent: no parts";
}

TEST_F(SceneCommands, ConversationsAndTriggersAreQueuedForLater) {
    run(src, "FORCECHAT 5 TRIGGER Bell 3 TRANSFORM 2");
    std::vector<std::string> queued;
    for (SATT* t = gb->TRIG; t; t = t->NEXT)
        queued.push_back(t->INFO);
    // The words only add to the board's trigger list. TRIGGER joins its label and number without a
    // space, and TRANSFORM adds nothing.
    EXPECT_EQ(queued, (std::vector<std::string>{"!TALK 5", "Bell3"}));
}

TEST_F(SceneCommands, AnotherFormChangesOnlyWhatItDescribes) {
    // Form 2 is described by attributes that end in 2 and by display entry 2. There is a NAME2 but
    // no second sprite, so the name changes and the picture stays; the 4 in display entry 2 is
    // copied to entry 0.
    SETSATT(src->SA, "SDL_SPRITE <signal.png>");
    SETSATT(src->SA, "NAME2 <Broken Signal>");
    SETNATT(src, NAG_DISPLAY, 2, 4);
    run(src, "TRANSFORM 2");
    EXPECT_EQ(SATTVALUE(src->SA, "NAME"), "Broken Signal");
    EXPECT_EQ(SATTVALUE(src->SA, "SDL_SPRITE"), "signal.png");
    EXPECT_EQ(NATTVALUE(src, NAG_DISPLAY, 0), 4);
    std::string t = "test";
    INVOKEEVENT("TRANSFORM 2", gb, nullptr, t);
    EXPECT_TRUE(shown("ERROR: Source is not found at Transfrom. "));
}

TEST_F(SceneCommands, DeploymentHints) {
    run(src, "SEEKTERR 7 SEEKGATE 3");
    EXPECT_EQ(SCRIPT_TERRAIN_TO_SEEK, 7);
    EXPECT_EQ(SCRIPT_GATE_TO_SEEK, 3);
    // The words leave their hints in globals, which are cleared here so that they do not steer a
    // later test.
    SCRIPT_TERRAIN_TO_SEEK = SCRIPT_GATE_TO_SEEK = 0;
}

TEST_F(SceneCommands, EncounterNeedsItsWorld) {
    // Board and source are both there; what is missing is the encounter, as no NEWD came first.
    run(src, "ENCOUNTER 100 0 Desc");
    EXPECT_TRUE(
        shown("ERROR: SCRIPT_DynamicEncounter or GB or Source is not found at Encounter. "));
}

} // namespace
} // namespace zk
