// Plot element search, matching, insertion and advance, and the plot and story words.
#include "story/plots.h"

#include "core/config.h"
#include "story/elements.h"
#include "story/plotcmds.h"
#include "story_fixture.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::character;
using testing::make;

// Builds small adventures and checks how plots find their elements, enter the adventure, advance
// and end. A description is split into plain words, matched against a gear's own text, and
// relative words, tested against elements already found. Insertion fills STAT[n] with the number
// of the gear chosen for ELEMENTn, and later steps such as rumours and sub-plots read it from
// there. A refused or ended plot is mostly just marked and can still be read, while a refused
// story arc is freed at once. The playwright state is set up after the story world and released
// after it.
class Plots : public testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        playwright_init();
    }
    void TearDown() override {
        StoryTest::TearDown();
        playwright_fini();
    }
    // A character of the adventure, in SCENE's inventory.
    GEAR* resident(GEAR* in, int cid, const char* job = "Mechanic") {
        // Team 0 leaves the character without a team. The number matters to searches: one with CID
        // 0 is not found.
        GEAR* c = character(in->INVCOM, 0, cid, "Resident");
        c->PARENT = in;
        SETSATT(c->SA, std::string("JOB <") + job + ">");
        return c;
    }
    // A loose plot, not yet in the adventure.
    static GEAR* plot(std::initializer_list<const char*> lines) {
        // The list is only a local starting point; the new plot has no parent and belongs to the
        // caller until an insert call takes it.
        GEAR* list = nullptr;
        return make(list, nullptr, GG_PLOT, 0, lines);
    }
};

TEST_F(Plots, DescriptionsSplitIntoPlainAndRelativeWords) {
    struct Case {
        const char* desc;
        const char* plain;
        const char* relative;
    };
    const Case cases[] = {{"!N 2 POLICE", " POLICE", " !N 2"},
                          {"!G HASMECHA !LANCEMATE NOPLOT", " HASMECHA NOPLOT", " !G !LANCEMATE"},
                          {"!M", "", " !M"}};
    for (const Case& c : cases) {
        // The function edits its argument, leaving the plain words in it and returning the
        // relative ones, so it needs a copy. Each word comes out with a blank before it, and !N
        // takes its number along while !G takes none.
        std::string d = c.desc;
        EXPECT_EQ(FILTERELEMENTDESCRIPTION(d), c.relative) << c.desc;
        EXPECT_EQ(d, c.plain) << c.desc;
    }
}

