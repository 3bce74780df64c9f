// A board with gears on it for the world tests.
#pragma once

#include "tests/rules/rules_fixtures.h"
#include "world/board.h"
#include "world/teams.h"

namespace zk::testing {

struct BoardFixture {
    GAMEBOARD* gb = NEWMAP();
    BoardFixture() = default;
    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;
    ~BoardFixture() { DISPOSEMAP(gb); }

    // A gear of the kind appended to the board's list at (x, y) for a team.
    GEAR* put(int g, int s, int v, int x, int y, int team = 0) {
        GEAR* p = add(gb->MEKS, nullptr, g, s, v);
        place(p, x, y);
        SETNATT(p, NAG_LOCATION, NAS_TEAM, team);
        return p;
    }
    // A walking mecha at the board's scale, at (x, y), for a team.
    Mecha mecha(int x, int y, int team) {
        Tree t;
        Mecha m = build_mecha(t);
        t.list = nullptr; // the board owns it now
        APPENDGEAR(gb->MEKS, m.mek);
        RESCALE(m.mek, gb->SCALE);
        m.pilot->SCALE = 0; // people stay people-sized
        place(m.mek, x, y);
        SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
        return m;
    }
    static void place(GEAR* g, int x, int y) {
        SETNATT(g, NAG_LOCATION, NAS_X, x);
        SETNATT(g, NAG_LOCATION, NAS_Y, y);
    }
    void scene(int id = 1) {
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = static_cast<int16_t>(id);
    }
    GEAR* team(int n) {
        GEAR* t = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
        t->G = GG_TEAM;
        t->S = static_cast<int16_t>(n);
        return t;
    }
    std::vector<std::string> triggers() const {
        std::vector<std::string> out;
        for (SATT* s = gb->TRIG; s; s = s->NEXT)
            out.push_back(s->INFO);
        return out;
    }
};

} // namespace zk::testing
