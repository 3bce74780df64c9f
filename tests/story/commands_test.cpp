/*
 * Runs lines of the story script and checks what they leave behind: attributes on gears, messages,
 * menu items, kept texts, map tiles and blast records. Most tests pass a line to run with a
 * console or gate gear as its source, whose msg entries are the texts that PRINT shows. Conditions
 * are read from the printed word, since the ELSE branch jumps to a stored script that prints a
 * different text. The commands work through globals such as GRABBED_GEAR, I_NPC, INTMENU and
 * ATTACK_HISTORY, so tests that depend on one set or clear it first. Memo browsing is driven by
 * queued menu choices and checked in the front end's transcript.
 */
#include "story/commands_attr.h"
#include "story/commands_msg.h"
#include "story/phrases.h"

#include "core/config.h"
#include "story_fixture.h"
#include "world/attackreport.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

class Commands : public StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        // The msg entries are plain texts, while Msg and Alt hold script. A command that is given
        // one of those two labels works with the script stored there, not with the word itself.
        src = make(scene->INVCOM, scene, GG_PROP, 0,
                   {"NAME <Console>", "msg1 <one>", "msg2 <two>", "msg3 <three>", "Msg <PRINT 1>",
                    "Alt <PRINT 2>"});
    }
    // Returns only the messages that this line added, by skipping as many as there were before it
    // ran. Earlier output in the same test therefore doesn't disturb the comparison.
    std::vector<std::string> printed(const std::string& line) {
        const size_t before = messages().size();
        run(src, line);
        const auto all = messages();
        return std::vector<std::string>(all.begin() + before, all.end());
    }
};

TEST_F(Commands, NumericAttributesOfTheGrabbedGear) {
    run(src, "GRABSOURCE GADDNATT 0 1 5 GADDNATT 0 1 5");
    EXPECT_EQ(NATTVALUE(src, 0, 1), 10);
    // Setting a value to 0 removes the whole entry, so the lookup gives null and not an entry
    // holding 0.
    run(src, "GRABSOURCE GSETNATT 0 1 0");
    EXPECT_EQ(FINDNATT(src->NA, 0, 1), nullptr);
    // Without a grabbed gear the values are still read, so the line stays in step.
    GRABBED_GEAR = nullptr;
    // The value to set is itself a function with two arguments, so "0 1 GNATT 2 2" must be
    // consumed in full before PRINT is reached as a command.
    EXPECT_EQ(printed("GSETNATT 0 1 GNATT 2 2 PRINT 1"), std::vector<std::string>{"one"});
}

