// The conversation loop on the scripted front end: greetings, the built-in replies,
// joining and leaving the lance, patience and the time before the next talk.
#include "story/conversation.h"

#include "core/buildinfo.h"
#include "core/messages.h"
#include "core/random.h"
#include "frontend/menus.h"
#include "rules/ruledefs.h"
#include "story/reaction.h"
#include "story_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk {
namespace {

using testing::character;
using testing::make;

// Puts the player character, id 1, and Vessa, id 5 on team 2, on the board. Each test queues menu
// choices on the front end before it calls HANDLEINTERACT, which runs the whole talk in one call.
class Conversation : public testing::StoryTest {
  protected:
    GEAR* pc = nullptr;
    GEAR* npc = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        i18nmsg_init();
        pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        npc = character(gb->MEKS, 2, 5, "Vessa");
        make(scene->SUBCOM, scene, GG_TEAM, 2);
        // Each message is set to its own key, so CHAT_MESSAGE shows directly which answer was
        // chosen.
        for (const char* key :
             {"JOIN_JOIN", "JOIN_REFUSE", "JOIN_BUSY", "JOIN_NOPOINT", "QUIT_LANCE"})
            fe.set_message(key, key);
    }
    void TearDown() override {
        i18nmsg_fini();
        StoryTest::TearDown();
    }
    // The reply texts of the menu shown N-th.
    std::vector<std::string> replies(size_t n) const {
        // An index past the last menu gives an empty list, so a talk that showed too few menus
        // fails the comparison and doesn't read out of bounds.
        return n < fe.menus().size() ? fe.menus()[n].texts : std::vector<std::string>{};
    }
    // Sets the stored reaction so that the score is exactly REACT (compatibility of two
    // plain characters aside).
    void react(int score) {
        // The stored part is zeroed first, so that base holds only what the other influences add.
        // With a base of 5, for instance, a wanted score of 60 stores 55. Whatever else affects
        // the score, such as a relationship, has to be set before this call.
        SETNATT(pc, NAG_REACTIONSCORE, 5, 0);
        const int base = REACTIONSCORE(scene, pc, npc);
        SETNATT(pc, NAG_REACTIONSCORE, 5, score - base);
    }
};

TEST_F(Conversation, AGreetingOffersChatAndJoinAndTheCharacterJoins) {
    GEAR* persona = make(scene->SUBCOM, scene, GG_PERSONA, 5, {"GREETING <NEWCHAT>"});
    SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
    react(100);
    // The first choice asks the character to join; -1 then ends the talk at the next menu.
    fe.choose_value(CMD_JOIN).choose_value(-1);
    HANDLEINTERACT(gb, pc, npc, persona);
    EXPECT_EQ(replies(0), (std::vector<std::string>{"Chat", "Join", "Goodbye"}));
    EXPECT_EQ(CHAT_MESSAGE, "JOIN_JOIN");
    EXPECT_EQ(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    ASSERT_NE(gb->TRIG, nullptr);
    // The trigger is NU followed by the number of the team that was left, here 2.
    EXPECT_EQ(gb->TRIG->INFO, "NU2") << "its old team lost a member";
    EXPECT_EQ(INTMENU, nullptr);
    EXPECT_EQ(I_NPC, nullptr);
    EXPECT_TRUE(fe.script_done()) << fe.transcript_text();

    // The lance mate's persona lies in the scene: an idle remark and the standard menu,
    // now with Quit Lance instead of Join.
    SETSATT(persona->SA, "GREETING <PRINT 1>");
    fe.choose_value(CMD_QUIT).choose_value(-1);
    // The first talk set a time for the next one. It is cleared so that the second talk doesn't
    // count as coming too soon.
    SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 0);
    HANDLEINTERACT(gb, pc, npc, persona);
    // The first talk showed menus 0 and 1, so index 2 is the opening menu of the second talk.
    EXPECT_EQ(replies(2), (std::vector<std::string>{"Chat", "Quit Lance", "Goodbye"}));
    EXPECT_EQ(CHAT_MESSAGE, "QUIT_LANCE");
    EXPECT_NE(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    EXPECT_EQ(SATTVALUE(npc->SA, "TEAMDATA"), "Ally");
}

TEST_F(Conversation, JoiningNeedsLikingAFreeHandAndLancePoints) {
    struct Case {
        const char* name;
        int react;
        bool nojoin;
        bool lance_in_use;
        const char* answer;
    };
    // Base Charm 10: the character must score at least 30, and the player's 2 lance
    // points hold one more character while nobody else is in the lance.
    const Case cases[] = {{"disliked", 29, false, false, "JOIN_REFUSE"},
                          {"busy", 60, true, false, "JOIN_BUSY"},
                          {"no lance points", 60, false, true, "JOIN_NOPOINT"}};
    SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        react(c.react);
        // This character stays on the board after the round, so a row that uses it has to come
        // last, or it would take up the lance points of later rows.
        if (c.lance_in_use) character(gb->MEKS, NAV_LANCEMATETEAM, 6, "Old Friend");
        GEAR* persona =
            make(scene->SUBCOM, scene, GG_PERSONA, 5,
                 {c.nojoin ? "GREETING <NEWCHAT NOJOIN ADDCHAT 1>" : "GREETING <NEWCHAT>"});
        SETSATT(persona->SA, "PROMPT1 <Join us>");
        fe.choose_value(CMD_JOIN).choose_value(-1);
        SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 0);
        HANDLEINTERACT(gb, pc, npc, persona);
        EXPECT_EQ(CHAT_MESSAGE, c.answer);
        EXPECT_EQ(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), 2);
        // The next round makes another persona with the same id 5, so this one is removed to keep
        // it from being found instead.
        REMOVEGEAR(scene->SUBCOM, persona);
    }
}

