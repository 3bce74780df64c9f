// A lance mate with nothing to fight finds work: a damaged friend to mend, a bystander
// to talk to, or the player's side to keep close to.
#include "tests/world/combat_fixtures.h"

#include "frontend/scripted.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "world/deploy.h"
#include "world/lancemates.h"
#include "world/storyhooks.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::CombatBoard;

// Fixture for a lance mate at (10, 10) and the work it picks when LANCEMATEUSEFULACTION is called.
// Gears are told apart by their NAS_UID: the mate gets 1 and each test numbers the others from 2
// up, because the mate's stored target is such a number and not a pointer.
struct Lancemates : ::testing::Test, CombatBoard {
    GEAR* mate = nullptr;
    void SetUp() override {
        mate = character(10, 10, NAV_LANCEMATETEAM);
        SETNATT(mate, 5, 0, 30); // a character identifier
        for (GEAR* g = gb->MEKS; g; g = g->NEXT)
            SETNATT(g, NAG_EPISODEDATA, NAS_UID, 1);
    }
    // The hooks outlive a test, and one test installs a lambda that refers to its own local
    // variable, so they go back to defaults here.
    void TearDown() override { story_hooks() = StoryHooks{}; }
    GEAR* on_board(GEAR* g, int uid) {
        SETNATT(g, NAG_EPISODEDATA, NAS_UID, uid);
        return g;
    }
    // A kit for SKILL with POINTS in MATE's inventory.
    GEAR* kit(int skill, int points) {
        // Built outside any list, then linked into the mate's inventory, where the repair code
        // looks for it.
        GEAR* k = NEWGEAR(nullptr);
        k->G = GG_REPAIRFUEL;
        k->S = static_cast<int16_t>(skill);
        k->V = static_cast<int16_t>(points);
        SETSATT(k->SA, "NAME <Medkit>");
        INSERTINVCOM(mate, k);
        return k;
    }
    // One number holds the whole task: below zero it is a repair, stored as the negated skill;
    // zero is no task; chat and flirt have CORD_ codes.
    static int32_t task(GEAR* g) { return NATTVALUE(g, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS); }
    // Only what was printed as a message, in order, with the four characters of "MSG " cut off.
    std::vector<std::string> said() const {
        std::vector<std::string> out;
        for (const auto& l : fe.transcript())
            if (l.rfind("MSG ", 0) == 0) out.push_back(l.substr(4));
        return out;
    }
    ScriptedFrontEnd fe;
};

