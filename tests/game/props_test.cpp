// Using props: the direction is asked only when no single neighbour holds one, the
// player's own spot is reached by direction 8 or the enter key, several props on one
// spot are chosen from a menu, and every use spends the reaction time.
#include "tests/world/combat_fixtures.h"

#include "frontend/scripted.h"
#include "game/talk.h"
#include "rules/pilots.h"
#include "story/interpreter.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

using namespace zk::testing;

struct Props : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    GEAR* pc = nullptr;

    Props() {
        install_frontend(&fe);
        braskscript_init();
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        pc = character(10, 10, NAV_DEFPLAYERTEAM);
        fe.set_message("PCUS_NotFound", "There is nothing here to use.");
        fe.set_message("PCUS_Prompt", "Use in which direction?");
    }
    ~Props() override {
        braskscript_fini();
        install_frontend(nullptr);
        clear_console_history();
    }
    // A prop that says its name when used.
    GEAR* prop(int x, int y, const std::string& name) {
        GEAR* g = ADDGEAR(gb->MEKS, nullptr);
        g->G = GG_METATERRAIN;
        g->S = 13;
        place(g, x, y);
        gb->MAP(x, y).VISIBLE = true;
        SETSATT(g, "name <" + name + ">");
        SETSATT(g, "USE <Print 1>");
        SETSATT(g, "msg1 <used " + name + ">");
        return g;
    }
    bool said(const std::string& text) const {
        return fe.transcript_text().find("MSG " + text) != std::string::npos;
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

TEST_F(Props, ASingleNeighbourIsUsedWithoutAskingAndSpendsTheReactionTime) {
    prop(11, 10, "door");
    prop(10, 10, "stairs"); // the own spot is no neighbour
    const int32_t before = gb->COMTIME;
    PCUSEPROP(gb, pc);
    done();
    EXPECT_TRUE(said("used door"));
    EXPECT_FALSE(said("used stairs"));
    EXPECT_EQ(fe.transcript_text().find("DIRKEY"), std::string::npos);
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), before + REACTIONTIME(pc));
}

TEST_F(Props, TheDirectionIsAskedWhenTheChoiceIsOpen) {
    struct Case {
        const char* what;
        bool two_doors;
        int key; // a direction 0..8, or -1 to cancel
        const char* says;
    };
    const Case cases[] = {
        {"two neighbours, west chosen", true, 4, "used west door"},
        {"two neighbours, own spot chosen", true, 8, "used stairs"},
        {"no neighbour, own spot chosen", false, 8, "used stairs"},
        {"no neighbour, an empty spot chosen", false, 2, "There is nothing here to use."},
    };
    for (const Case& c : cases) {
        DISPOSEGEAR(gb->MEKS->NEXT); // the props of the last case
        if (c.two_doors) {
            prop(11, 10, "east door");
            prop(9, 10, "west door");
        }
        prop(10, 10, "stairs");
        fe.key(c.key);
        PCUSEPROP(gb, pc);
        EXPECT_TRUE(said(c.says)) << c.what << "\n" << fe.transcript_text();
        EXPECT_TRUE(said("Use in which direction?")) << c.what;
    }
    done();
}

TEST_F(Props, EnterUsesTheOwnSpotAndAMenuChoosesAmongSeveral) {
    PCENTER(gb, pc);
    EXPECT_TRUE(said("There is nothing here to use."));
    const int32_t before = gb->COMTIME;
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), before) << "a refusal spends no time";

    prop(10, 10, "hatch");
    prop(10, 10, "terminal");
    fe.choose("hatch");
    PCENTER(gb, pc);
    done();
    EXPECT_TRUE(said("used hatch"));
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{2, 1}));
}

} // namespace
} // namespace zk