TEST_F(Commands, StatisticsAndStringAttributes) {
    // Slot 2 becomes 7 + 3 = 10. Slots 9 and 0 lie outside the range 1 to 8, and the loop below
    // shows that writing to them changed none of the neighbours.
    run(src, "GRABSOURCE GSETSTAT 2 7 GADDSTAT 2 3 GSETSTAT 9 4 GADDSTAT 0 1");
    EXPECT_EQ(src->STAT[2], 10);
    for (int s : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(src->STAT[s], 0) << s;
    // 10 + 40000 doesn't fit a signed 16-bit value, so the sum stops at 32767 and doesn't wrap to
    // a negative number.
    run(src, "GRABSOURCE GADDSTAT 2 40000");
    EXPECT_EQ(src->STAT[2], 32767);
    // GSETSATT stores the text found under the label Msg, not the word "Msg". A label that the
    // source lacks gives an empty text, and that removes SIGN.
    run(src, "GRABSOURCE GSETSATT SIGN Msg");
    EXPECT_EQ(SATTVALUE(src->SA, "SIGN"), "PRINT 1");
    run(src, "GRABSOURCE GSETSATT SIGN Nothing");
    EXPECT_EQ(FINDSATT(src->SA, "SIGN"), nullptr);
}

TEST_F(Commands, Comparisons) {
    struct Case {
        const char* line;
        bool holds;
    };
    // IFG is strict, so 3 against 3 fails, and IF# holds for unequal numbers. The entries without
    // numbers show the answer for an empty setting: no grabbed gear, no key item, and no gear that
    // objects.
    const Case cases[] = {
        {"IFG 3 3", false},     {"IFG 4 3", true},
        {"IF# 3 3", false},     {"IF# 3 4", true},
        {"IF= 3 3", true},      {"IFKEYITEM 0", false},
        {"IFGEXISTS", false},   {"IFSTORYLESS", true},
        {"IFFACTION 3", false}, {"IFNOOBJECTIONS X 1", true},
    };
    for (const auto& c : cases) {
        // Cleared in each round because IFGEXISTS expects that nothing is grabbed.
        GRABBED_GEAR = nullptr;
        // If the condition holds, "ELSE Alt" is stepped over and PRINT 1 shows "one". If it fails,
        // the script under Alt replaces the rest of the line, so "two" appears alone.
        const std::string line = std::string(c.line) + " ELSE Alt PRINT 1";
        EXPECT_EQ(printed(line), std::vector<std::string>{c.holds ? "one" : "two"}) << c.line;
    }
}

TEST_F(Commands, ObjectionsAreBlocks) {
    // The label asked for is the word joined to the number, PERMIT and 3 giving PERMIT3. A gear of
    // the adventure that answers BLOCK makes the condition fail, while PERMIT4 finds no answer and
    // passes.
    make(adv->INVCOM, adv, GG_PLOT, 0, {"PERMIT3 <BLOCK>"});
    EXPECT_EQ(printed("IFNOOBJECTIONS PERMIT 3 ELSE Alt PRINT 1"), std::vector<std::string>{"two"});
    EXPECT_EQ(printed("IFNOOBJECTIONS PERMIT 4 ELSE Alt PRINT 1"), std::vector<std::string>{"one"});
}

TEST_F(Commands, KeyItemsAreCarriedByThePlayerSide) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Pilot");
    GEAR* key = make(pc->INVCOM, pc, GG_SWAG, 0);
    SETNATT(key, NAG_NARRATIVE, NAS_NID, 6);
    GEAR* foe = character(gb->MEKS, NAV_DEFENEMYTEAM, 0, "Foe");
    // Id 7 does exist on the board, but on the enemy's team, so the search must look at the side
    // as well as the number.
    SETNATT(foe, NAG_NARRATIVE, NAS_NID, 7);
    EXPECT_EQ(printed("IFKEYITEM 6 ELSE Alt PRINT 1"), std::vector<std::string>{"one"});
    EXPECT_EQ(printed("IFKEYITEM 7 ELSE Alt PRINT 1"), std::vector<std::string>{"two"});
}

TEST_F(Commands, TeamOrders) {
    GEAR* a = character(gb->MEKS, 2, 0, "A");
    GEAR* b = character(gb->MEKS, 2, 0, "B");
    GEAR* c = character(gb->MEKS, 3, 0, "C");
    // GO reads two coordinates and gives the same order and target to each member of team 2. The
    // character of team 3 shows that others are left alone.
    run(src, "TORD 2 GO 10 20");
    for (GEAR* g : {a, b}) {
        EXPECT_EQ(NATTVALUE(g, NAG_EPISODEDATA, NAS_ORDERS), NAV_GOTOSPOT);
        EXPECT_EQ(NATTVALUE(g, NAG_LOCATION, NAS_GX), 10);
        EXPECT_EQ(NATTVALUE(g, NAG_LOCATION, NAS_GY), 20);
    }
    EXPECT_EQ(NATTVALUE(c, NAG_LOCATION, NAS_GX), 0);
    // The order word also works in lower case. This order reads a single number, the target, where
    // GO reads two.
    run(src, "TORD 3 fol 4");
    EXPECT_EQ(NATTVALUE(c, NAG_EPISODEDATA, NAS_ORDERS), NAV_FOLLOW);
    EXPECT_EQ(NATTVALUE(c, NAG_EPISODEDATA, NAS_ATARGET), 4);

    // An unknown order reads no arguments, so 10 and 20 are left on the line and are then reported
    // as unknown commands themselves. The second report starts at index 4, hence the check for at
    // least 8 messages.
    const auto shownby = printed("TORD 3 XYZ 10 20");
    EXPECT_EQ(NATTVALUE(c, NAG_EPISODEDATA, NAS_ORDERS), NAV_FOLLOW) << "nothing set";
    ASSERT_GE(shownby.size(), 8u);
    EXPECT_EQ(shownby[0], "ERROR: Unknown ASL command. In \"Console\", ASL:\"10\", ");
    EXPECT_EQ(shownby[4], "ERROR: Unknown ASL command. In \"Console\", ASL:\"20\", ");
}

