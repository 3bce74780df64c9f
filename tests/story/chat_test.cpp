// Rumour lists and the resolution of one chat.
#include "story/chat.h"

#include "core/messages.h"
#include "story/phrases.h"
#include "story_fixture.h"

#include <algorithm>

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

// Fixture that puts short phrases of its own in place of the global message table, so the prefix
// of a line, such as "town:" or "member:", tells which rumour source produced it.
struct Chat : StoryTest {
    GEAR* pc = nullptr;
    GEAR* npc = nullptr;
    SATT* shipped = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 0, "Hero");
        npc = character(gb->MEKS, 2, 20, "Clerk");
        // The shipped table is set aside and the pointer nulled first, so STORESATT starts a
        // separate list that TearDown can free whole.
        shipped = I18N_MESSAGES_SATT;
        I18N_MESSAGES_SATT = nullptr;
        for (const char* l :
             {"CreateRumorList_ExtractData_Series <rumor:#2>",
              "CREATERUMORLIST_RUMOR_TownFac <town:#1>", "FACTION_IS_INACTIVE <inactive:#1>",
              "CreateRumorList_RUMOR_Membership <member:#1>", "INTERACT_BLOWOFF <go away>"})
            STORESATT(I18N_MESSAGES_SATT, l);
        STORESATT(PHRASE_LIST, "idle");
        STORESATT(RLI_LIST, "lead");
    }
    void TearDown() override {
        // The test's table has to be freed before the pointer goes back. In the other order the
        // shipped table would be freed and this one lost.
        DISPOSESATT(I18N_MESSAGES_SATT);
        I18N_MESSAGES_SATT = shipped;
        DISPOSESATT(PHRASE_LIST);
        DISPOSESATT(RLI_LIST);
        StoryTest::TearDown();
    }
    // Copies the texts out before the list is freed, and sorts them so that the tests don't depend
    // on the order in which sources are visited.
    std::vector<std::string> rumors() {
        SATT* list = CREATERUMORLIST(gb, pc, npc);
        std::vector<std::string> out;
        for (SATT* s = list; s; s = s->NEXT)
            out.push_back(s->INFO);
        DISPOSESATT(list);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Chat, RumourSources) {
    make(adv->INVCOM, adv, GG_FACTION, 3, {"NAME <Dock Guild>", "RUMOR <guild news>"});
    make(adv->INVCOM, adv, GG_FACTION, 4, {"NAME <Old Order>", "TYPE <INACTIVE>"});
    // Scene and character both belong to faction 3, so the town line and the membership line both
    // name Dock Guild.
    SETNATT(scene, NAG_PERSONAL, NAS_FACTIONID, 3);
    SETNATT(npc, NAG_PERSONAL, NAS_FACTIONID, 3);
    SETSATT(npc->SA, "RUMOR <never told by itself>");
    make(scene->INVCOM, scene, GG_PROP, 0, {"RUMOR <a crate fell>"});
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0, {"ELEMENT1 <Character>", "RUMOR <plot here>"});
    // STAT[1] holds the id of the character that ELEMENT1 speaks of. 20 is the Clerk, who is
    // present; 99 matches no one created here, so that plot's rumour stays out.
    plot->STAT[1] = 20;
    GEAR* away = make(adv->INVCOM, adv, GG_PLOT, 0, {"ELEMENT1 <Character>", "RUMOR <plot away>"});
    away->STAT[1] = 99;
    EXPECT_EQ(rumors(),
              (std::vector<std::string>{"member:Dock Guild", "rumor:a crate fell",
                                        "rumor:guild news", "rumor:plot here", "town:Dock Guild"}))
        << "factions of the adventure list tell only their RUMOR";
    // An isolated scene loses the news from the adventure level, "guild news" and "plot here", but
    // keeps its own prop's rumour and both faction lines.
    SETSATT(scene->SA, "TYPE <Town Isolated>");
    EXPECT_EQ(rumors(), (std::vector<std::string>{"member:Dock Guild", "rumor:a crate fell",
                                                  "town:Dock Guild"}));
    // A faction among the scene's own gears tells that it went quiet.
    make(scene->INVCOM, scene, GG_FACTION, 5, {"NAME <Lost Cause>", "TYPE <inactive>"});
    const auto with_local = rumors();
    EXPECT_NE(std::find(with_local.begin(), with_local.end(), "inactive:Lost Cause"),
              with_local.end());
    GAMEBOARD* bare = NEWMAP();
    SATT* none = CREATERUMORLIST(bare, nullptr, nullptr);
    EXPECT_EQ(none, nullptr);
    DISPOSEMAP(bare);
}

TEST_F(Chat, FreeRumoursComeFirstForAFriend) {
    SETNATT(pc, NAG_REACTIONSCORE, 20, 30000);
    SATT* list = nullptr;
    STORESATT(list, "the secret");
    int16_t endurance = 10;
    // The one free rumour pays for the first chat, which also takes the line out of the list. The
    // list is then null, so none of the 30 further chats can repeat the secret.
    int16_t free_rumors = 1;
    EXPECT_EQ(DOCHATTING(gb, list, pc, npc, endurance, free_rumors), "the secret");
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(free_rumors, 0);
    for (int i = 0; i < 30; ++i) {
        const std::string line = DOCHATTING(gb, list, pc, npc, endurance, free_rumors);
        EXPECT_NE(line, "the secret");
    }
}

TEST_F(Chat, AHostileCharacterBlowsOffAndNoOneChatsWithNil) {
    SETNATT(pc, NAG_REACTIONSCORE, 20, -30000);
    SATT* list = nullptr;
    int16_t endurance = 10;
    int16_t free_rumors = 3;
    EXPECT_EQ(DOCHATTING(gb, list, pc, npc, endurance, free_rumors), "go away");
    EXPECT_EQ(free_rumors, 3);
    // The blow-off costs at least 2 of the 10 points of endurance and leaves the free rumours
    // unspent.
    EXPECT_LE(endurance, 8);
    EXPECT_LT(NATTVALUE(pc, NAG_REACTIONSCORE, 20), 0);
    EXPECT_EQ(DOCHATTING(gb, list, nullptr, npc, endurance, free_rumors), "");
    // A character marked for disposal is treated like a missing one: the chat yields an empty
    // line, as it did for the null player character.
    MARK_GG_DISPOSEGEAR(npc);
    EXPECT_EQ(DOCHATTING(gb, list, pc, npc, endurance, free_rumors), "");
}

} // namespace
} // namespace zk
