// Combat taunts: who uses which lines, and the recharge between shouts.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "frontend/scripted.h"
#include "world/taunts.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::CombatBoard;

struct Taunts : ::testing::Test, CombatBoard {
    void SetUp() override {
        taunts_init();
        // Stops the test at once if the standard lines did not load, since the tests below walk
        // that list.
        ASSERT_NE(NPC_CHATTER_STANDARD, nullptr);
        seed_general_source(12345);
    }
    void TearDown() override {
        taunts_fini();
        // The switch is global and one test turns it on, so it is put back here even when that
        // test fails halfway.
        NO_COMBAT_TAUNTS = false;
    }
    static int32_t recharge(GEAR* g) { return NATTVALUE(g, NAG_EPISODEDATA, NAS_CHATTERRECHARGE); }
};

TEST_F(Taunts, RechargeIsSetWhetherOrNotAnythingIsSaid) {
    struct Case {
        bool silenced;
        int charm;
        int32_t delay;
    };
    // The delay shrinks as charm grows: 2500 at charm 1, 250 at charm 10. With taunts switched off
    // it is 100000 instead. At time 1000 the first case gives 1250.
    const Case cases[] = {{false, 10, 250}, {false, 1, 2500}, {true, 10, 100000}};
    for (const Case& c : cases) {
        NO_COMBAT_TAUNTS = c.silenced;
        GEAR* npc = character(20, 20, 2, c.charm);
        gb->COMTIME = 1000;
        // No character id and no lines of its own: nothing fits an attack taunt.
        NPC_COMBATTAUNT(gb, npc, "CHAT_ATTACK");
        EXPECT_EQ(recharge(npc), 1000 + c.delay) << c.silenced << " " << c.charm;
        DISPOSEGEAR(gb->MEKS);
    }
    NPC_COMBATTAUNT(gb, nullptr, "CHAT_ATTACK");
}

TEST_F(Taunts, WhoUsesWhichLines) {
    struct Case {
        const char* job;
        int cid;
        const char* own;
        const char* label;
        // Place matters for the speaker's attack line, which goes unheard from off the map, but
        // the standard eject line is still said from there.
        int x;            // 0: off the map
        const char* said; // a piece of what is said, "" for silence, "*" for a standard line
    };
    const Case cases[] = {
        {"ANIMAL", 5, "CHAT_EJECT1 <Squeak>", "CHAT_EJECT", 20, "Squeak"},
        {"ANIMAL", 5, "", "CHAT_EJECT", 20, ""},
        {"PILOT", 0, "", "CHAT_EJECT", 0, "*"},
        {"PILOT", 0, "", "CHAT_ATTACK", 20, ""},
        {"PILOT", 0, "chat_attack1 <Mine!>", "CHAT_ATTACK", 0, ""}, // unseen
    };
    for (const Case& c : cases) {
        // A new front end for each case, so its transcript holds only what this one taunt
        // produced.
        ScriptedFrontEnd fe;
        install_frontend(&fe);
        GEAR* npc = character(c.x, 20, 2);
        SETSATT(npc, std::string("JOB <") + c.job + ">");
        SETNATT(npc, 5, 0, c.cid);
        if (*c.own) SETSATT(npc, c.own);
        NPC_COMBATTAUNT(gb, npc, c.label);
        // The front end is a local that dies at the end of this round, so the global pointer to it
        // must be cleared first.
        install_frontend(nullptr);
        const std::string text = fe.transcript_text();
        // Silence is judged by the mark that stands between speaker and words, so other text in
        // the transcript does no harm.
        if (*c.said == 0) {
            EXPECT_EQ(text.find("]: "), std::string::npos)
                << c.job << " " << c.label << ": " << text;
        } else if (*c.said == '*') {
            // Which standard line is picked is left to chance, so any one of them will do.
            bool standard = false;
            for (SATT* s = NPC_CHATTER_STANDARD; s; s = s->NEXT)
                standard = standard || text.find(RETRIEVEASTRING(s->INFO)) != std::string::npos;
            EXPECT_TRUE(standard) << text;
        } else {
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
        }
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(Taunts, StandardLinesLoadWithTheirLabels) {
    int attack = 0, eject = 0;
    for (SATT* s = NPC_CHATTER_STANDARD; s; s = s->NEXT) {
        // rfind from position 0 matches only at the start, so this counts labels with that prefix;
        // the comparison adds 1 or 0.
        attack += s->INFO.rfind("CHAT_ATTACK_", 0) == 0;
        eject += s->INFO.rfind("CHAT_EJECT_", 0) == 0;
        EXPECT_FALSE(RETRIEVEASTRING(s->INFO).empty()) << s->INFO;
    }
    EXPECT_GE(attack, 3);
    EXPECT_GE(eject, 1);
}

} // namespace
} // namespace zk