TEST_F(Commands, ComposeAndGoto) {
    // The label is built from the word and the number, HELLO and 3 giving HELLO3, and receives the
    // script stored under Msg.
    run(src, "COMPOSE HELLO 3 Msg");
    EXPECT_EQ(SATTVALUE(src->SA, "HELLO3"), "PRINT 1");
    run(src, "COMPOSE HELLO 3 Alt");
    EXPECT_EQ(SATTVALUE(src->SA, "HELLO3"), "PRINT 1") << "the older handler keeps precedence";
    // GOTO replaces what is left of the line, so PRINT 3 never runs. With an unknown label the
    // rest is dropped too, and nothing is printed.
    EXPECT_EQ(printed("GOTO Alt PRINT 3"), std::vector<std::string>{"two"});
    EXPECT_EQ(printed("GOTO Nowhere PRINT 3"), std::vector<std::string>{});

    std::string t;
    // Both commands look up a label on the source gear, so with a null source they report an
    // error.
    INVOKEEVENT("GOTO Alt", gb, nullptr, t);
    INVOKEEVENT("COMPOSE X 1 Msg", gb, nullptr, t);
    EXPECT_TRUE(shown("ERROR: Source is not found at Goto. "));
    EXPECT_TRUE(shown("ERROR: . Source is not found at Compose"));
}

TEST_F(Commands, ExperienceIsSharedByLeadership) {
    std::vector<GEAR*> team;
    for (int i = 0; i < 4; ++i)
        team.push_back(character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Crew"));
    // With four members and a Leadership of 3 on one of them, 100 points give 50 to each. At 7
    // each member gets the full 100, which brings the total to 50 + 100 = 150.
    SETNATT(team[0], NAG_SKILL, NAS_LEADERSHIP, 3);
    fe.set_message("AS_XPV", "Everyone gains # XP.");
    EXPECT_EQ(printed("XPV 100"), std::vector<std::string>{"Everyone gains 50 XP."});
    for (GEAR* g : team)
        EXPECT_EQ(NATTVALUE(g, NAG_EXPERIENCE, NAS_TOTALXP), 50);
    SETNATT(team[0], NAG_SKILL, NAS_LEADERSHIP, 7);
    run(src, "XPV 100");
    EXPECT_EQ(NATTVALUE(team[1], NAG_EXPERIENCE, NAS_TOTALXP), 150);
}

TEST_F(Commands, SkillLevels) {
    GEAR* pc = character(gb->MEKS, 2, 4, "Trainee");
    SETNATT(pc, NAG_SKILL, 1, 3);
    SETNATT(pc, NAG_SKILL, 2, 9);
    // GSKILLLEVEL brings the known skills to one common level whatever they were: 3 and 9 both
    // become 5 for an argument of 14. A very low argument stops at level 1, so no known skill
    // drops to zero.
    run(src, "GRABNPC 4 GSKILLLEVEL 14");
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 1), 5);
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 2), 5);
    run(src, "GRABNPC 4 GSKILLLEVEL -30");
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 2), 1);
    SETNATT(pc, NAG_SKILL, 1, 3);
    SETNATT(pc, NAG_SKILL, 2, 10);
    // GABSOLUTELEVEL, unlike GSKILLLEVEL, keeps the stronger skill ahead of the weaker one: 3
    // becomes 1 and 10 becomes 5.
    run(src, "GRABNPC 4 GABSOLUTELEVEL 15");
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 1), 1);
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 2), 5);
}

