/*
 * Checks how opposition is drawn up: monsters matched to a description, mecha bought from design
 * files under a budget, and scenes stocked from both. The Forces tests run on the real rules and
 * prototype lists, which SetUp loads and TearDown gives back, and they seed the general random
 * source alike before each test. They check limits, such as at most four arrivals per call, and
 * leave the exact picks open. Results are read from the board's top-level list gb->MEKS, from a
 * scene's INVCOM, or from the text of list entries.
 */
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "rules/startup.h"
#include "world/monsters.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

TEST(MatchWeight, DoublesPerMatchingWord) {
    struct Case {
        const char* wanted;
        const char* type;
        int weight;
    };
    // The first shared word weighs 1 and each further one doubles it: two give 2, three give 4,
    // none gives 0. The words need not be neighbours, since ANIMAL CAVE matches around SWAMP, and
    // case is ignored.
    const Case cases[] = {{"ANIMAL CAVE", "ANIMAL SWAMP CAVE", 2},
                          {"robot urban", "ROBOT URBAN RUINS", 2},
                          {"DESERT", "ANIMAL RUINS DESERT", 1},
                          {"SPACE", "ANIMAL DESERT", 0},
                          {"ANIMAL RUINS DESERT", "ANIMAL RUINS DESERT", 4},
                          {"ANIMAL", "", 0},
                          {"", "ANIMAL", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MATCHWEIGHT(c.wanted, c.type), c.weight) << c.wanted << " / " << c.type;
}

// The real rules and prototype lists, loaded as the program does.
struct Forces : ::testing::Test {
    std::vector<std::string> reports;
    GAMEBOARD* gb = nullptr;
    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        start_gear_rule_modules();
        ASSERT_TRUE(load_parser_macros(PARSER_MACRO_FILE));
        zkparser_init();
        // The lambda holds a pointer to this fixture, so TearDown has to clear the observer before
        // the object goes; a later report would write to a dead vector.
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
        seed_general_source(4242);
        gb = NEWMAP();
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->V = 2;
    }
    void TearDown() override {
        DISPOSEMAP(gb);
        set_report_observer(nullptr);
        zkparser_fini();
        finish_modules();
        install_design_rules({});
        DEBUG_MEMORYLEAK = true;
    }
    // Builds the record restocking works from: S is the team number, STAT_WANDERMON the threat to
    // keep up, and TYPE the words its monsters are matched against.
    GEAR* team(int n, int wandermon, const char* type) {
        GEAR* t = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
        t->G = GG_TEAM;
        t->S = static_cast<int16_t>(n);
        t->STAT[STAT_WANDERMON] = static_cast<int16_t>(wandermon);
        SETSATT(t, std::string("TYPE <") + type + ">");
        return t;
    }
    // Walks the top level only and keeps list order, so entries past an earlier size are the new
    // arrivals as long as gears are appended.
    std::vector<GEAR*> on_board(int team_no) const {
        std::vector<GEAR*> out;
        for (GEAR* m = gb->MEKS; m; m = m->NEXT)
            if (NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == team_no) out.push_back(m);
        return out;
    }
    // Only the first cockpit found and its first subcomponent count; a missing or empty cockpit
    // gives false.
    static bool has_pilot(GEAR* mek) {
        GEAR* cockpit = SEEKGEAR(mek, GG_COCKPIT, 0);
        return cockpit && cockpit->SUBCOM && cockpit->SUBCOM->G == GG_CHARACTER;
    }
    static int cheapest_mecha_value() {
        SATT* all = GENERATEMECHALIST(V_MAX);
        int best = V_MAX;
        for (SATT* s = all; s; s = s->NEXT) {
            // EXTRACTVALUE takes the number it reads off the string, so it gets a copy and the
            // entry stays whole.
            std::string l = s->INFO;
            best = std::min(best, EXTRACTVALUE(l));
        }
        DISPOSESATT(all);
        return best;
    }
};

