// The faults of the scripts that were decided on, one row each: what used to go wrong,
// and what happens instead.
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/gears_base.h"
#include "frontend/menus.h"
#include "story/archenemies.h"
#include "story/conversation.h"
#include "story/elements.h"
#include "story/plots.h"
#include "story/reaction.h"
#include "story/storyutil.h"
#include "story/values.h"
#include "story_fixture.h"
#include "tests/core/files_fixtures.h"
#include "tests/rules/rules_fixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>

namespace zk {
namespace {

using testing::character;
using testing::make;

// The story fixture in a working folder of its own, whose Series folder the rows write
// their plot and encounter files into.
class Decisions : public testing::StoryTest {
  public:
    // Each test gets its own folder, so files written by one row are not visible to another.
    test::TempFolder dir;
    // Read when the fixture is constructed, which is before SetUp changes folder, so TearDown
    // still has the place to return to.
    std::filesystem::path old_cwd = std::filesystem::current_path();
    GEAR* src = nullptr;
    // The list build_mecha() builds into. mecha() takes the finished mecha out again and hands it
    // to the board, so a mecha is in one list at a time.
    testing::Tree owned;

    void SetUp() override {
        // The design-file macros (Plot, Scene ...) from the shipped data, read before leaving it.
        load_parser_macros(PARSER_MACRO_FILE);
        std::filesystem::create_directories(dir / "Series");
        // From here on a relative path resolves inside the temporary folder, which is how a script
        // that names a bare file such as PLOT_Echo.txt can reach what series() wrote.
        std::filesystem::current_path(dir.path);
        StoryTest::SetUp();
        playwright_init();
        // The usual source of the rows' scripts: a prop lying in the current scene. Its msg1 is
        // the text that PRINT 1 shows.
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Signal>", "msg1 <one>"});
    }
    // The loaded encounter goes first, since a row may leave one in the global
    // SCRIPT_DYNAMICENCOUNTER. The old working folder is restored here, while the member dir still
    // exists, so the process does not stay in a folder that belongs to a finished test.
    void TearDown() override {
        DISPOSE_SCRIPT_DYNAMICENCOUNTER();
        StoryTest::TearDown();
        playwright_fini();
        std::filesystem::current_path(old_cwd);
        dispose_parser_macros();
    }
    void series(const std::string& name, const std::string& text) {
        test::write_bytes(dir / ("Series/" + name), text);
    }
    // Walks the NEXT chain only and does not go down into SUBCOM or INVCOM, so a plot nested in a
    // story is not counted in the adventure's list.
    int count_in(GEAR* list, int16_t G) {
        int n = 0;
        for (GEAR* g = list; g; g = g->NEXT)
            if (g->G == G) ++n;
        return n;
    }
    // Puts a mecha on the board for a team at column x, row 5. Rows pass x = 0 when they want it
    // off the map, and empty = true when they want it without a pilot.
    GEAR* mecha(int team, int x, bool empty = false) {
        testing::Mecha m = testing::build_mecha(owned);
        // A gear has one NEXT link, so it has to leave the builder's list before it is appended to
        // the board's list. Otherwise the two lists would run into each other.
        DELINKGEAR(owned.list, m.mek);
        APPENDGEAR(gb->MEKS, m.mek);
        SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(m.mek, NAG_LOCATION, NAS_X, x);
        SETNATT(m.mek, NAG_LOCATION, NAS_Y, 5);
        if (empty) REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
        return m.mek;
    }