TEST_F(Commands, RenownLost) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Hero");
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 40);
    // The loss depends on the present value and comes to a quarter in both cases: 40 falls by 10,
    // and 20 falls by 5.
    run(src, "LOSERENOWN");
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED), 30);
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 20);
    run(src, "LOSERENOWN");
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED), 15);
}

TEST_F(Commands, BondsFormOnlyOnce) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Hero");
    GEAR* npc = character(gb->MEKS, 0, 5, "Friend");
    // A character who is already bonded must come through BONDWITH unchanged, with the reaction
    // score untouched as well.
    SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
    SETNATT(pc, NAG_REACTIONSCORE, 5, 30000); // a reaction score of 100
    run(src, "BONDWITH 5");
    EXPECT_EQ(NATTVALUE(npc, NAG_RELATIONSHIP, 0), NAV_ARCHALLY);
    EXPECT_EQ(NATTVALUE(pc, NAG_REACTIONSCORE, 5), 30000);
    SETNATT(npc, NAG_RELATIONSHIP, 0, 0);
    fe.set_message("BONDING_ALLY", "# will stand by you.");
    fe.set_message("BONDING_LOVE", "# loves you.");
    // At reaction 100 the two rolls bond more often than not; each failed try only
    // warms the reaction, and once bonded nothing more changes.
    int tries = 0;
    // The outcome of each try is random, so the loop runs until a bond appears. The limit of 100
    // keeps the test from running forever if none does.
    while (NATTVALUE(npc, NAG_RELATIONSHIP, 0) == 0 && tries < 100) {
        run(src, "BONDWITH 5");
        ++tries;
    }
    const int32_t bond = NATTVALUE(npc, NAG_RELATIONSHIP, 0);
    ASSERT_TRUE(bond == NAV_ARCHALLY || bond == NAV_LOVER) << tries << " tries";
    // Either kind of bond is accepted, but the message has to fit the kind that was formed, with
    // the character's name in place of the #.
    EXPECT_TRUE(shown(bond == NAV_LOVER ? "Friend loves you." : "Friend will stand by you."));
    const int32_t reaction = NATTVALUE(pc, NAG_REACTIONSCORE, 5);
    run(src, "BONDWITH 5");
    EXPECT_EQ(NATTVALUE(npc, NAG_RELATIONSHIP, 0), bond);
    EXPECT_EQ(NATTVALUE(pc, NAG_REACTIONSCORE, 5), reaction);
}

TEST_F(Commands, MapTiles) {
    // Terrain 43 is not taken as given but stored as 1, whereas 3 is kept below. The second
    // command names column 0, which is off the map.
    run(src, "DRAWTERR 5 5 43 DRAWTERR 0 5 3");
    EXPECT_EQ(gb->MAP(5, 5).TERR, 1);
    // Marked visible by hand, so that the next DRAWTERR can be seen to hide a tile whose terrain
    // it changes.
    gb->MAP(5, 5).VISIBLE = true;
    run(src, "DRAWTERR 5 5 3");
    EXPECT_EQ(gb->MAP(5, 5).TERR, 3);
    EXPECT_FALSE(gb->MAP(5, 5).VISIBLE);
    run(src, "MAGICMAP");
    EXPECT_TRUE(gb->MAP(50, 50).VISIBLE);
    run(src, "SOUNDEFFECT chime.wav");
    EXPECT_NE(fe.transcript_text().find("SOUND chime.wav"), std::string::npos);
}

TEST_F(Commands, BombBlastsTheMap) {
    // The history is a global list and its lines are counted below, so entries from earlier tests
    // have to go first.
    CLEARATTACKHISTORY();
    run(src, "BOMB");
    // A blast of radius 8 leaves an animation line for every tile it reached.
    int lines = 0;
    for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
        ++lines;
    EXPECT_GE(lines, 9);
    EXPECT_FALSE(shown("not available"));
    // Emptied again so that the null check at the end proves that BOMB without a board added
    // nothing.
    CLEARATTACKHISTORY();
    std::string t = "test";
    INVOKEEVENT("BOMB", nullptr, src, t); // no board: nothing to blast
    EXPECT_EQ(ATTACK_HISTORY, nullptr);
}

