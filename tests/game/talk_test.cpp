// Talking and the telephone: who answers, who is too far, who refuses (and for how
// long), the pilot in a mecha who can be hailed from afar, the redial name, and the
// address book: adding, calling by the first word of an entry, deleting, an empty book.
#include "tests/world/combat_fixtures.h"

#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "game/talk.h"
#include "story/interpreter.h"
#include "story/storydefs.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

using namespace zk::testing;

// The fixture builds a small adventure with one scene and two teams, and a pilot on the player's
// team. Answers are queued on the scripted front end before a call, and the greeting that arrives
// in CHAT_MESSAGE tells who was reached.
struct Talk : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    // Owns the scene, the teams and the personas below it. The board only borrows the scene.
    GEAR* adv = NEWGEAR(nullptr);
    GEAR* pc = nullptr;

    Talk() {
        install_frontend(&fe);
        braskscript_init();
        adv->G = GG_ADVENTURE;
        gb->SCENE = ADDGEAR(adv->SUBCOM, adv);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = 2;
        GEAR* team3 = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
        team3->G = GG_TEAM;
        team3->S = 3;
        GEAR* team2 = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
        team2->G = GG_TEAM;
        team2->S = 2;
        // Team 2 is set against side 1, which makes its members the ones who refuse to talk. Team
        // 3 gets no such entry.
        SETNATT(team2, NAG_SIDEREACTION, 1, -1);
        pc = character(10, 10, NAV_DEFPLAYERTEAM);
        SETSATT(pc, "name <Ada>");
        CHAT_MESSAGE.clear();
        // These messages are replaced by their own labels, so the tests do not depend on the
        // game's wording. The # shows where a name is filled in, as in "PHONE_NotFound Nobody
        // Here".
        for (const char* label : {"PHONE_NoPhone", "PHONE_NotFound"})
            fe.set_message(label, std::string(label) + " #");
    }
    ~Talk() override {
        // The scene is detached before its adventure is freed. The address book, the console
        // history and the installed front end are global and would otherwise carry over into the
        // next test.
        gb->SCENE = nullptr;
        DISPOSEGEAR(adv);
        clear_address_book();
        braskscript_fini();
        install_frontend(nullptr);
        clear_console_history();
    }
    // A townsperson with a persona that greets and offers the standard menu.
    GEAR* person(const std::string& name, int x, int y, int cid, int team = 3) {
        GEAR* p = character(x, y, team);
        SETSATT(p, "name <" + name + ">");
        if (cid == 0) return p;
        SETNATT(p, NAG_PERSONAL, NAS_CID, cid);
        GEAR* persona = ADDGEAR(gb->SCENE->INVCOM, gb->SCENE);
        persona->G = GG_PERSONA;
        persona->S = static_cast<int16_t>(cid);
        SETSATT(persona, "GREETING <NewChat Say 1>");
        SETSATT(persona, "msg1 <Hello from " + name + ".>");
        return p;
    }
    void give_phone() {
        GEAR* phone = ADDGEAR(pc->INVCOM, pc);
        phone->G = GG_ELECTRONICS;
        phone->S = 1;
        phone->V = 3;
    }
    bool said(const std::string& text) const {
        return fe.transcript_text().find(text) != std::string::npos;
    }
    // Checks both directions: the front end did not fail, and no queued answer was left unused.
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

TEST_F(Talk, WhoAnswers) {
    struct Case {
        const char* what;
        int x, y, cid, team;
        bool phone;
        const char* says; // the key of the line of group DoTalkingWithNPC
        bool talks;
    };
    const Case cases[] = {
        {"a neighbour with a persona", 12, 10, 101, 3, false, "conversation", true},
        {"someone across the square", 30, 30, 102, 3, false, "too far away", false},
        {"the same by telephone", 30, 30, 103, 3, true, "conversation", true},
        {"a stranger without an identifier", 11, 10, 0, 3, true, "No response", false},
        {"an enemy", 11, 11, 104, 2, false, "doesnt talk", false},
    };
    for (const Case& c : cases) {
        // The people of earlier cases stay on the board. The description serves as the name, which
        // keeps their lines and greetings apart.
        GEAR* npc = person(c.what, c.x, c.y, c.cid, c.team);
        // Only a conversation opens a menu. An answer queued for a refusal would be left over for
        // the next case.
        if (c.talks) fe.choose_value(-1); // goodbye
        const size_t before = fe.transcript().size();
        // Cleared so that a greeting from an earlier case cannot pass for this one.
        CHAT_MESSAGE.clear();
        DOTALKINGWITHNPC(gb, pc, npc, c.phone);
        std::string seen;
        for (size_t i = before; i < fe.transcript().size(); ++i)
            seen += fe.transcript()[i] + "\n";
        // The expected line is built from the game's own message table, with the name put in for
        // the hash sign.
        const std::string line = REPLACEHASH(I18N_MSGSTRING("DoTalkingWithNPC", c.says), c.what);
        EXPECT_NE(seen.find("MSG " + line), std::string::npos) << c.what << "\n" << seen;
        EXPECT_EQ(CHAT_MESSAGE == std::string("Hello from ") + c.what + ".", c.talks) << c.what;
        // The name is stored as soon as a person with an identifier is within reach, so even the
        // enemy who refuses can be redialled. Someone too far away is not checked here.
        if (c.cid != 0 && std::string(c.says) != "too far away") {
            EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), c.what) << "the name to call again";
        }
    }
    done();
    GEAR* enemy = nullptr;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        if (GEARNAME(g) == "an enemy") enemy = g;
    ASSERT_NE(enemy, nullptr);
    // A refusal also sets the time of the next possible talk, 1500 after the present one.
    EXPECT_EQ(NATTVALUE(enemy, NAG_PERSONAL, NAS_RETALK), gb->COMTIME + 1500);
}