TEST_F(Lancemates, AMedicMendsTheWorstHurtFriendUntilTheKitsRunOut) {
    install_frontend(&fe);
    GEAR* scratched = on_board(character(11, 10, NAV_DEFPLAYERTEAM), 2);
    GEAR* hurt = on_board(character(12, 10, NAV_DEFPLAYERTEAM), 3);
    on_board(character(20, 20, 2), 4);
    SETNATT(scratched->SUBCOM->NEXT, NAG_DAMAGE, NAS_STRUCDAMAGE, 1);
    SETNATT(hurt->SUBCOM->NEXT, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    // Asked of the damaged part itself, so that the mate's skill, the kit and the expected task
    // all agree.
    const int16_t skill = REPAIRSKILLNEEDED(hurt->SUBCOM->NEXT);
    SETNATT(mate, NAG_SKILL, skill, 10);
    EXPECT_EQ(SELECTREPAIRTARGET(gb, mate, skill), hurt);

    // No kit: no repair work.
    LANCEMATEUSEFULACTION(mate, gb);
    // Without a kit the mate may still choose some other task, so the test only rules out a
    // negative one. The reset below lets the next call choose afresh.
    EXPECT_GE(task(mate), 0);
    SETNATT(mate, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, 0);

    kit(skill, 2);
    LANCEMATEUSEFULACTION(mate, gb);
    ASSERT_EQ(task(mate), -skill) << "a task is chosen, nothing done yet";
    // This is the UID given to the hurt friend above, who has 4 points of damage against 1 on the
    // other.
    EXPECT_EQ(NATTVALUE(mate, NAG_EPISODEDATA, NAS_ATARGET), 3);
    LANCEMATEUSEFULACTION(mate, gb);
    const int32_t left = NATTVALUE(hurt->SUBCOM->NEXT, NAG_DAMAGE, NAS_STRUCDAMAGE);
    // 4 points of damage less at most 2 from the kit leaves at least 2.
    EXPECT_GE(left, 2) << "the kit held two points";
    ASSERT_FALSE(said().empty());
    EXPECT_NE(said().back().find("works on"), std::string::npos) << said().back();
    // Once the kit is used up the task ends.
    for (int i = 0; i < 10 && task(mate) < 0; ++i)
        LANCEMATEUSEFULACTION(mate, gb);
    EXPECT_EQ(task(mate), 0);
    // The front end is a member of the fixture, so it is uninstalled before the fixture is
    // destroyed.
    install_frontend(nullptr);
}

TEST_F(Lancemates, RepairsMustBeWantedAndPossible) {
    GEAR* hurt = on_board(character(11, 10, NAV_DEFPLAYERTEAM), 2);
    SETNATT(hurt->SUBCOM->NEXT, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    const int16_t skill = REPAIRSKILLNEEDED(hurt->SUBCOM->NEXT);
    EXPECT_EQ(AIREPAIR(gb, nullptr, hurt, -1, skill), 0);
    EXPECT_EQ(AIREPAIR(gb, mate, nullptr, -1, skill), 0);
    EXPECT_EQ(SELECTREPAIRTARGET(gb, mate, NAS_MECHAREPAIR), nullptr) << "no mecha to mend";
    GEAR* enemy = on_board(character(12, 10, 2), 3);
    SETNATT(enemy->SUBCOM->NEXT, NAG_DAMAGE, NAS_STRUCDAMAGE, 9);
    // The enemy has 9 points of damage against 4, so choosing by damage alone would pick it.
    EXPECT_EQ(SELECTREPAIRTARGET(gb, mate, skill), hurt) << "never an enemy";
}

TEST_F(Lancemates, SocialTargetsAreBystandersWithAName) {
    GEAR* bystander = on_board(character(11, 10, 0), 2);
    on_board(character(12, 10, NAV_DEFPLAYERTEAM), 3);
    on_board(character(13, 10, 2), 4); // team 2: the enemy of the player's side
    EXPECT_EQ(SELECTSOCIALTARGET(gb, mate, false), bystander);
    EXPECT_EQ(SELECTSOCIALTARGET(gb, mate, true), nullptr) << "nobody attractive without the story";
    story_hooks().ISSEXY = [&](GEAR*, GEAR* b) { return b == bystander; };
    EXPECT_EQ(SELECTSOCIALTARGET(gb, mate, true), bystander);
    // Clears the character identifier set in SetUp; without one the mate finds nobody to talk to.
    SETNATT(mate, 5, 0, 0);
    EXPECT_EQ(SELECTSOCIALTARGET(gb, mate, false), nullptr) << "a lance mate without a name";
}

TEST_F(Lancemates, AChatIsHeldOnceAndEndsTheTask) {
    install_frontend(&fe);
    GEAR* bystander = on_board(character(11, 10, 0), 2);
    // Task and target are set by hand, so the next call goes straight to the talk instead of
    // choosing.
    SETNATT(mate, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, CORD_CHAT);
    SETNATT(mate, NAG_EPISODEDATA, NAS_ATARGET, 2);
    story_hooks().CREATERUMORLIST = [](GAMEBOARD*, GEAR*, GEAR*) {
        SATT* list = nullptr;
        STORESATT(list, "the bridge is out");
        return list;
    };
    LANCEMATEUSEFULACTION(mate, gb);
    EXPECT_EQ(task(mate), 0) << "talked once, then done";
    ASSERT_EQ(said().size(), 1u);
    // Either the rumour or plain small talk is accepted; the count of one message is what is
    // fixed.
    EXPECT_TRUE(said()[0].find("the bridge is out") != std::string::npos ||
                said()[0].find("passes the time") != std::string::npos)
        << said()[0];
    // A target that became an enemy ends the task at once.
    SETNATT(mate, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, CORD_FLIRT);
    SETNATT(bystander, NAG_LOCATION, NAS_TEAM, 2);
    LANCEMATEUSEFULACTION(mate, gb);
    EXPECT_EQ(task(mate), 0);
    // Still the one message from the chat: the flirt ended without a word.
    EXPECT_EQ(said().size(), 1u);
    install_frontend(nullptr);
}

} // namespace
} // namespace zk