TEST_F(Commands, PrintAndSay) {
    // The source has no msg7, so PRINT 7 shows nothing, not even an empty line, and the script
    // goes on with PRINT 1.
    EXPECT_EQ(printed("PRINT 7 PRINT 1"), std::vector<std::string>{"one"});
    EXPECT_EQ(printed("SAY 2"), std::vector<std::string>{"two"}) << "outside a conversation";
    fe.set_message("GOLD", "You have # credits.");
    EXPECT_EQ(printed("VMSG GOLD 12"), std::vector<std::string>{"You have 12 credits."});
    EXPECT_EQ(printed("VMSG NOSUCHKEY 12"), std::vector<std::string>{});
}

TEST_F(Commands, KeptTexts) {
    // MEMO, NEWS and EMAIL are kept on the source gear, one text each. HISTORY goes to the
    // adventure under a numbered label, so a second entry is added beside the first.
    run(src, "MEMO 1 NEWS 2 EMAIL 3 HISTORY 1 HISTORY 2");
    EXPECT_EQ(SATTVALUE(src->SA, "MEMO"), "one");
    EXPECT_EQ(SATTVALUE(src->SA, "NEWS"), "two");
    EXPECT_EQ(SATTVALUE(src->SA, "EMAIL"), "three");
    EXPECT_EQ(SATTVALUE(adv->SA, "HISTORY1"), "one");
    EXPECT_EQ(SATTVALUE(adv->SA, "HISTORY2"), "two");
    // There is no msg9, so both commands get an empty text. MEMO then deletes what was kept, while
    // NEWS leaves the old text standing.
    run(src, "MEMO 9 NEWS 9");
    EXPECT_EQ(FINDSATT(src->SA, "MEMO"), nullptr) << "an empty memo removes it";
    EXPECT_EQ(SATTVALUE(src->SA, "NEWS"), "two");
}

TEST_F(Commands, SpeakingAsAnotherCharacter) {
    // The three characters are in the scene's own list and not among the board's gears, so SETNPC
    // has to find the ids 5 and 6 there.
    GEAR* first = character(scene->INVCOM, 0, 4, "First");
    first->PARENT = scene;
    GEAR* other = character(scene->INVCOM, 0, 5, "Other");
    other->PARENT = scene;
    GEAR* third = character(scene->INVCOM, 0, 6, "Third");
    third->PARENT = scene;
    // The personal word of the speaker tells who spoke.
    SETNATT(other, NAG_CHARDESCRIPTION, NAS_LAWFUL, 50);
    SETNATT(third, NAG_CHARDESCRIPTION, NAS_LAWFUL, -50);
    // The word that %JG turns into depends on the speaker's traits: Other at +50 gets the PGT2+
    // word, and Third at -50 the PGT2- word. The kept EMAIL thus shows who was speaking.
    for (const char* l : {"PGT1- <first>", "PGT2+ <other>", "PGT2- <third>"})
        STORESATT(I18N_GENDERTRAITS_M1, l);
    SETSATT(src->SA, "msg1 <%JG>");
    SETSATT(src->SA, "msg2 <%JG>");
    I_NPC = first;
    // SETNPC changes the partner for the rest of this line only. Once the line is done the old
    // partner is back and the saved pointer is null again.
    run(src, "SETNPC 5 EMAIL 2");
    EXPECT_EQ(SATTVALUE(src->SA, "EMAIL"), "other");
    EXPECT_EQ(I_NPC, first);
    EXPECT_EQ(I_NPC_ORG, nullptr);
    // The second SETNPC must not overwrite the saved partner. If it did, Other would be restored
    // at the end and not First.
    run(src, "SETNPC 5 SETNPC 6 EMAIL 1");
    EXPECT_EQ(SATTVALUE(src->SA, "EMAIL"), "third");
    EXPECT_EQ(I_NPC, first) << "the very first partner comes back";
    run(src, "SETNPC 0");
    EXPECT_TRUE(shown("ERROR: NPC not found. "));
    // The partner and the trait list are both globals, so they are reset before the next test can
    // meet them.
    I_NPC = nullptr;
    DISPOSESATT(I18N_GENDERTRAITS_M1);
}

