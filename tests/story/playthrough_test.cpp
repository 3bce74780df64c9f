// Whole stories played on the scripted front end from the authored fixture world and the
// shipped plot library: a character joins and leaves the lance, a plot runs from its
// greeting to its reward, an encounter is built and entered, a story runs its arcs, an
// arch enemy waits on the road, and a lance mate mends an ally in battle.
#include "world_fixture.h"

#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/conversation.h"
#include "story/storydefs.h"
#include "story/storyutil.h"
#include "tests/support/battle_runner.h"
#include "world/combatloop.h"
#include "world/playservices.h"
#include "world/sceneplayer.h"

namespace zk {
namespace {

using testing::WorldTest;

int32_t credits(GEAR* pc) {
    return NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS);
}

GEAR* inside(GEAR* holder, const std::string& name) {
    for (GEAR* g = holder ? holder->INVCOM : nullptr; g; g = g->NEXT)
        if (is_live(g) && GEARNAME(g) == name) return g;
    return nullptr;
}

class Playthrough : public WorldTest {
  protected:
    // Loads a plot of the shipped library into the adventure as its scripts would.
    void load_plot(const std::string& file) {
        SETSATT(adv->SA, "Library <" + file + ">");
        run(adv, "STORYLINE Library");
    }
    // Plays SCENE (an encounter taken into the adventure) with the AI in the player's
    // seat until the clock has run on for CAP seconds; ON_TICK sees every drain.
    void enter(GEAR* scene, int32_t cap, const std::function<void(GAMEBOARD*)>& on_tick = {}) {
        CAMPAIGN* camp = NEWCAMPAIGN();
        camp->SOURCE = adv;
        camp->COMTIME = gb->COMTIME;
        GEAR* forces = pc;
        DELINKGEAR(gb->MEKS, pc);
        const PlayServices saved = play_services();
        PlayServices& s = play_services();
        s.GETPLAYERINPUT = [](GEAR* mek, CAMPAIGN* c) { play_services().GETAIINPUT(mek, c->GB); };
        const int32_t stop = gb->COMTIME + cap;
        s.HANDLETRIGGERS = [scripts = saved.HANDLETRIGGERS, stop, &on_tick](GAMEBOARD* b) {
            scripts(b);
            if (on_tick) on_tick(b);
            if (b->COMTIME >= stop) b->QUITTHEGAME = true;
        };
        SCENEPLAYER(camp, scene, forces, false);
        play_services() = saved;
        camp->SOURCE = nullptr;
        DISPOSECAMPAIGN(camp);
        // Whoever came back of the player's side stands on the fixture's board again.
        pc = forces;
        APPENDGEAR(gb->MEKS, forces);
    }
};

TEST_F(Playthrough, AFriendJoinsTakesOrdersAndLeavesTheLance) {
    GEAR* sela = person(13);
    SETNATT(pc, NAG_REACTIONSCORE, 13, 60);
    fe.choose("Join").choose("Goodbye");
    talk_to(13);
    ASSERT_EQ(fe.menus().size(), 2u) << fe.transcript_text();
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{"Chat", "Join", "Goodbye"}));
    EXPECT_EQ(team_of(sela), NAV_LANCEMATETEAM);
    EXPECT_TRUE(said("I'll come with you"));

    // In the field a lance mate takes the lance's orders.
    ASSERT_NE(LANCEMATE_TACTICS_PERSONA, nullptr);
    fe.choose("Follow me.").key(' ');
    HANDLEINTERACT(gb, pc, sela, LANCEMATE_TACTICS_PERSONA);
    EXPECT_EQ(
        fe.menus().back().texts,
        (std::vector<std::string>{"Chat", "Quit Lance", "Goodbye", "Join me here.", "Follow me.",
                                  "Hold this position.", "Go after the enemy."}));
    EXPECT_EQ(NATTVALUE(sela, NAG_EPISODEDATA, NAS_ORDERS), NAV_FOLLOW);
    EXPECT_EQ(NATTVALUE(sela, NAG_EPISODEDATA, NAS_ATARGET),
              NATTVALUE(pc, NAG_EPISODEDATA, NAS_UID));

    fe.choose("Quit Lance").choose("Goodbye");
    HANDLEINTERACT(gb, pc, sela, LANCEMATE_TACTICS_PERSONA);
    EXPECT_NE(team_of(sela), NAV_LANCEMATETEAM);
    EXPECT_EQ(SATTVALUE(sela->SA, "TEAMDATA"), "Ally");
    done();
}

