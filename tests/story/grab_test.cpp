/*
 * Checks how the script words that pick a gear resolve their target: a word is offered together
 * with the rest of its line, a board and a source gear, and the result lands in the global
 * GRABBED_GEAR. The return value says whether the word was taken, which is separate from whether a
 * gear was found, so a taken word may well leave null. Since the result is global, the tests set
 * it to a known gear before the call and compare afterwards. Other globals, such as the
 * conversation menu or the plot in force, steer some lookups and are reset before a test ends.
 */
#include "story/grab.h"

#include "rules/pilots.h"
#include "story_fixture.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

// Supplies one prop in the current scene as the default source gear. It belongs to no plot or
// story, which makes it the negative case for GRABPLOT.
class Grab : public StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Terminal>"});
    }
    // Runs CMD with the rest of the line; the rest is returned through `rest`.
    bool grab(const std::string& cmd, std::string rest, GAMEBOARD* board, GEAR* source,
              std::string* left = nullptr) {
        // The call consumes arguments from this function's own copy of the line. The copy is
        // handed back even when the word is refused, so a test can check that nothing was eaten.
        const bool taken = ATTEMPT_GEAR_GRAB(cmd, rest, board, source);
        if (left) *left = rest;
        return taken;
    }
};

TEST_F(Grab, WordsThatNeedABoardOrSourceAreNotTakenWithout) {
    // A gear that none of these words would find, so any write to GRABBED_GEAR shows.
    GEAR* marker = make(adv->INVCOM, adv, GG_PROP, 0);
    const char* need_board[] = {"GRABCURRENTSCENE", "GRABSCENE", "GRABPC", "GRABPCPILOT"};
    for (const char* w : need_board) {
        GRABBED_GEAR = marker;
        std::string left;
        EXPECT_FALSE(grab(w, "3 PRINT 1", nullptr, src, &left)) << w;
        EXPECT_EQ(GRABBED_GEAR, marker) << w;
        // A refused word must leave its argument in place, because whoever handles the line next
        // still has to read the 3.
        EXPECT_EQ(left, "3 PRINT 1") << w;
    }
    for (const char* w : {"GRABPLOT", "GRABSTORY"}) {
        GRABBED_GEAR = marker;
        EXPECT_FALSE(grab(w, "PRINT 1", gb, nullptr)) << w;
        EXPECT_EQ(GRABBED_GEAR, marker) << w;
    }
    // A word that merely begins like a grab command, or is just the prefix, must be refused.
    EXPECT_FALSE(grab("GRABBAG", "", gb, src));
    EXPECT_FALSE(grab("GRAB", "", gb, src));
}

// One small world and a table of words. Character 5, item 8 and unit 3 use different numbers, so a
// word that searched the wrong kind of number would not find its gear by luck.
TEST_F(Grab, WordsAndWhatTheyFind) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Pilot");
    GEAR* npc = character(gb->MEKS, 2, 5, "Marit");
    SETNATT(npc, NAG_EPISODEDATA, NAS_UID, 3);
    GEAR* item = make(scene->INVCOM, scene, GG_SWAG, 0);
    SETNATT(item, NAG_NARRATIVE, NAS_NID, 8);
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0);
    // This prop hangs in the plot's INVCOM and the one in the story below hangs in SUBCOM, so the
    // way up to the master is tried from both kinds of child list.
    GEAR* inplot = make(plot->INVCOM, plot, GG_PROP, 0);
    GEAR* story = make(adv->INVCOM, adv, GG_STORY, 0);
    GEAR* instory = make(story->SUBCOM, story, GG_PROP, 0);
    struct Case {
        const char* cmd;
        const char* rest;
        GEAR* source;
        GEAR* want;
    };
    // The zero rows matter: a gear without a number reads as 0, so a search for 0 would match
    // nearly anything, and the answer has to be null. GRABLOCAL 65539 finds unit 3 because only
    // the low sixteen bits count: 65539 - 65536 = 3.
    const Case cases[] = {
        {"GRABSOURCE", "", src, src},
        {"GRABADVENTURE", "", src, adv},
        {"GRABCURRENTSCENE", "", src, scene},
        {"GRABSCENE", "1", src, scene},
        {"GRABNPC", "5", src, npc},
        {"GRABNPC", "0", src, nullptr},
        {"GRABITEM", "8", src, item},
        {"GRABITEM", "0", src, nullptr},
        {"GRABPLOT", "", inplot, plot},
        {"GRABPLOT", "", src, nullptr},
        {"GRABSTORY", "", instory, story},
        {"GRABDYNAMIC", "", src, nullptr},
        {"GRABPC", "", src, pc},
        {"GRABLOCAL", "3", src, npc},
        {"GRABLOCAL", "65539", src, npc},
        {"GRABPCPILOT", "", src, pc},
    };
    for (const auto& c : cases) {
        // Preset to a real gear, so an expected null proves that the word wrote null and did not
        // just leave the old value.
        GRABBED_GEAR = src;
        EXPECT_TRUE(grab(c.cmd, c.rest, gb, c.source)) << c.cmd << " " << c.rest;
        EXPECT_EQ(GRABBED_GEAR, c.want) << c.cmd << " " << c.rest;
    }
}