TEST_F(Commands, RepliesNeedAConversation) {
    // The leading blanks are there to be trimmed; the menu item below begins with "Tell".
    SETSATT(src->SA, "PROMPT3 <   Tell me more.>");
    run(src, "ADDCHAT 3");
    EXPECT_TRUE(shown("ERROR: IntMenu or Source is not found at AddChat. "));
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INTERACTMENU);
    INTMENU = menu;
    ADDRPGMENUITEM(menu, "Goodbye", CMD_QUIT);
    // Reply 8 has no PROMPT8 on the source and adds no item, so the menu holds just Goodbye and
    // reply 3. The item's value is the reply number.
    run(src, "ADDCHAT 3 ADDCHAT 8");
    ASSERT_EQ(menu->NUMITEM, 2);
    EXPECT_EQ(menu->FIRSTITEM->NEXT->MSG, "Tell me more.");
    EXPECT_EQ(menu->FIRSTITEM->NEXT->VALUE, 3);
    // With this switch on, the reply stands at the head of the menu and not behind Goodbye. The
    // switch is global, so it is turned off straight after the call.
    CHEAT_CHAT_REVERSESORT = true;
    run(src, "ADDCHAT 3");
    CHEAT_CHAT_REVERSESORT = false;
    EXPECT_EQ(menu->FIRSTITEM->VALUE, 3);
    // While a conversation menu is set, SAY writes to CHAT_MESSAGE. Without one it prints an
    // ordinary message, as PrintAndSay shows.
    run(src, "SAY 1");
    EXPECT_EQ(CHAT_MESSAGE, "one");
    // The global is cleared before the menu is freed, so that it never points at freed memory.
    INTMENU = nullptr;
    DISPOSERPGMENU(menu);
}

TEST_F(Commands, YesNoQuestions) {
    // The three numbers are the question, the text for yes and the text for no. Choosing "two"
    // therefore makes the condition hold, and choosing "three" takes the ELSE branch.
    fe.choose("two");
    EXPECT_EQ(printed("IFYESNO 1 2 3 ELSE Alt PRINT 1"), std::vector<std::string>{"one"});
    fe.choose("three");
    EXPECT_EQ(printed("IFYESNO 1 2 3 ELSE Alt PRINT 1"), std::vector<std::string>{"two"});
    ASSERT_GE(fe.menus().size(), 2u);
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{"two", "three"}));
    // The question can't be cancelled, since the script needs one of the two answers to go on.
    EXPECT_EQ(fe.menus()[0].mode, RPMNOCANCEL);
    fe.cancel();
    run(src, "ALERT 1");
    EXPECT_EQ(fe.menus().back().texts, std::vector<std::string>{""});
    EXPECT_FALSE(fe.failed()) << fe.failure();
}

// The console made by the base fixture has no MEMO or EMAIL, so the pages counted here come only
// from what each test adds.
class MemoBrowser : public Commands {};

TEST_F(MemoBrowser, NextAndPrevWrapAround) {
    // Memos are gathered from the scene's gears, from their subcomponents and from the adventure's
    // plots. A gear gives only its first MEMO, so the total is 3 and not 4.
    GEAR* a = make(scene->INVCOM, scene, GG_PROP, 0, {"MEMO <first memo>"});
    make(a->SUBCOM, a, GG_PROP, 0, {"MEMO <second memo>"});
    make(adv->INVCOM, adv, GG_PLOT, 0, {"MEMO <third memo>", "MEMO <not this one>"});
    CHEAT_DISPLAY_MEMONUMBER = true;
    // The browser opens on page 1. Value 2 steps back and wraps to page 3, value 1 steps forward
    // and wraps to page 1, the + key also steps forward to page 2, and the cancel closes it.
    fe.choose_value(2).choose_value(1).key('+').cancel();
    BROWSEMEMOTYPE(gb, "MEMO");
    CHEAT_DISPLAY_MEMONUMBER = false;
    std::vector<std::string> pages;
    for (const auto& l : fe.transcript())
        if (l.rfind("GAMEMSG ZONE_MEMOTEXT", 0) == 0) pages.push_back(l.substr(l.find(": ") + 2));
    const std::vector<std::string> want = {"(1/3) first memo", "(3/3) third memo",
                                           "(1/3) first memo", "(2/3) second memo"};
    EXPECT_EQ(pages, want);
    EXPECT_FALSE(fe.failed()) << fe.failure();
}