TEST_F(Conversation, ABriefTalkTiresAndCostsReaction) {
    // A chat tires the character on almost every roll; the sequence is fixed so that
    // this one does, wherever an earlier test left it.
    seed_general_source(1);
    react(0);
    gb->COMTIME = 1000;
    SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 2000); // talked to recently: endurance 1
    const int32_t before = NATTVALUE(pc, NAG_REACTIONSCORE, 5);
    // Twelve chats are queued but only the first is used, as the single menu below proves. The
    // spare choices let a talk that failed to end show itself by more menus.
    for (int i = 0; i < 12; ++i)
        fe.choose_value(CMD_CHAT);
    HANDLEINTERACT(gb, pc, npc, nullptr);
    EXPECT_EQ(fe.menus().size(), 1u) << "one chat and the character has had enough";
    EXPECT_LT(NATTVALUE(pc, NAG_REACTIONSCORE, 5), before) << "tired of the talk: 5 less";
    EXPECT_GE(NATTVALUE(pc, NAG_CHARDESCRIPTION, -3), 1) << "sociable reputation";
}

TEST_F(Conversation, TheNextTalkWaitsLongerForTheDisliked) {
    struct Case {
        int react;
        int32_t wait;
    };
    // At a score of 50 the next talk is due at 5000 + 250 = 5250, and at 100 already at 5060.
    for (const Case& c : {Case{50, 250}, Case{100, 60}}) {
        SCOPED_TRACE(c.react);
        react(c.react);
        // The wait is added to the board's time, so the clock is set anew in each round to give a
        // known sum.
        gb->COMTIME = 5000;
        SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 0);
        fe.choose_value(-1);
        HANDLEINTERACT(gb, pc, npc, nullptr);
        EXPECT_EQ(NATTVALUE(npc, NAG_PERSONAL, NAS_RETALK), 5000 + c.wait);
    }
}