TEST_F(Playthrough, APlotRunsFromItsGreetingToItsReward) {
    load_plot("PLOT_Courier.txt");
    GEAR* plot = plot_named("Courier Run");
    ASSERT_NE(plot, nullptr) << fe.transcript_text();
    EXPECT_EQ(plot->STAT[1], 11) << "the trader of Harbour Town";
    GEAR* recipient = person(plot->STAT[2]);
    ASSERT_NE(recipient, nullptr);
    EXPECT_EQ(FINDGEARSCENE(recipient, gb), 2) << "someone in another town";
    EXPECT_EQ(SATTVALUE(plot->SA, "RUMOR"),
              "Marta Quill is looking for someone to carry word to " + GEARNAME(recipient) + ".");

    fe.choose("I'll carry it.").choose("Goodbye");
    talk_to(11);
    EXPECT_TRUE(said("I need word carried to " + GEARNAME(recipient) + " in Quarry Town."));
    GEAR* under_way = plot_named("Courier Run: on the way");
    ASSERT_NE(under_way, nullptr) << "advanced to its sub-plot";
    EXPECT_EQ(under_way->STAT[2], plot->STAT[2]) << "with its elements";
    EXPECT_EQ(plot_named("Courier Run"), nullptr);

    go_to(2);
    const int32_t before = credits(pc);
    fe.choose("I bring word from Marta Quill.").choose("Goodbye");
    talk_to(NATTVALUE(recipient, NAG_PERSONAL, NAS_CID));
    EXPECT_EQ(credits(pc), before + 300);
    EXPECT_EQ(plot_named("Courier Run: on the way"), nullptr) << "the plot has ended";
    EXPECT_EQ(SATTVALUE(adv->SA, "HISTORY1"),
              "Carried word from Marta Quill to " + GEARNAME(recipient) + ".");
    EXPECT_TRUE(said("experience"));
    done();
}

TEST_F(Playthrough, AnEncounterIsBuiltStockedAndEntered) {
    load_plot("PLOT_Raiders.txt");
    go_to(2);
    fe.choose("Show me where they are.").key(' ');
    talk_to(21);
    EXPECT_TRUE(gb->QUITTHEGAME) << "the scene ends for the encounter";
    EXPECT_EQ(gb->RETURNCODE, 0);
    GEAR* camp = SCRIPT_DYNAMICENCOUNTER;
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(GEARNAME(camp), "Raiders' Camp");
    EXPECT_EQ(camp->S, 2) << "the way back";
    int raiders = 0;
    for (GEAR* g = camp->INVCOM; g; g = g->NEXT)
        if (team_of(g) == NAV_DEFENEMYTEAM) ++raiders;
    EXPECT_GT(raiders, 0) << "stocked with enemies";
    done();

    // The navigator takes the encounter into the adventure and plays it.
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    INSERTINVCOM(adv, camp);
    bool entered = false;
    int on_map = 0;
    enter(camp, 1800, [&](GAMEBOARD* b) {
        if (entered || b->SCENE != camp) return;
        entered = true;
        for (GEAR* m = b->MEKS; m; m = m->NEXT)
            if (team_of(m) == NAV_DEFENEMYTEAM && ONTHEMAP(m)) ++on_map;
    });
    EXPECT_TRUE(entered);
    EXPECT_EQ(on_map, raiders) << "the raiders wait on the map";
}

