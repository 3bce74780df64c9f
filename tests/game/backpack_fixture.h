// A small board for the backpack tests: characters with working hands, items made the
// way the game makes them, the scripted front end with the shipped screen messages.
#pragma once

#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "frontend/scripted.h"
#include "game/backpack.h"
#include "game/menugear.h"
#include "rules/characters.h"
#include "rules/ruledefs.h"
#include "story/interpreter.h"
#include "tests/game/screen_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk::testing {

// Whether the list holds the value.
template <class T, class V> bool has(const std::vector<T>& values, const V& v) {
    return std::find(values.begin(), values.end(), T(v)) != values.end();
}

struct BackpackBoard : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    bool old_zombie = CHEAT_AVOID_ZOMBIE;

    BackpackBoard() {
        FORCEQUIT = false; // an item used up by an earlier test may have left it set
        test::load_screen_messages(fe);
        install_frontend(&fe);
        braskscript_init();
        backpack_init();
        FORCEQUIT = false; // as every backpack screen starts; an earlier test may have closed one
        PURGE_CHECK_DUPLICATENAMES(); // names an earlier test took are free here
        gb->COMTIME = 1000;
    }
    ~BackpackBoard() override {
        backpack_fini();
        braskscript_fini();
        CHEAT_AVOID_ZOMBIE = old_zombie;
        install_frontend(nullptr);
        clear_console_history();
    }

    // A character of the player's side with a hand on each arm, ready to act.
    GEAR* person(int x, int y, int team = 1, const char* name = "Ria") {
        GEAR* pc = character(x, y, team);
        SETSATT(pc->SA, std::string("NAME <") + name + ">");
        for (GEAR* m = pc->SUBCOM; m; m = m->NEXT)
            if (m->G == GG_MODULE && m->S == GS_ARM) sub(m, GG_HOLDER, GS_HAND, 1);
        SETNATT(pc, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
        return pc;
    }
    static GEAR* named(GEAR* g, const char* name) {
        SETSATT(g->SA, std::string("NAME <") + name + ">");
        return g;
    }
    static GEAR* carried(GEAR* owner, int g, int s, int v, const char* name) {
        GEAR* item = inv(owner, g, s, v);
        RESCALE(item, owner->SCALE);
        return named(item, name);
    }
    static GEAR* hand_of(GEAR* master) {
        for (GEAR* m = master->SUBCOM; m; m = m->NEXT)
            for (GEAR* h = m->SUBCOM; h; h = h->NEXT)
                if (h->G == GG_HOLDER && h->S == GS_HAND) return h;
        return nullptr;
    }
    static int32_t number(GEAR* master, GEAR* g) { return FINDGEARINDEX(master, g); }
    static int64_t calltime(GEAR* g) { return NATTVALUE(g, NAG_ACTION, NAS_CALLTIME); }

    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    bool said(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
    // The texts of the n-th menu shown.
    std::vector<std::string> menu_texts(size_t n) const {
        return n < fe.menus().size() ? fe.menus()[n].texts : std::vector<std::string>{};
    }
    std::vector<int32_t> menu_values(size_t n) const {
        return n < fe.menus().size() ? fe.menus()[n].values : std::vector<int32_t>{};
    }
};

} // namespace zk::testing