TEST_F(Conversation, ARepliesScriptEndsTheTalkAndTheLastLineStays) {
    // Choosing reply 1 runs RESULT1, where SAY sets the last line and ENDCHAT closes the talk.
    // ADDCHAT -2 is refused with an error and adds no item, but the rest of the greeting still
    // takes effect.
    GEAR* persona = make(scene->SUBCOM, scene, GG_PERSONA, 5,
                         {"GREETING <NEWCHAT ADDCHAT 1 ADDCHAT -2>", "PROMPT1 <Farewell>",
                          "RESULT1 <SAY 1 ENDCHAT>", "msg1 <Safe travels.>"});
    // The blank is for the wait after the last line. If the talk didn't stop there, the key would
    // be left over and script_done would fail.
    fe.choose_value(1).key(' ');
    HANDLEINTERACT(gb, pc, npc, persona);
    EXPECT_EQ(replies(0), (std::vector<std::string>{"Chat", "Goodbye", "Farewell"}));
    EXPECT_TRUE(shown("ERROR: AddChat takes no negative reply number. "));
    EXPECT_EQ(CHAT_MESSAGE, "Safe travels.");
    EXPECT_TRUE(fe.script_done()) << "a key ends the talk after the last line";
}

TEST_F(Conversation, OnTheGraphicalScreenTheLastLinesWaitPaintsTheTalkBehindItsPrompt) {
    GEAR* persona = make(scene->SUBCOM, scene, GG_PERSONA, 5,
                         {"GREETING <NEWCHAT ADDCHAT 1>", "PROMPT1 <Farewell>",
                          "RESULT1 <SAY 1 ENDCHAT>", "msg1 <Safe travels.>"});
    // The build info is global. It is put back right after the talk and before the checks, so
    // later tests run with their usual screen.
    const BuildInfo saved = build_info();
    BuildInfo graphics = saved;
    graphics.screen = Screen::Graphics;
    set_build_info(graphics);
    fe.choose_value(1).key(' ');
    HANDLEINTERACT(gb, pc, npc, persona);
    set_build_info(saved);
    const auto& lines = fe.transcript();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MORE over its screen"), lines.end())
        << "the key prompt is added to a console nobody repaints:\n"
        << fe.transcript_text();
    EXPECT_TRUE(fe.script_done());
}

TEST_F(Conversation, ADeletedPartnerEndsTheTalkWithoutATalkTime) {
    GEAR* persona = make(
        scene->SUBCOM, scene, GG_PERSONA, 5,
        {"GREETING <NEWCHAT ADDCHAT 1>", "PROMPT1 <Vanish>", "RESULT1 <GRABCHATNPC DELETEGG>"});
    // The reply's script grabs the partner and deletes it while the talk is still running, so the
    // loop has to notice that its own partner is gone.
    fe.choose_value(1).key(' ');
    HANDLEINTERACT(gb, pc, npc, persona);
    // The gear is only marked for disposal and not yet freed, so its fields can still be read
    // here.
    EXPECT_EQ(npc->G, GG_DISPOSEGEAR);
    // The next-talk time stays 0 because none is written for a partner who has been deleted.
    EXPECT_EQ(NATTVALUE(npc, NAG_PERSONAL, NAS_RETALK), 0);
}

TEST_F(Conversation, TheLanceStaysTogetherInAnEncounter) {
    // A scene placed directly in the adventure's INVCOM counts as an encounter, and there
    // REMOVELANCEMATE leaves the team unchanged. Back in the ordinary scene the same call takes
    // the character out of the lance.
    GEAR* ambush = make(adv->INVCOM, adv, GG_SCENE, 9);
    SETNATT(npc, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
    gb->SCENE = ambush;
    REMOVELANCEMATE(gb, npc);
    EXPECT_EQ(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    gb->SCENE = scene;
    REMOVELANCEMATE(gb, npc);
    EXPECT_NE(NATTVALUE(npc, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
}

TEST_F(Conversation, WithoutAPersonaTheCharacterMakesSmallTalk) {
    fe.choose_value(-1);
    // With a null persona there is no greeting script to run, so the talk opens with an idle
    // remark and the built-in replies.
    HANDLEINTERACT(gb, pc, npc, nullptr);
    EXPECT_EQ(replies(0), (std::vector<std::string>{"Chat", "Goodbye"}));
    EXPECT_FALSE(CHAT_MESSAGE.empty()) << "an idle remark";
}

} // namespace
} // namespace zk
