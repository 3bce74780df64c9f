// Small boards with armed gears for the combat tests, and a fixed random sequence so
// that every roll of a test comes out the same whatever ZK_SEED says.
#pragma once

#include "core/gears_base.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "rules/ruledefs.h"
#include "tests/rules/rules_fixtures.h"
#include "world/attackreport.h"
#include "world/board.h"
#include "world/startup.h"
#include "world/teams.h"

#include <string>
#include <vector>

namespace zk::testing {

struct CombatBoard {
    GAMEBOARD* gb = NEWMAP();
    // The message tables are read from the working folder (data/).
    CombatBoard() {
        seed_general_source(20261221);
        install_world_services();
        i18nmsg_init();
        se_init();
        DISPOSESATT(FX_MESSAGES);
        FX_MESSAGES = LOADSTRINGLIST(EFFECTS_MESSAGE_FILE);
    }
    CombatBoard(const CombatBoard&) = delete;
    CombatBoard& operator=(const CombatBoard&) = delete;
    ~CombatBoard() {
        CLEARATTACKHISTORY();
        DISPOSEMAP(gb);
        DISPOSESATT(FX_MESSAGES);
        se_fini();
        i18nmsg_fini();
    }

    static void place(GEAR* g, int x, int y, int facing = 0) {
        SETNATT(g, NAG_LOCATION, NAS_X, x);
        SETNATT(g, NAG_LOCATION, NAS_Y, y);
        SETNATT(g, NAG_LOCATION, NAS_D, facing);
    }
    // A walking mecha with its pilot, owned by the board.
    Mecha mecha(int x, int y, int team, int facing = 0) {
        Tree t;
        Mecha m = build_mecha(t);
        t.list = nullptr;
        APPENDGEAR(gb->MEKS, m.mek);
        RESCALE(m.mek, gb->SCALE);
        place(m.mek, x, y, facing);
        SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
        return m;
    }
    // The same mecha with nobody aboard: every skill it rolls is 0, so its defence
    // rolls are exactly its equipment's bonuses.
    Mecha empty_mecha(int x, int y, int team) {
        Mecha m = mecha(x, y, team);
        REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
        m.pilot = nullptr;
        return m;
    }
    // A character on the board.
    GEAR* character(int x, int y, int team, int stat = 10) {
        Tree t;
        GEAR* pc = build_character(t, stat);
        t.list = nullptr;
        APPENDGEAR(gb->MEKS, pc);
        place(pc, x, y);
        SETNATT(pc, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(pc, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
        return pc;
    }
    // A weapon in a part, at the part's scale.
    static GEAR* weapon(GEAR* part, int s, int v, int range = 5, int accuracy = 0) {
        GEAR* w = sub(part, GG_WEAPON, s, v);
        RESCALE(w, part->SCALE);
        w->STAT[STAT_RANGE] = static_cast<int16_t>(range);
        w->STAT[STAT_ACCURACY] = static_cast<int16_t>(accuracy);
        return w;
    }
    // A magazine for a gun, with the shots it holds.
    static GEAR* magazine(GEAR* gun, int shots) {
        GEAR* a = sub(gun, GG_AMMO, gun->S, gun->V);
        RESCALE(a, gun->SCALE);
        a->STAT[STAT_AMMOPRESENT] = static_cast<int16_t>(shots);
        return a;
    }

    // Takes every point of damage off a tree.
    static void repair(GEAR* chain) {
        for (GEAR* g = chain; g; g = g->NEXT) {
            STRIPNATT(g, NAG_DAMAGE);
            repair(g->SUBCOM);
            repair(g->INVCOM);
        }
    }
    static std::vector<std::string> history() {
        std::vector<std::string> out;
        for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
            out.push_back(s->INFO);
        return out;
    }
    static int count_lines(const std::string& head) {
        int n = 0;
        for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
            if (s->INFO.rfind(head, 0) == 0) ++n;
        return n;
    }
};

} // namespace zk::testing
