// A small world for script tests: an adventure with one scene on a board, the
// scripted front end for everything shown, and helpers to make gears with scripts.
#pragma once

#include "core/gears.h"
#include "frontend/scripted.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "story/interpreter.h"
#include "story/services.h"
#include "story/storydefs.h"
#include "world/board.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zk::testing {

inline GEAR* make(GEAR*& list, GEAR* parent, int g, int s,
                  std::initializer_list<const char*> lines = {}) {
    GEAR* p = ADDGEAR(list, parent);
    p->G = static_cast<int16_t>(g);
    p->S = static_cast<int16_t>(s);
    INITGEAR(p);
    for (const char* l : lines)
        STORESATT(p->SA, l);
    return p;
}

// A character on the board: team, spot on the map, character identifier.
inline GEAR* character(GEAR*& list, int team, int cid, const char* name) {
    GEAR* c = make(list, nullptr, GG_CHARACTER, 0);
    SETSATT(c->SA, std::string("NAME <") + name + ">");
    for (int s = 1; s <= 8; ++s)
        c->STAT[s] = 10;
    SETNATT(c, NAG_LOCATION, NAS_TEAM, team);
    SETNATT(c, NAG_LOCATION, NAS_X, 5);
    SETNATT(c, NAG_LOCATION, NAS_Y, 5);
    if (cid) SETNATT(c, NAG_PERSONAL, NAS_CID, cid);
    return c;
}

class StoryTest : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    GAMEBOARD* gb = nullptr;
    GEAR* adv = nullptr;
    GEAR* scene = nullptr;

    void SetUp() override {
        // No service an earlier test installed (a whole game's start-up installs them
        // all): a script finds only what the test itself gives it.
        story_services() = StoryServices{};
        install_frontend(&fe);
        braskscript_init();
        gb = NEWMAP();
        adv = NEWGEAR(nullptr);
        adv->G = GG_ADVENTURE;
        SETSATT(adv->SA, "NAME <Test Adventure>");
        scene = make(adv->SUBCOM, adv, GG_SCENE, 1, {"NAME <Harbour>"});
        gb->SCENE = scene;
    }
    void TearDown() override {
        story_services() = StoryServices{};
        gb->SCENE = nullptr;
        DISPOSEMAP(gb);
        DISPOSEGEAR(adv);
        braskscript_fini();
        install_frontend(nullptr);
    }

    // Runs one line with SOURCE as the script's gear; returns the trigger afterwards.
    std::string run(GEAR* source, const std::string& line, const std::string& trigger = "test") {
        std::string t = trigger;
        INVOKEEVENT(line, gb, source, t);
        return t;
    }
    // The message console lines shown so far.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& l : fe.transcript())
            if (l.rfind("MSG ", 0) == 0) out.push_back(l.substr(4));
        return out;
    }
    bool shown(const std::string& text) const {
        for (const auto& m : messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace zk::testing