    // ---- The rows ----
    static void self_inserting_plot(Decisions& t) {
        // The plot's own start script places the same file again, so each copy that starts calls
        // for the next. Nothing in the script ends this, only the interpreter's limit.
        t.series("PLOT_Echo.txt", "Plot\nname <Echo>\nInit_Start <STORYLINE Again>\n"
                                  "Again <PLOT_Echo.txt>\n");
        SETSATT(t.adv->SA, "Again <PLOT_Echo.txt>");
        t.run(t.adv, "STORYLINE Again");
        EXPECT_TRUE(t.shown("ERROR: ASL scripts nested too deeply."));
        // Back at 0, the counter shows that each nested call was also left, even though the chain
        // was cut short. A leftover count would shorten the nesting allowed to later scripts.
        EXPECT_EQ(NESTLEVEL_OF_INVOKEEVENT, 0);
        // At most one plot for each permitted nesting level and one more.
        EXPECT_LE(t.count_in(t.adv->INVCOM, GG_PLOT), MAX_INVOKEEVENT_NESTING + 1);
    }
    static void one_gear_a_file(Decisions& t) {
        // Two complete Scene blocks in one file, so the loader produces two gears where the script
        // asks for one encounter.
        t.series("ENC_Twin.txt", "Scene\nname <First>\nScene\nname <Second>\n");
        SETSATT(t.src->SA, "Where <ENC_Twin.txt>");
        t.run(t.src, "LOADD Where");
        ASSERT_NE(SCRIPT_DYNAMICENCOUNTER, nullptr);
        EXPECT_EQ(GEARNAME(SCRIPT_DYNAMICENCOUNTER), "First");
        EXPECT_EQ(SCRIPT_DYNAMICENCOUNTER->NEXT, nullptr) << "the second gear was freed";
    }
    static void cleanup_ends_nothing(Decisions& t) {
        GEAR* story = make(t.adv->INVCOM, t.adv, GG_STORY, 0);
        // The arc's CLEANUP itself asks to end and purge the story while that story is already
        // ending. GADDNATT adds 1 at each run, so the value 1 below proves that CLEANUP ran
        // exactly once. A second round would leave 2 or more.
        GEAR* arc = make(story->INVCOM, story, GG_PLOT, 0,
                         {"CLEANUP <GRABSOURCE GADDNATT 0 1 1 ENDSTORY PURGESTORY>"});
        t.run(arc, "ENDSTORY");
        EXPECT_EQ(NATTVALUE(arc, 0, 1), 1);
        EXPECT_EQ(story->G, GG_ABSOLUTELYNOTHING);
    }
    static void element_numbers_out_of_range(Decisions& t) {
        GEAR* list = nullptr;
        // The numbers 0 and 9 lie just outside the valid 1..8 on either side. The plot sits in a
        // local list with no parent, so the row disposes of it itself.
        GEAR* p = make(list, nullptr, GG_PLOT, 0, {"ELEMENT1 <C>", "RUMOR <see !0 and !9>"});
        EXPECT_EQ(ELEMENTNAME(t.adv, p, 0, t.gb), "***NOT DEFINED***");
        EXPECT_EQ(ELEMENTNAME(t.adv, p, 9, t.gb), "***NOT DEFINED***");
        FORMATRUMORSTRING(t.adv, p, p, t.gb);
        // The rumor text keeps !0 and !9 as written: a reference that is out of range is not
        // replaced, not even by the placeholder name.
        EXPECT_EQ(SATTVALUE(p->SA, "RUMOR"), "see !0 and !9");
        GEAR* npc = character(t.gb->MEKS, 0, 5, "Anyone");
        EXPECT_FALSE(PARTMATCHESRELATIVECRITERIA(t.adv, p, npc, t.gb, " !N 9"));
        DISPOSEGEAR(list);
        GEAR* story = make(t.adv->INVCOM, t.adv, GG_STORY, 0, {"ELEMENT1 <C>"});
        GEAR* loose = nullptr;
        // The arc's only element refers to number 9, for which the story can have no element, so
        // the insertion has to fail.
        GEAR* arc = make(loose, nullptr, GG_PLOT, 0, {"ELEMENT1 <G 9>"});
        EXPECT_FALSE(INSERTSTORYARC(story, arc, t.gb));
    }
    static void time_within_a_week(Decisions& t) {
        // Neither zero nor a negative span moves the clock. This also leaves it at 0, which the
        // exact value expected next depends on.
        t.run(t.src, "TIME 0 TIME -3");
        EXPECT_EQ(t.gb->COMTIME, 0);
        t.run(t.src, "TIME 700000");
        // 700000 seconds is more than the 604800 of seven days (7 * 86400), so the clock advances
        // from 0 to 604800 and the rest is dropped.
        EXPECT_EQ(t.gb->COMTIME, 7 * 86400);
        EXPECT_TRUE(t.shown("WARNING: TIME is cut to one week."));
    }
    static void movegg_to_nowhere(Decisions& t) {
        GEAR* npc = character(t.gb->MEKS, 2, 5, "Clerk");
        // GRABNPC 5 makes Clerk the grabbed gear that MOVEGG then acts on. No scene 44 is created
        // here, and Clerk must not be taken off the board before the destination is known to
        // exist.
        t.run(t.src, "GRABNPC 5 MOVEGG 44");
        EXPECT_EQ(npc->PARENT, nullptr);
        EXPECT_TRUE(ISFOUNDALONGTRACK(t.gb->MEKS, npc)) << "still on the board";
    }
    static void deletefaction_zero(Decisions& t) {
        // Clerk is given no faction, and an attribute that was not set reads as 0. A plain
        // comparison with faction 0 would therefore match characters that belong to no faction.
        GEAR* npc = character(t.gb->MEKS, 2, 5, "Clerk");
        t.run(t.src, "DELETEFACTION 0");
        EXPECT_EQ(NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_RENOWNED), 0) << "nobody loses renown";
    }
    static void garrison_without_pilots(Decisions& t) {
        make(t.adv->SUBCOM, t.adv, GG_SCENE, 2, {"TYPE <Town>"});
        // The count is taken before the script runs and compared afterwards, so the row does not
        // depend on how many characters the fixture already holds.
        const int before = t.count_in(t.adv->INVCOM, GG_CHARACTER);
        t.run(t.src, "SETSCENEFACTION 2 4");
        EXPECT_EQ(t.count_in(t.adv->INVCOM, GG_CHARACTER), before) << "no pilot could be made";
    }
    static void watched_masters(Decisions&) {
        GEAR* loose = nullptr;
        GEAR* plot = make(loose, nullptr, GG_PLOT, 0);
        // Both globals point at the same gear, so the single disposal below has to clear both. If
        // either kept the address, later lookups would read freed memory.
        CURRENT_PLOTMASTER = plot;
        CURRENT_STORYMASTER = plot;
        DISPOSEGEAR(loose);
        EXPECT_EQ(CURRENT_PLOTMASTER, nullptr);
        EXPECT_EQ(CURRENT_STORYMASTER, nullptr);
    }
    static void nil_persona(Decisions& t) {
        GEAR* pc = character(t.gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        GEAR* npc = character(t.gb->MEKS, 2, 5, "Clerk");
        // The answer is queued before the call because the menu is answered from the script of the
        // test front end. The value -1 is the Goodbye entry, which ends the talk after one menu.
        t.fe.choose_value(-1);
        HANDLEINTERACT(t.gb, pc, npc, nullptr);
        ASSERT_EQ(t.fe.menus().size(), 1u);
        EXPECT_EQ(t.fe.menus()[0].texts, (std::vector<std::string>{"Chat", "Goodbye"}));
    }
    static void addchat_negative(Decisions& t) {
        RPGMENU* menu =
            CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INTERACTMENU);
        INTMENU = menu;
        // The prompt for -1 does exist, so the refusal below comes from the number and not from a
        // missing text. An entry with -1 would be indistinguishable from Goodbye, which returns
        // the same value.
        SETSATT(t.src->SA, "PROMPT-1 <Fake goodbye>");
        t.run(t.src, "ADDCHAT -1");
        EXPECT_EQ(menu->NUMITEM, 0);
        EXPECT_TRUE(t.shown("ERROR: AddChat takes no negative reply number. "));
        // The global is cleared before the menu it points to is disposed of.
        INTMENU = nullptr;
        DISPOSERPGMENU(menu);
    }
    static void accept_keeps_the_name(Decisions& t) {
        // ACCEPT hands back its own name as the trigger text. If the walk took that over, the
        // later plot and the scene would be asked for a script called ACCEPT and no longer for
        // BELL. Attribute 1 counts BELL and attribute 2 counts ACCEPT, so the scene must end with
        // 1 and 0.
        make(t.adv->INVCOM, t.adv, GG_PLOT, 0, {"BELL <ACCEPT>"});
        GEAR* later = make(t.adv->INVCOM, t.adv, GG_PLOT, 0, {"BELL <GRABSOURCE GADDNATT 0 1 1>"});
        SETSATT(t.scene->SA, "BELL <GRABSOURCE GADDNATT 0 1 1>");
        SETSATT(t.scene->SA, "ACCEPT <GRABSOURCE GADDNATT 0 2 1>");
        SETTRIGGER(t.gb, "BELL");
        HANDLETRIGGERS(t.gb);
        EXPECT_EQ(NATTVALUE(later, 0, 1), 1);
        EXPECT_EQ(NATTVALUE(t.scene, 0, 1), 1);
        EXPECT_EQ(NATTVALUE(t.scene, 0, 2), 0) << "no script runs under the label ACCEPT";
    }
    static void init_start_once(Decisions& t) {
        // The start script adds 1 to attribute 9 of the adventure, which outlives the plots, so
        // the number of starts can be read there.
        t.series("PLOT_Count.txt",
                 "Plot\nname <Count>\nInit_Start <GRABADVENTURE GADDNATT 0 9 1>\n");
        GEAR* plot = make(t.adv->INVCOM, t.adv, GG_PLOT, 0);
        make(plot->SUBCOM, plot, GG_PLOT, 1,
             {"Init_Start <STORYLINE Next>", "Next <PLOT_Count.txt>"});
        // Advancing to sub-plot 1 runs its Init_Start, which places the plot from the file while
        // the advance is still going on. A total of 2 would mean the new plot was started when it
        // was placed and again by the advance.
        ADVANCEPLOT(t.gb, t.adv, plot, 1);
        EXPECT_EQ(NATTVALUE(t.adv, 0, 9), 1) << "the new plot placed by the sub-plot starts once";
    }
    static void moved_gear_ends_the_walk(Decisions& t) {
        GEAR* story = make(t.adv->INVCOM, t.adv, GG_STORY, 0);
        // The first arc ends the story in the middle of the trigger walk over the story's
        // contents. That moves its sibling into the adventure's list, so a walk that simply
        // followed NEXT would carry on in a different list.
        make(story->INVCOM, story, GG_PLOT, 0, {"BELL <ENDSTORY>"});
        GEAR* second = make(story->INVCOM, story, GG_PLOT, 0, {"BELL <GRABSOURCE GADDNATT 0 1 1>"});
        SETTRIGGER(t.gb, "BELL");
        HANDLETRIGGERS(t.gb);
        EXPECT_EQ(second->PARENT, t.adv);
        // A value of 0 would mean the moved plot was skipped, and 2 that it was reached from both
        // lists.
        EXPECT_EQ(NATTVALUE(second, 0, 1), 1) << "heard the trigger once, in its new list";
    }
    static void random_mecha_same_test(Decisions& t) {
        // Both mecha belong to team 2, but only the one at x = 8 stands on the map. Counting both
        // and then picking among those on the map would let the draw miss.
        GEAR* on_map = t.mecha(2, 8);
        GEAR* off_map = t.mecha(2, 0);
        SETNATT(on_map, NAG_EPISODEDATA, NAS_UID, 7);
        SETNATT(off_map, NAG_EPISODEDATA, NAS_UID, 8);
        // The choice is random, so one try proves little. If each mecha had an even chance, twenty
        // draws in a row would all give 7 only about once in a million runs (1 in 2^20).
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(FINDRANDOMMEKID(t.gb, 2), 7);
    }
    static void storyline_places_global_arcs_beyond_the_plot_setting(Decisions& t) {
        // The <= is deliberate: it makes one plot more than the setting allows, so the adventure
        // is already over the limit when STORYLINE runs.
        for (int i = 0; i <= MAX_PLOTS_PER_ADVENTURE; ++i)
            make(t.adv->INVCOM, t.adv, GG_PLOT, 0);
        t.series("PLOT_Count.txt", "Plot\nname <Count>\n");
        SETSATT(t.adv->SA, "Next <PLOT_Count.txt>");
        // The ELSE branch leaves a mark in attribute 5, so a refusal would show up even if the
        // plot count happened to agree.
        SETSATT(t.adv->SA, "Full <GRABADVENTURE GSETNATT 0 5 1>");
        const int before = t.count_in(t.adv->INVCOM, GG_PLOT);
        t.run(t.adv, "STORYLINE Next ELSE Full");
        EXPECT_EQ(NATTVALUE(t.adv, 0, 5), 0) << "not refused";
        EXPECT_EQ(t.count_in(t.adv->INVCOM, GG_PLOT), before + 1);
    }
    static void relationship_slot_zero(Decisions& t) {
        GEAR* pc = character(t.gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Hero");
        GEAR* npc = character(t.gb->MEKS, 2, 5, "Rival");
        SETNATT(pc, NAG_PERSONAL, NAS_CID, 40);
        // The score is stored on the hero under index 5, the rival's character number.
        SETNATT(pc, NAG_REACTIONSCORE, 5, 20);
        // Measured before the feud is set, so the expected result follows from the same two
        // characters and not from a fixed number.
        const int friendly = REACTIONSCORE(t.scene, pc, npc);
        // The feud is written under index 0, not under the hero's number 40, and must still count.
        // A friendly score of 20 would become -5, and one of 40 would become 0, because 15 is
        // capped at 0.
        SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
        EXPECT_EQ(REACTIONSCORE(t.scene, pc, npc), std::min(friendly - 25, 0));
    }
    static void mecha_offer_after_the_line(Decisions& t) {
        character(t.gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        // The mecha is on the player's team and has no pilot, so it can be offered to the hero.
        GEAR* mek = t.mecha(NAV_DEFPLAYERTEAM, 9, true);
        // The build information is global. The row switches the screen to Console for the one
        // script and puts the saved value back before it checks anything.
        BuildInfo saved = build_info();
        BuildInfo text = saved;
        text.screen = Screen::Console;
        set_build_info(text);
        SETSATT(t.src->SA, "Cmsg1 <NEWD 5 ACCEPT>");
        // The menu entry is chosen by its text, the full name of the mecha.
        t.fe.choose(FULLGEARNAME(mek));
        t.run(t.src, "PRINT 1");
        set_build_info(saved);
        const auto& lines = t.fe.transcript();
        // Both positions start past the end, so a message that was not printed makes the
        // comparison fail. A menu that did not open would let it pass, and the count of menus at
        // the end covers that case.
        size_t printed = lines.size(), menu = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == "MSG one") printed = i;
            if (lines[i].rfind("MENU ZONE_USAGEMENU", 0) == 0) menu = i;
        }
        EXPECT_LT(printed, menu) << "offered once the line was done\n" << t.fe.transcript_text();
        EXPECT_EQ(t.fe.menus().size(), 1u);
    }
    static void missing_guards(Decisions& t) {
        t.run(t.src, "ATTACK 7 2");
        EXPECT_TRUE(t.shown("ERROR: Team is not found at Attack. "));
        GEAR* wreck = t.mecha(2, 8);
        // Disposing of all its parts leaves the mecha on the board with nothing to take from it.
        DISPOSEGEAR(wreck->SUBCOM);
        GEAR* pc = character(t.gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        // The hero gets the talent so that SALVAGE gets as far as looking for parts and fails on
        // the empty wreck.
        SETNATT(pc, NAG_TALENT, NAS_SCAVENGER, 1);
        t.run(t.src, "SALVAGE");
        EXPECT_TRUE(t.shown("ERROR: Nothing to salvage at Salvage. "));
        std::string tr = "test";
        // These lines go straight to INVOKEEVENT because they need a null board, which run() does
        // not pass. Each has to report the missing object under its own command name and return.
        for (const char* line : {"TORD 2 SD", "GRABSOURCE GQUITLANCE", "SETNPC 5", "VICTORY"})
            INVOKEEVENT(line, nullptr, t.src, tr);
        for (const char* what : {"TOrd", "GQuitLance", "SetNPC", "Victory"})
            EXPECT_TRUE(t.shown(std::string("not found at ") + what + ". ")) << what;
        GEAR* mate = character(t.gb->MEKS, NAV_LANCEMATETEAM, 6, "Mate");
        // The scene is taken away only for the one call and put back at once, since the fixture's
        // teardown still works with this board.
        GEAR* kept = t.gb->SCENE;
        t.gb->SCENE = nullptr;
        REMOVELANCEMATE(t.gb, mate);
        t.gb->SCENE = kept;
        // Without a scene the lancemate keeps its team; it is not left half removed.
        EXPECT_EQ(team_of(mate), NAV_LANCEMATETEAM);
    }
};

// One named check. The function is a plain pointer, which is why the rows are static members that
// receive the fixture as a parameter.
struct Row {
    const char* decision;
    void (*check)(Decisions&);
};

// GoogleTest finds this function through the type's namespace and prints the sentence for a
// failing row. Without it the struct would be shown as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.decision;
}

class DecisionRows : public Decisions, public ::testing::WithParamInterface<Row> {};

// A fatal assertion inside a row returns from that row's function only, so a row must not leave
// work that TearDown does not undo behind an ASSERT.
TEST_P(DecisionRows, Holds) {
    GetParam().check(*this);
}

// To add a case, write a static function above and list it here. The sentence also becomes the
// test's name, so two rows must not differ in punctuation alone.
const Row ROWS[] = {
    {"the script limits bound a plot that inserts itself", Decisions::self_inserting_plot},
    {"a file of two gears gives its first", Decisions::one_gear_a_file},
    {"a CLEANUP cannot end its ending story again", Decisions::cleanup_ends_nothing},
    {"element numbers outside 1..8 are missing", Decisions::element_numbers_out_of_range},
    {"TIME does nothing for nothing and at most a week", Decisions::time_within_a_week},
    {"MOVEGG to a missing scene leaves the gear", Decisions::movegg_to_nowhere},
    {"DELETEFACTION 0 does nothing", Decisions::deletefaction_zero},
    {"a garrison pilot that cannot be made is skipped", Decisions::garrison_without_pilots},
    {"the plot and story in force are watched", Decisions::watched_masters},
    {"no persona: small talk and the standard menu", Decisions::nil_persona},
    {"ADDCHAT refuses a negative reply", Decisions::addchat_negative},
    {"ACCEPT does not rename the trigger", Decisions::accept_keeps_the_name},
    {"Init_Start runs once", Decisions::init_start_once},
    {"a walk whose gear moved away stops", Decisions::moved_gear_ends_the_walk},
    {"FINDRANDOMMEKID counts and picks alike", Decisions::random_mecha_same_test},
    {"STORYLINE places a global arc however many plots the adventure holds",
     Decisions::storyline_places_global_arcs_beyond_the_plot_setting},
    {"the relationship is read from slot 0", Decisions::relationship_slot_zero},
    {"the mecha offer waits for the end of the line", Decisions::mecha_offer_after_the_line},
    {"missing boards, scenes and teams are reported", Decisions::missing_guards},
};

INSTANTIATE_TEST_SUITE_P(Table, DecisionRows, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Test names may hold only letters, digits and underscores, so "TIME
                             // does nothing for nothing" becomes TIME_does_nothing_for_nothing.
                             std::string name;
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char* c = info.param.decision; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
} // namespace zk