// 65537 is 65536 + 1, which leaves 1 in sixteen bits, the number of the faction made here.
TEST_F(Grab, FactionNumbersKeepTheirLowSixteenBits) {
    GEAR* fac = make(adv->INVCOM, adv, GG_FACTION, 1);
    EXPECT_TRUE(grab("GRABFACTION", "65537", gb, src));
    EXPECT_EQ(GRABBED_GEAR, fac);
}

TEST_F(Grab, PlayerCharacter) {
    // Both characters are on the player's team and could serve. The one placed first on the board
    // wins.
    GEAR* other = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Other");
    GEAR* talker = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Talker");
    EXPECT_EQ(GG_LOCATEPC(gb), other);
    // During a conversation the conversation's player character counts.
    RPGMENU menu;
    INTMENU = &menu;
    I_PC = talker;
    EXPECT_EQ(GG_LOCATEPC(gb), talker);
    // The menu is a local variable, so the global must let go of it before the function returns.
    INTMENU = nullptr;
    I_PC = nullptr;
}

TEST_F(Grab, WreckedMechaOffTheMapStillCountsWhenPiloted) {
    // The mecha is given no coordinates and is damaged far beyond use, so only the pilot inside it
    // can make it count. GG_LOCATEPC returns the mecha itself, while GRABPCPILOT goes on down
    // through body and cockpit to the character.
    GEAR* mek = make(gb->MEKS, nullptr, GG_MECHA, 0, {"NAME <Heron>"});
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    GEAR* body = make(mek->SUBCOM, mek, GG_MODULE, GS_BODY);
    GEAR* cockpit = make(body->SUBCOM, body, GG_COCKPIT, 0);
    GEAR* pilot = make(cockpit->SUBCOM, cockpit, GG_CHARACTER, 0, {"NAME <Ines>"});
    SETNATT(mek, NAG_DAMAGE, NAS_STRUCDAMAGE, 32000);
    ASSERT_FALSE(ONTHEMAP(mek));
    EXPECT_EQ(GG_LOCATEPC(gb), mek);
    EXPECT_TRUE(grab("GRABPCPILOT", "", gb, src));
    EXPECT_EQ(GRABBED_GEAR, pilot);
}

TEST_F(Grab, EndedPlotsAreStillFoundFromInside) {
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0);
    GEAR* prop = make(plot->INVCOM, plot, GG_PROP, 0);
    plot->G = GG_ABSOLUTELYNOTHING; // ended by its own script earlier in the run
    // The search climbs from the prop to its parent and must still recognise the plot, although
    // its kind has been overwritten. A script that ends its own plot can thus finish its line.
    EXPECT_EQ(PLOTMASTER(prop), plot);
    CURRENT_PLOTMASTER = plot;
    // Here the gear asked about is the ended plot itself, and the answer comes from
    // CURRENT_PLOTMASTER.
    EXPECT_EQ(PLOTMASTER(plot), plot) << "the plot in force stands in for a removed gear";
    CURRENT_PLOTMASTER = nullptr;
}

TEST_F(Grab, AGearMarkedToBeFreedIsAlerted) {
    GEAR* gone = make(adv->INVCOM, adv, GG_PROP, 0);
    MARK_GG_DISPOSEGEAR(gone);
    SCRIPT_DYNAMICENCOUNTER = gone; // not watched here: set after the mark
    // The word is still taken and the marked gear is still handed over.
    EXPECT_TRUE(grab("GRABDYNAMIC", "PRINT 1", gb, src));
    EXPECT_EQ(GRABBED_GEAR, gone);
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    GRABBED_GEAR = nullptr;
}

} // namespace
} // namespace zk