TEST_F(Forces, MonstersMatchTheirDescriptionOrComeFromTheWholeList) {
    ASSERT_NE(WMONLIST, nullptr);
    for (int i = 0; i < 20; ++i) {
        GEAR* m = GENERATEMONSTER(1000, 0, "CAVE");
        ASSERT_NE(m, nullptr);
        EXPECT_GT(MATCHWEIGHT("CAVE", GEARSATTVALUE(m, "TYPE")), 0);
        DISPOSEGEAR(m);
        GEAR* any = GENERATEMONSTER(0, 0, "NOTHING LIKE THIS");
        ASSERT_NE(any, nullptr) << "no match still gives a monster";
        DISPOSEGEAR(any);
    }
    GEAR* saved = WMONLIST;
    // The checks here are EXPECT, not ASSERT, so a failure still reaches the line that puts the
    // list back.
    WMONLIST = nullptr;
    EXPECT_EQ(GENERATEMONSTER(1000, 10, "CAVE"), nullptr);
    WMONLIST = saved;
}

TEST_F(Forces, RestockingTopsUpToTheTeamsThreat) {
    GEAR* t = team(3, 10, "ANIMAL ROBOT INSECT");
    int added = 0;
    for (int round = 0; round < 12; ++round) {
        const size_t before = on_board(3).size();
        const int32_t tv = TEAMTV(gb->MEKS, 3);
        RESTOCKRANDOMMONSTERS(gb);
        const std::vector<GEAR*> now = on_board(3);
        if (tv >= 10) {
            EXPECT_EQ(now.size(), before) << "a full team gets nothing";
        }
        // The sizes are unsigned: a list that shrank would wrap to a huge difference and fail here
        // too.
        EXPECT_LE(now.size() - before, 4u) << "at most four per call";
        for (size_t i = before; i < now.size(); ++i) {
            EXPECT_LE(now[i]->V, 5) << "threat at most half the team's";
            EXPECT_TRUE(ONTHEMAP(now[i]));
        }
        added += static_cast<int>(now.size() - before);
    }
    EXPECT_GT(added, 0);
    EXPECT_GE(TEAMTV(gb->MEKS, 3), 10);
    // A wanted threat of 0 turns restocking off for the team.
    t->STAT[STAT_WANDERMON] = 0;
    const size_t before = on_board(3).size();
    RESTOCKRANDOMMONSTERS(gb);
    EXPECT_EQ(on_board(3).size(), before);
}

TEST_F(Forces, MechaListHoldsTheAffordableOrElseTheCheapest) {
    SATT* all = GENERATEMECHALIST(V_MAX);
    ASSERT_GE(NUMSATTS(all), 3);
    for (SATT* s = all; s; s = s->NEXT) {
        std::string l = s->INFO;
        const int32_t v = EXTRACTVALUE(l);
        const int32_t n = EXTRACTVALUE(l);
        GEAR* file = read_design_file(DESIGN_DIRECTORY + RETRIEVEASTRING(s->INFO));
        GEAR* mek = RETRIEVEGEARSIB(file, n);
        ASSERT_NE(mek, nullptr) << s->INFO;
        EXPECT_EQ(mek->G, GG_MECHA);
        EXPECT_EQ(GEARVALUE(mek), v);
        // mek is one of the file's own gears and is freed along with them.
        DISPOSEGEAR(file);
    }
    DISPOSESATT(all);
    const int cheapest = cheapest_mecha_value();
    // One point under the lowest price leaves nothing affordable, which must give one entry and
    // not an empty list.
    SATT* one = GENERATEMECHALIST(cheapest - 1);
    ASSERT_EQ(NUMSATTS(one), 1);
    std::string l = one->INFO;
    EXPECT_EQ(EXTRACTVALUE(l), cheapest);
    DISPOSESATT(one);
}

