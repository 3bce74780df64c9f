/*
 * Checks the scripted front end used to test menus, and what the routines return when no front end
 * is installed. A test queues its answers first, and menus, key reads and prompts then take them
 * in order. An answer that does not fit, or an empty queue, cancels the request and marks the
 * script as failed, while a transcript records what was shown. Tests outside the fixture install
 * and remove the front end themselves.
 */
#include "core/gears.h"
#include "frontend/menus.h"
#include "frontend/scripted.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class ScriptedTest : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    RPGMENU* menu = nullptr;
    void SetUp() override {
        install_frontend(&fe);
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
        ADDRPGMENUITEM(menu, "Yes", 1);
        ADDRPGMENUITEM(menu, SUBITEM_MARK + "More", 2);
        ADDRPGMENUITEM(menu, "No", -1);
    }
    void TearDown() override {
        DISPOSERPGMENU(menu);
        install_frontend(nullptr);
        clear_console_history();
    }
};

TEST_F(ScriptedTest, AnswersComeInScriptOrder) {
    // An item is chosen by its text without the continuation mark, so "More" finds the second one.
    fe.choose("More").choose_value(-1).key('k').type("Bob").cancel();
    EXPECT_EQ(SELECTMENU(menu), 2);
    EXPECT_EQ(menu->SELECTITEM, 2);
    // This -1 is the value of "No". A cancelled menu returns -1 too, so only the state of the
    // script tells the two apart.
    EXPECT_EQ(SELECTMENU(menu), -1);
    EXPECT_EQ(RPGKEY(), 'k');
    // The flag starts as true to show that a normal answer clears it. An empty text alone would
    // not reveal a cancel.
    bool cancelled = true;
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "", &cancelled), "Bob");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(GETSTRINGFROMUSER("Again?", {}, "", &cancelled), "");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(fe.script_done());
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    ASSERT_EQ(fe.menus().size(), 2u);
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{"Yes", "More", "No"}));
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{1, 2, -1}));
}

TEST_F(ScriptedTest, RunningDryCancelsAndFailsWithTheTranscript) {
    DIALOGMSG("Hello there");
    EXPECT_EQ(SELECTMENU(menu), -1);
    EXPECT_TRUE(fe.failed());
    EXPECT_EQ(fe.failure(), "script ran dry at a menu");
    const std::string t = fe.transcript_text();
    EXPECT_NE(t.find("MSG Hello there"), std::string::npos);
    EXPECT_NE(t.find("MENU ZONE_MENU: [Yes=1] [More=2] [No=-1]"), std::string::npos) << t;
    // 27 is the Escape key, the answer given when there is nothing left to play back.
    EXPECT_EQ(RPGKEY(), 27);
    bool cancelled = false;
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "", &cancelled), "");
    EXPECT_TRUE(cancelled);
}

TEST_F(ScriptedTest, AnswersThatDoNotFitFailTheTest) {
    struct Case {
        const char* what;
        void (*script)(ScriptedFrontEnd&);
    } cases[] = {
        {"unknown text", [](ScriptedFrontEnd& f) { f.choose("Maybe"); }},
        {"unknown value", [](ScriptedFrontEnd& f) { f.choose_value(7); }},
        {"typing into a menu", [](ScriptedFrontEnd& f) { f.type("x"); }},
        {"unbound key", [](ScriptedFrontEnd& f) { f.key('z'); }},
    };
    for (const Case& c : cases) {
        // Each case has its own front end, so a failure recorded in one cannot make the next one
        // pass.
        ScriptedFrontEnd f;
        install_frontend(&f);
        c.script(f);
        EXPECT_EQ(SELECTMENU(menu), -1) << c.what;
        EXPECT_TRUE(f.failed()) << c.what;
    }
    // The last front end of the loop is gone by now, so the installed pointer must go back to the
    // fixture's own.
    install_frontend(&fe);
}

TEST_F(ScriptedTest, EscapeCancelsOnlyMenusThatAllowIt) {
    fe.key(27);
    EXPECT_EQ(SELECTMENU(menu), -1);
    EXPECT_FALSE(fe.failed());
    // Where cancelling is not allowed, Escape is an answer that does not fit: the menu still
    // returns -1, but the script fails.
    menu->MODE = RPMNOCANCEL;
    fe.key(27);
    EXPECT_EQ(SELECTMENU(menu), -1);
    EXPECT_TRUE(fe.failed());
}

TEST(ConsoleHistory, KeepsTheNewest240Lines) {
    ScriptedFrontEnd fe;
    install_frontend(&fe);
    DIALOGMSG("   ");
    EXPECT_EQ(CONSOLE_HISTORY, nullptr); // blank messages are dropped
    for (int i = 1; i <= 250; ++i)
        DIALOGMSG("  line " + std::to_string(i));
    EXPECT_EQ(NUMSATTS(CONSOLE_HISTORY), 240);
    EXPECT_EQ(CONSOLE_HISTORY->INFO, "> line 11");
    EXPECT_EQ(LASTSATT(CONSOLE_HISTORY)->INFO, "> line 250");
    clear_console_history();
    EXPECT_EQ(CONSOLE_HISTORY, nullptr);
    install_frontend(nullptr);
}

// Without a front end the calls must return as if the user had cancelled, and not wait for input
// or use a null pointer.
TEST(NoFrontEnd, RoutinesGiveNeutralResults) {
    install_frontend(nullptr);
    DIALOGMSG("nobody listens");
    EXPECT_EQ(RPGKEY(), 27);
    EXPECT_EQ(MSGSTRING("X"), "");
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    ADDRPGMENUITEM(m, "a", 3);
    EXPECT_EQ(SELECTMENU(m), -1);
    EXPECT_EQ(SELECTFILE(m), "");
    DISPOSERPGMENU(m);
    bool cancelled = false;
    EXPECT_EQ(GETSTRINGFROMUSER("?", {}, "", &cancelled), "");
    EXPECT_TRUE(cancelled);
}

} // namespace
} // namespace zk