TEST_F(Playthrough, AStoryRunsBothArcsAndEnds) {
    SETSATT(adv->SA, "Feud <STORY_Feud.txt>");
    run(adv, "STARTSTORY Feud");
    GEAR* story = plot_named("The Feud");
    ASSERT_NE(story, nullptr) << fe.transcript_text();
    EXPECT_EQ(story->STAT[1], 13) << "the medic";
    ASSERT_NE(inside(story, "The Feud: a warning"), nullptr) << "the first arc";

    fe.choose("I'll warn them.").choose("Goodbye");
    talk_to(13);
    GEAR* peace = inside(story, "The Feud: peace");
    ASSERT_NE(peace, nullptr) << "the second arc follows the first";
    EXPECT_EQ(inside(story, "The Feud: a warning"), nullptr);
    EXPECT_EQ(peace->STAT[1], 13);

    const int32_t before = credits(pc);
    fe.choose("Glad to help.").choose("Goodbye");
    talk_to(13);
    EXPECT_EQ(credits(pc), before + 200);
    EXPECT_LE(story->G, GG_ABSOLUTELYNOTHING) << "the story has ended";
    EXPECT_EQ(NATTVALUE(adv, NAG_SCRIPTVAR, 77), 1) << "its plots heard CLEANUP";
    EXPECT_EQ(peace->PARENT, adv) << "and live on in the adventure";
    done();
}

TEST_F(Playthrough, AnArchEnemyWaitsOnTheRoadAndSpeaksFirst) {
    load_plot("PLOT_Rival.txt");
    GEAR* kess = person(22);
    fe.choose("Then I'll go and meet them.").key(' ');
    talk_to(12);
    GEAR* road = SCRIPT_DYNAMICENCOUNTER;
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(lies_under(kess, road)) << "the arch enemy came along";
    EXPECT_EQ(team_of(kess), NAV_DEFENEMYTEAM);
    EXPECT_EQ(SATTVALUE(road->SA, "Start").rfind("ForceChat 22 ", 0), 0u);
    done();

    // On the road the rival opens the talk; the player takes the way out it offers.
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    INSERTINVCOM(adv, road);
    fe.choose_value(2).key(' ');
    enter(road, 600);
    EXPECT_TRUE(said("Turn around") || said("walk away") || said("Leave the road") ||
                said("Back off") || said("coward"))
        << fe.transcript_text();
    done();
}

// A lance mate on foot with a mecha repair kit mends the damaged mecha beside it while
// the enemy is still out of sight.
TEST(LancemateInBattle, MendsADamagedAlly) {
    testing::HeadlessGame game;
    testing::BattleSetup setup;
    setup.mecha_per_side = 2;
    setup.cap = 900;
    setup.seed = 5;
    GEAR* mate = nullptr;
    int32_t kit_before = 0;
    setup.prepare = [&](CAMPAIGN* camp) {
        GAMEBOARD* b = camp->GB;
        GEAR* ally = nullptr;
        for (GEAR* m = b->MEKS; m && !ally; m = m->NEXT)
            if (m->G == GG_MECHA && team_of(m) == NAV_DEFPLAYERTEAM) ally = m;
        ASSERT_NE(ally, nullptr);
        for (GEAR* part = ally->SUBCOM; part; part = part->NEXT)
            if (part->G == GG_MODULE) SETNATT(part, NAG_DAMAGE, NAS_STRUCDAMAGE, 2);
        mate = RANDOMPILOT(90, 3);
        SETNATT(mate, NAG_SKILL, NAS_MECHAREPAIR, 10);
        SETNATT(mate, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
        GEAR* kit = NEWGEAR(nullptr);
        kit->G = GG_REPAIRFUEL;
        kit->S = NAS_MECHAREPAIR;
        kit->V = 60;
        SETSATT(kit->SA, "NAME <Repair Kit>");
        INSERTINVCOM(mate, kit);
        std::string unused;
        kit_before = CHECKANDDEPLETE_REPAIRFUEL(mate, NAS_MECHAREPAIR, 0, "", unused);
        DEPLOYMEK(b, mate, true);
        SETNATT(mate, NAG_LOCATION, NAS_X, NATTVALUE(ally, NAG_LOCATION, NAS_X));
        SETNATT(mate, NAG_LOCATION, NAS_Y, NATTVALUE(ally, NAG_LOCATION, NAS_Y) + 1);
    };
    int32_t kit_after = -1;
    setup.inspect = [&](CAMPAIGN*) {
        std::string unused;
        kit_after = CHECKANDDEPLETE_REPAIRFUEL(mate, NAS_MECHAREPAIR, 0, "", unused);
    };
    game.play(setup);
    EXPECT_EQ(kit_before, 60);
    EXPECT_GE(kit_after, 0);
    EXPECT_LT(kit_after, kit_before) << "the kit was spent on repairs";
}

} // namespace
} // namespace zk