TEST_F(Plots, CharacterSearchRespectsWhereAndWhoTheyAre) {
    GEAR* held = make(adv->INVCOM, adv, GG_PLOT, 0);
    GEAR* in_plot = resident(held, 11);
    GEAR* mate = resident(scene, 12);
    SETNATT(mate, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
    GEAR* pet = resident(scene, 13, "Animal");
    GEAR* nameless = resident(scene, 0);
    (void)pet;
    (void)nameless;
    // The resident inside the plot is left out as well, so of four characters none is free.
    EXPECT_EQ(NUMFREENPC(adv, nullptr, "", gb), 0) << "animals, lance mates and nameless never";
    EXPECT_EQ(CHARACTERSEARCH(adv, nullptr, "!G", gb), in_plot) << "!G reaches into plots";
    EXPECT_EQ(CHARACTERSEARCH(adv, nullptr, "!LANCEMATE", gb), mate);
    // !LANCEMATE demands a lance mate and does not merely allow one; otherwise the resident that
    // !G lets in would make the count two.
    EXPECT_EQ(NUMFREENPC(adv, nullptr, "!G !LANCEMATE", gb), 1);
}

TEST_F(Plots, RelativeTestsNeedARealElement) {
    GEAR* a = resident(scene, 11);
    GEAR* b = resident(scene, 12);
    GEAR* p = plot({"ELEMENT1 <C>"});
    // The element is entered in the global lookup table by hand, because this plot never goes
    // through the matching that chooses its elements.
    FAST_SEEK_ELEMENT[1] = a;
    EXPECT_TRUE(PARTMATCHESRELATIVECRITERIA(adv, p, b, gb, " !N 1"));
    EXPECT_FALSE(PARTMATCHESRELATIVECRITERIA(adv, p, b, gb, " !F 1"));
    // A test against an element that is unset or out of range must fail, not pass, or a plot could
    // be matched on a relation to nothing.
    for (const char* desc : {" !N 9", " !N 0", " !F 2", " !C 12", " !E -1", " !X 9"})
        EXPECT_FALSE(PARTMATCHESRELATIVECRITERIA(adv, p, b, gb, desc)) << desc << ": missing";
    EXPECT_TRUE(PARTMATCHESRELATIVECRITERIA(adv, nullptr, b, gb, " !N 9")) << "no plot, no test";
    // The plot was never handed to an insert call, so the test still owns it.
    DISPOSEGEAR(p);
}

TEST_F(Plots, ScenesMatchTheirScaleAsAWord) {
    GEAR* town = make(adv->SUBCOM, adv, GG_SCENE, 2, {"TYPE <Town>"});
    town->V = 2;
    GEAR* big = make(adv->SUBCOM, adv, GG_SCENE, 3, {"TYPE <Town>"});
    big->V = 25;
    EXPECT_EQ(SCENEDESC(town), "Town SCALE2");
    // Words are matched as parts of the text and without regard to case, so "SCALE2" is also found
    // in "SCALE25" and "TOWN" in "Town".
    EXPECT_EQ(NUMFREESCENE(adv, nullptr, gb, "TOWN SCALE2"), 2) << "SCALE25 holds SCALE2 too";
    EXPECT_EQ(SCENEDESC(character(gb->MEKS, 1, 1, "Not a scene")), "");
}

TEST_F(Plots, TeamsAreReusedOrCreatedFromTheirDescription) {
    GEAR* npc = character(gb->MEKS, 0, 5, "Raider");
    SETSATT(npc->SA, "TEAMDATA <enemy sd>");
    // No team fits yet, so one is created in the scene and its number is stored on the character.
    CHOOSETEAM(npc, scene);
    const int first = NATTVALUE(npc, NAG_LOCATION, NAS_TEAM);
    GEAR* team = LOCATETEAM(scene, first);
    ASSERT_NE(team, nullptr);
    // The description is rebuilt from the team's own data, so "sd" comes back as "SD".
    EXPECT_EQ(TEAMDESCRIPTION(scene, team), " enemy SD");
    GEAR* other = character(gb->MEKS, 0, 6, "Raider");
    // The spelling differs from the first raider's in case only, which must not lead to a second
    // team.
    SETSATT(other->SA, "TEAMDATA <ENEMY SD>");
    CHOOSETEAM(other, scene);
    EXPECT_EQ(NATTVALUE(other, NAG_LOCATION, NAS_TEAM), first) << "the same team again";
}

TEST_F(Plots, APredefinedElementThatIsMissingRefusesThePlotAtOnce) {
    resident(scene, 11);
    GEAR* p = plot({"ELEMENT1 <C>", "ELEMENT2 <C>"});
    // A value set beforehand names the wanted character, and nobody has CID 40.
    p->STAT[1] = 40;
    EXPECT_FALSE(INSERTPLOT(adv, p, false, gb));
    // The resident would fit element 2, so a zero here shows that the search stopped at element 1.
    EXPECT_EQ(p->STAT[2], 0) << "element 2 was never searched";
    EXPECT_EQ(p->G, GG_DISPOSEGEAR);
}

TEST_F(Plots, AFailedPlotTakesItsPrefabsWithIt) {
    resident(scene, 11);
    GEAR* p = plot({"ELEMENT1 <C>", "ELEMENT2 <Prefab>", "ELEMENT3 <C NOSUCHWORD>"});
    // PLACE names element 1, so the guide has already left the plot for the resident's scene when
    // element 3 fails. Marking the plot alone would leave the guide behind.
    GEAR* guide = make(p->INVCOM, p, GG_CHARACTER, 0, {"NAME <Guide>", "PLACE <1 ally>"});
    EXPECT_FALSE(INSERTPLOT(adv, p, false, gb));
    EXPECT_EQ(guide->G, GG_DISPOSEGEAR) << "placed beside element 1, then thrown away";
    EXPECT_EQ(p->G, GG_DISPOSEGEAR);
}

TEST_F(Plots, APrefabWhosePlaceIsMissingFailsItsElement) {
    GEAR* p = plot({"ELEMENT1 <Prefab>", "ELEMENT2 <Prefab>"});
    make(p->INVCOM, p, GG_SWAG, 0, {"NAME <Map>"});
    make(p->INVCOM, p, GG_CHARACTER, 0, {"NAME <Ghost>", "PLACE <7 ally>"});
    EXPECT_TRUE(INSERTPLOT(adv, p, false, gb)) << "a place past the element stays in the plot";
    EXPECT_EQ(SATTVALUE(p->SA, "ELEMENT1"), "I Prefab");
    EXPECT_EQ(SATTVALUE(p->SA, "ELEMENT2"), "C Prefab");
}

TEST_F(Plots, RumoursNameTheirElements) {
    GEAR* clerk = resident(scene, 11);
    SETSATT(clerk->SA, "NAME <Vessa>");
    GEAR* p = plot({"ELEMENT1 <C>", "RUMOR <Ask  !1. She knows !9 and !x.>"});
    ASSERT_TRUE(INSERTPLOT(adv, p, false, gb));
    // Only !1 has an element behind it; !9 and !x stay as written, and the double blank shrinks to
    // one.
    EXPECT_EQ(SATTVALUE(p->SA, "RUMOR"), "Ask Vessa. She knows !9 and !x.");
    EXPECT_EQ(ELEMENTNAME(adv, p, 9, gb), "***NOT DEFINED***");
    EXPECT_EQ(ELEMENTNAME(adv, p, 2, gb), "***NOT DEFINED***");
    p->STAT[1] = 99;
    // Element 1 is defined but no gear has the number 99, which is reported differently from an
    // element without a definition.
    EXPECT_EQ(ELEMENTNAME(adv, p, 1, gb), "***ERROR***");
}

TEST_F(Plots, InitStartRunsOnTheNewPlotOnly) {
    resident(scene, 11);
    make(adv->INVCOM, adv, GG_PLOT, 0, {"Init_Start <GRABSOURCE GADDNATT 0 1 1>"});
    // The older plot is remembered before the insertion, which may change the head of the list.
    GEAR* older = adv->INVCOM;
    GEAR* p = plot({"ELEMENT1 <C>", "Init_Start <GRABSOURCE GADDNATT 0 1 1>"});
    ASSERT_TRUE(INSERTPLOT(adv, p, false, gb));
    // The script adds 1 each time it runs, so a second run would show as 2.
    EXPECT_EQ(NATTVALUE(p, 0, 1), 1);
    EXPECT_EQ(NATTVALUE(older, 0, 1), 0);
}

TEST_F(Plots, AdvancingHandsTheElementsToTheLastMatchingSubPlot) {
    GEAR* clerk = resident(scene, 11);
    GEAR* p = plot({"ELEMENT1 <C>"});
    p->V = 7;
    GEAR* first = make(p->SUBCOM, p, GG_PLOT, 2, {"Init_Start <GRABSOURCE GADDNATT 0 1 1>"});
    // Both sub-plots have the number 2, and the checks below expect the later one to be chosen.
    GEAR* second = make(p->SUBCOM, p, GG_PLOT, 2, {"Init_Start <GRABSOURCE GADDNATT 0 1 1>"});
    ASSERT_TRUE(INSERTPLOT(adv, p, false, gb));
    GEAR* watch = p;
    // Registering the variable's address lets the plot code clear it. It must be detached again
    // before the local goes out of scope.
    ATTACH_SMARTPOINTER("test plot", &watch);
    ADVANCEPLOT(gb, adv, p, 2);
    EXPECT_EQ(watch, nullptr) << "references to the old plot are cleared";
    DETACH_SMARTPOINTER(&watch);
    EXPECT_EQ(p->G, GG_ABSOLUTELYNOTHING);
    EXPECT_EQ(second->PARENT, adv);
    EXPECT_EQ(first->PARENT, p);
    // The old plot's V is handed on together with its elements.
    EXPECT_EQ(second->V, 7);
    EXPECT_EQ(second->STAT[1], NATTVALUE(clerk, NAG_PERSONAL, NAS_CID));
    EXPECT_EQ(SATTVALUE(second->SA, "ELEMENT1"), "C");
    EXPECT_EQ(NATTVALUE(second, 0, 1), 1);
    EXPECT_EQ(NATTVALUE(first, 0, 1), 0);
}

TEST_F(Plots, StoryArcsInheritElementsOrFail) {
    GEAR* fac = make(adv->INVCOM, adv, GG_FACTION, 4, {"TYPE <Guild>"});
    GEAR* story = make(adv->INVCOM, adv, GG_STORY, 0, {"ELEMENT1 <F Guild>"});
    story->STAT[1] = fac->S;
    // "G 1" takes over element 1 of the story: its kind F replaces the description and its number
    // 4 goes into STAT[2].
    GEAR* arc = plot({"ELEMENT2 <G 1>"});
    ASSERT_TRUE(INSERTSTORYARC(story, arc, gb));
    EXPECT_EQ(SATTVALUE(arc->SA, "ELEMENT2"), "F");
    EXPECT_EQ(arc->STAT[2], 4);
    EXPECT_EQ(arc->PARENT, story);
    // The story defines element 1 only, so 9, 0 and 2 all point to nothing that could be
    // inherited.
    for (const char* bad : {"ELEMENT1 <G 9>", "ELEMENT1 <G 0>", "ELEMENT1 <G 2>"}) {
        GEAR* refused = plot({bad});
        GEAR* watch = refused;
        ATTACH_SMARTPOINTER("refused arc", &watch);
        // The arc is gone after this call, so the test looks at the watched pointer and never at
        // the gear.
        EXPECT_FALSE(INSERTSTORYARC(story, refused, gb)) << bad;
        EXPECT_EQ(watch, nullptr) << bad << ": the arc is freed";
        DETACH_SMARTPOINTER(&watch);
    }
}

TEST_F(Plots, MatchingWithoutAnAdventureThrowsThePlotAway) {
    GEAR* loose = nullptr;
    GEAR* slot = make(loose, nullptr, GG_STORY, 0);
    MARK_GG_DISPOSEGEAR(slot);
    GEAR* p = plot({});
    EXPECT_FALSE(MATCHPLOTTOADVENTURE(slot, p, gb, false)) << "a freed slot takes nothing";
    // Only the slot is freed here; the plot was given up to the call above.
    DISPOSEGEAR(loose);
}

class PlotCommands : public Plots {
  protected:
    GEAR* story = nullptr;
    GEAR* arc = nullptr;
    void SetUp() override {
        Plots::SetUp();
        story = make(adv->INVCOM, adv, GG_STORY, 0, {"NAME <Feud>"});
        // CLEANUP itself contains ENDSTORY, so ending the story calls back into the ending while
        // it is still under way.
        arc = make(story->INVCOM, story, GG_PLOT, 0,
                   {"NAME <Arc>", "End <ENDSTORY>", "Purge <PURGESTORY>",
                    "CLEANUP <GRABSOURCE GADDNATT 0 1 1 ENDSTORY>"});
    }
};

TEST_F(PlotCommands, EndingAStorySendsItsPlotsOutOnce) {
    run(arc, "GOTO End");
    EXPECT_EQ(story->G, GG_ABSOLUTELYNOTHING);
    EXPECT_EQ(arc->PARENT, adv) << "the plot lives on as a global plot";
    EXPECT_EQ(NATTVALUE(arc, 0, 1), 1) << "CLEANUP ran once; its own ENDSTORY did nothing";
    // The arc now lies directly in the adventure and has no story above it to purge.
    run(arc, "GOTO Purge");
    EXPECT_EQ(NATTVALUE(arc, 0, 1), 1) << "PURGESTORY from a plot does nothing";
}

TEST_F(PlotCommands, AdvancingAnEndedPlotDoesNothing) {
    // With 0 there is no sub-plot to go on with, so the first word ends the plot and the second
    // meets one that has already ended.
    run(arc, "ADVANCEPLOT 0 ADVANCEPLOT 0");
    EXPECT_EQ(arc->G, GG_ABSOLUTELYNOTHING);
    EXPECT_TRUE(NEEDGC);
    EXPECT_EQ(CURRENT_PLOTMASTER, nullptr) << "cleared when the outermost run ended";
}

TEST_F(PlotCommands, StoryLinesStopWhenTheStoryIsFull) {
    // The pattern is meant to match no plot, so a message can only come from the Full branch.
    SETSATT(story->SA, "Next <NoSuchPlot*.txt>");
    SETSATT(story->SA, "Full <PRINT 1>");
    SETSATT(story->SA, "msg1 <full>");
    // Together with the arc from SetUp this makes five plots.
    for (int i = 0; i < 4; ++i)
        make(story->INVCOM, story, GG_PLOT, 0);
    run(story, "STORYLINE Next ELSE Full");
    EXPECT_EQ(messages(), std::vector<std::string>{"full"}) << "five plots";
    const uint8_t saved = MAX_PLOTS_PER_ADVENTURE;
    // The limit is a global, so it is saved first and put back at the end for the other tests.
    MAX_PLOTS_PER_ADVENTURE = 3;
    // The call is given the link to the fourth plot, and the fifth hangs on it, so both go.
    DISPOSEGEAR(story->INVCOM->NEXT->NEXT->NEXT); // three left
    run(story, "STORYLINE Next ELSE Full");
    EXPECT_EQ(messages().size(), 2u) << "with NUMPLOTS 3 a story is full at three";
    MAX_PLOTS_PER_ADVENTURE = saved;
}

TEST_F(PlotCommands, WordsOutsideAnAdventureReport) {
    run(arc, "XRANPLOT Next ELSE Full");
    // The trigger is passed as a named string and shared by the calls below.
    std::string t = "test";
    INVOKEEVENT("TREPUTATION 1 2 3", nullptr, arc, t);
    INVOKEEVENT("BATCHLOADPLOT Next 3", nullptr, arc, t);
    EXPECT_TRUE(messages().empty())
        << "a failed test without ELSE ends the line; reports are alerts";
    gb->SCENE = nullptr;
    INVOKEEVENT("STORYLINE Next ELSE Full", gb, arc, t);
    gb->SCENE = scene;
    // As neither branch is taken, ELSE is left in the line and read as a command of its own, which
    // gives this report.
    EXPECT_TRUE(shown("ERROR: Unknown ASL command. In \"Arc\", ASL:\"ELSE\""))
        << "outside an adventure STORYLINE takes neither branch";
}

} // namespace
} // namespace zk