// The mecha stands 30 squares off in both directions and no telephone is used. The call names the
// mecha, but the greeting and the redial name are those of the pilot inside.
TEST_F(Talk, APilotInAMechaIsHailedFromAfar) {
    Mecha m = mecha(40, 40, 3);
    GEAR* kit = person("Kit", 0, 0, 111);
    // Kit is taken off the board's list before entering the cockpit, since a gear must not hang in
    // two lists at once.
    DELINKGEAR(gb->MEKS, kit);
    REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
    INSERTSUBCOM(m.cockpit, kit);
    fe.choose_value(-1);
    DOTALKINGWITHNPC(gb, pc, m.mek, false);
    done();
    EXPECT_EQ(CHAT_MESSAGE, "Hello from Kit.");
    EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), "Kit");
}

TEST_F(Talk, TheTelephoneCallsByNameOrRedials) {
    // Without a telephone the call ends before a name is asked for, so nothing is queued.
    PCTELEPHONE(gb, pc);
    EXPECT_TRUE(said("MSG PHONE_NoPhone"));
    give_phone();
    person("Dorn Halvick", 40, 40, 104);
    fe.type("Dorn Halvick").choose_value(-1);
    PCTELEPHONE(gb, pc);
    EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), "Dorn Halvick");
    fe.type("*").choose_value(-1);
    PCTELEPHONE(gb, pc);
    EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), "Dorn Halvick") << "* keeps the name";
    fe.type("Nobody Here");
    PCTELEPHONE(gb, pc);
    done();
    EXPECT_TRUE(said("MSG PHONE_NotFound Nobody Here"));
    // A name that reaches nobody is still stored for redial.
    EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), "Nobody Here");
    // The failed call leaves the last greeting untouched.
    EXPECT_EQ(CHAT_MESSAGE, "Hello from Dorn Halvick.");
}

TEST_F(Talk, TheAddressBookAddsCallsByTheFirstWordAndDeletes) {
    give_phone();
    fe.cancel();
    EXPECT_EQ(PCSELECTNAMEFROMADDRESSBOOK("Who?"), -1);
    ASSERT_EQ(fe.menus().size(), 1u);
    // An empty book still opens a menu, with the cancel line alone, and gives -1.
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{" [cancel]"}));

    GEAR* dorn = person("Dorn", 40, 40, 104);
    SETSATT(dorn, "job <Mechanic>");
    // The first text is the name and the second the note, which is stored in angle brackets behind
    // it.
    fe.type("Mechanic Dorn").type("repairs at the works");
    PCADDRESSBOOKADD(gb, pc);
    ASSERT_NE(PHONE_NAME_LIST, nullptr);
    EXPECT_EQ(PHONE_NAME_LIST->INFO, "Mechanic Dorn <repairs at the works>");

    // No gear is called "Mechanic Dorn": the first word finds him by his job.
    fe.choose_value(1).choose_value(-1);
    PCADDRESSBOOKCALL(gb, pc);
    EXPECT_EQ(CHAT_MESSAGE, "Hello from Dorn.");
    // The talk itself stores whom it reached, so redial finds him by name.
    EXPECT_EQ(GEARSATTVALUE(pc, "REDIAL"), "Dorn");

    fe.choose_value(1);
    PCADDRESSBOOKDELETE();
    done();
    EXPECT_EQ(PHONE_NAME_LIST, nullptr);
}

} // namespace
} // namespace zk