TEST_F(Forces, BudgetBelowTheCheapestStillBuysOneWeakerPilotedMecha) {
    SATT* list = GENERATEMECHALIST(1);
    SELECTENEMYFORCES(gb, list, 1);
    const std::vector<GEAR*> enemies = on_board(NAV_DEFENEMYTEAM);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->G, GG_MECHA);
    EXPECT_TRUE(ONTHEMAP(enemies[0]));
    EXPECT_TRUE(has_pilot(enemies[0]));
    EXPECT_NE(list, nullptr) << "the list stays the caller's";
    DISPOSESATT(list);
}

TEST_F(Forces, PurchaseSpendsTheBudgetAndRefusesBadLines) {
    SATT* list = GENERATEMECHALIST(V_MAX);
    const int cheapest = cheapest_mecha_value();
    GEAR* bought = PURCHASEFORCES(list, cheapest * 4);
    EXPECT_GE(NUMSIBLINGGEARS(bought), 1);
    EXPECT_LE(NUMSIBLINGGEARS(bought), 8);
    for (GEAR* m = bought; m; m = m->NEXT)
        EXPECT_TRUE(has_pilot(m));
    DISPOSEGEAR(bought);
    DISPOSESATT(list);

    for (const char* bad : {"100 1 <../Series/WMONdefault.txt>", "100 1 </etc/passwd>",
                            "100 99 <Wren.txt>", "100 1 <NoSuchFile.txt>", "garbage"}) {
        // Cleared for each line so that the count below belongs to it alone. The lines fail in
        // different ways: two name files outside the design directory, one asks for gear 99, one
        // names a missing file and one has no numbers at all.
        reports.clear();
        SATT* b = nullptr;
        STORESATT(b, bad);
        EXPECT_EQ(PURCHASEFORCES(b, 100000), nullptr) << bad;
        EXPECT_EQ(reports.size(), 1u) << bad;
        DISPOSESATT(b);
    }
    EXPECT_EQ(PURCHASEFORCES(nullptr, 100000), nullptr);
}

TEST_F(Forces, ScenesAreStockedWithinTheirBudget) {
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    scene->V = 0;
    STOCKSCENEWITHENEMIES(scene, 5000, 4);
    const int soldiers = NUMSIBLINGGEARS(scene->INVCOM);
    EXPECT_GE(soldiers, 1);
    EXPECT_LE(soldiers, 5000 / 500 + 1) << "each soldier uses at least 500 points";
    for (GEAR* s = scene->INVCOM; s; s = s->NEXT) {
        EXPECT_EQ(s->G, GG_CHARACTER);
        EXPECT_EQ(NATTVALUE(s, NAG_LOCATION, NAS_TEAM), 4);
    }
    // The next part counts exactly one gear, so the soldiers must be gone before INVCOM is filled
    // again.
    DISPOSEGEAR(scene->INVCOM);

    // The scene's V picks the kind of enemy: 0 gave characters above, 2 gives mecha, and even a
    // budget of 1 buys one.
    scene->V = 2;
    STOCKSCENEWITHENEMIES(scene, 1, 5);
    ASSERT_EQ(NUMSIBLINGGEARS(scene->INVCOM), 1) << "mecha for a mecha-scale scene";
    EXPECT_EQ(scene->INVCOM->G, GG_MECHA);
    EXPECT_EQ(NATTVALUE(scene->INVCOM, NAG_LOCATION, NAS_TEAM), 5);
    DISPOSEGEAR(scene->INVCOM);

    STOCKSCENEWITHMONSTERS(scene, 20, 6, "ANIMAL");
    int threat = 0;
    for (GEAR* m = scene->INVCOM; m; m = m->NEXT) {
        threat += m->V;
        EXPECT_EQ(NATTVALUE(m, NAG_LOCATION, NAS_TEAM), 6);
    }
    // The wanted threat is a lower bound; the last monster may carry the sum of V past 20.
    EXPECT_GE(threat, 20);
    DISPOSEGEAR(scene);
}

} // namespace
} // namespace zk
