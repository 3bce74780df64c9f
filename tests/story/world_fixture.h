// The game started as the programs start it, on the scripted front end, with a small
// authored world (tests/story/fixtures/world.txt) and the player standing in one of
// its towns. The shipped plot library under data/Series is the one the scripts load.
#pragma once

#include "core/designfile.h"
#include "core/gears_base.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "rules/ability.h"
#include "rules/gearkinds.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "tests/core/files_fixtures.h"
#include "tests/support/started_game.h"
#include "world/board.h"
#include "world/deploy.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zk::testing {

class WorldTest : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    std::unique_ptr<StartedGame> game;
    GEAR* adv = nullptr;
    GAMEBOARD* gb = nullptr;
    GEAR* pc = nullptr;

    void SetUp() override {
        install_frontend(&fe);
        // The screen messages the front ends read from the message file.
        SATT* screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
        for (SATT* m = screen; m; m = m->NEXT)
            fe.set_message(RETRIEVEAPREAMBLE(m->INFO), RETRIEVEASTRING(m->INFO));
        DISPOSESATT(screen);
        game = std::make_unique<StartedGame>();
        const char* source = std::getenv("ZK_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string path = std::string(source) + "/tests/story/fixtures/world.txt";
        adv = read_gear_text(test::read_bytes(path), path);
        ASSERT_NE(adv, nullptr);
        ASSERT_EQ(adv->G, GG_ADVENTURE);
        gb = NEWMAP();
        pc = NEWGEAR(nullptr);
        pc->G = GG_CHARACTER;
        INITGEAR(pc);
        SETSATT(pc->SA, "NAME <Ilsa Marr>");
        for (int s = 1; s <= 8; ++s)
            pc->STAT[s] = 12;
        EXPANDCHARACTER(pc);
        SETNATT(pc, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
        go_to(1);
        DEPLOYMEK(gb, pc, true);
    }
    void TearDown() override {
        gb->SCENE = nullptr;
        DISPOSEMAP(gb);
        DISPOSE_SCRIPT_DYNAMICENCOUNTER();
        DISPOSEGEAR(adv);
        game.reset();
        install_frontend(nullptr);
    }

    GEAR* scene(int id) { return FINDACTUALSCENE(gb, id); }
    // The board now shows scene ID (the people stay in the scene's tree, where the
    // conversations find them).
    void go_to(int id) {
        for (GEAR* s = adv->SUBCOM; s; s = s->NEXT)
            if (s->G == GG_SCENE && s->S == id) gb->SCENE = s;
        gb->QUITTHEGAME = false;
    }
    GEAR* person(int cid) { return SEEKGEARBYCID(adv, cid); }
    // Runs LINE as a script of SOURCE.
    void run(GEAR* source, const std::string& line, const std::string& trigger = "test") {
        std::string t = trigger;
        INVOKEEVENT(line, gb, source, t);
    }
    // Opens the conversation with character CID as a queued request does.
    void talk_to(int32_t cid) {
        SETTRIGGER(gb, "!TALK " + std::to_string(cid));
        HANDLETRIGGERS(gb);
    }
    GEAR* plot_named(const std::string& name) {
        for (GEAR* g = adv->INVCOM; g; g = g->NEXT)
            if (is_live(g) && (g->G == GG_PLOT || g->G == GG_STORY) && GEARNAME(g) == name)
                return g;
        return nullptr;
    }
    bool said(const std::string& text) const {
        return fe.transcript_text().find(text) != std::string::npos;
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.failure() << "\n" << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

} // namespace zk::testing