TEST_F(MemoBrowser, NothingKept) {
    // With nothing kept, stepping forward draws the same placeholder page again, which gives two
    // equal pages before the cancel.
    fe.choose_value(1).cancel();
    BROWSEMEMOTYPE(gb, "EMAIL");
    std::vector<std::string> pages;
    for (const auto& l : fe.transcript())
        if (l.rfind("GAMEMSG ZONE_MEMOTEXT", 0) == 0) pages.push_back(l.substr(l.find(": ") + 2));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_NE(pages[0].find("EMAIL_None"), std::string::npos);
}

} // namespace
} // namespace zk

namespace zk {
namespace {

// Fixture for conditions on a grabbed character. Its helper grabs id 5 afresh for each question,
// so a test can change that character between two calls.
class GrabbedConditions : public testing::StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        src = testing::make(
            scene->INVCOM, scene, GG_PROP, 0,
            {"NAME <Gate>", "msg1 <yes>", "msg2 <no>", "No <PRINT 2>", "Where <harbour night>"});
    }
    // Only the last new message counts, so other output from the condition does no harm. If the
    // line prints nothing at all, the answer is false.
    bool holds(const std::string& condition) {
        const size_t before = messages().size();
        run(src, "GRABNPC 5 " + condition + " ELSE No PRINT 1");
        const auto all = messages();
        return all.size() > before && all.back() == "yes";
    }
};

TEST_F(GrabbedConditions, StateOfTheGrabbedGear) {
    GEAR* npc = testing::character(gb->MEKS, 2, 5, "Guard");
    EXPECT_TRUE(holds("IFGEXISTS"));
    EXPECT_TRUE(holds("IFGOK"));
    EXPECT_TRUE(holds("IFGINPLAY"));
    // Column 0 means off the map. That ends being in play, but the character is still undamaged,
    // so the two conditions are shown to be independent.
    SETNATT(npc, NAG_LOCATION, NAS_X, 0);
    EXPECT_FALSE(holds("IFGINPLAY")) << "off the map";
    EXPECT_TRUE(holds("IFGOK"));
    SETNATT(npc, NAG_DAMAGE, NAS_STRUCDAMAGE, 32000);
    EXPECT_FALSE(holds("IFGOK")) << "destroyed";
    MARK_GG_DISPOSEGEAR(npc);
    EXPECT_FALSE(holds("IFGEXISTS")) << "a gear to be freed counts as none";
}

TEST_F(GrabbedConditions, QuestionsForTheStoryModules) {
    GEAR* pc = testing::character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    GEAR* guard = testing::character(gb->MEKS, 2, 5, "Guard");
    // These two fail first because the player has no romance type and the scene no TYPE yet. The
    // same questions hold once both are filled in below.
    EXPECT_FALSE(holds("IFGSEXY")) << "a player attracted to no one";
    EXPECT_FALSE(holds("IFSCENE Where"));
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE, NAV_RT_ANYONE);
    SETNATT(guard, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
    // The scene's words differ from "harbour night" in order and in case, and IFSCENE still
    // matches them.
    SETSATT(scene->SA, "TYPE <Night Harbour>");
    EXPECT_TRUE(holds("IFGSEXY"));
    EXPECT_TRUE(holds("IFGARCHENEMY"));
    EXPECT_FALSE(holds("IFGARCHALLY"));
    EXPECT_TRUE(holds("IFSCENE Where"));
    EXPECT_FALSE(holds("IFSCENE No"));
}

} // namespace
} // namespace zk
