#include "world/teams.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "rules/search.h"

#include <algorithm>

namespace zk {

const char* const AI_TYPE_LABEL[NUMAITYPES + 1] = {"SD", "GO", "EDGE", "PASS", "RUN", "FOL"};

namespace {

int side_of(int team) {
    return team == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : team;
}

// The directed reaction of T1 toward T2: -1, 0 or 1, from T1's team gear when there
// is one, else from the parity of the numbers.
int side_reaction(GEAR* scene, int T1, int T2) {
    T1 = side_of(T1);
    T2 = side_of(T2);
    if (T1 == T2) return NAV_AREALLIES;
    if (GEAR* team = LOCATETEAM(scene, T1)) {
        const int32_t r = NATTVALUE(team, NAG_SIDEREACTION, T2);
        return r == NAV_AREENEMIES ? NAV_AREENEMIES : (r == NAV_AREALLIES ? NAV_AREALLIES : 0);
    }
    if (T1 == 0 || T2 == 0) return NAV_ARENEUTRAL;
    return (std::abs(T1) % 2) != (std::abs(T2) % 2) ? NAV_AREENEMIES : NAV_AREALLIES;
}

int gear_team(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

} // namespace

GEAR* LOCATETEAM(GEAR* SCENE, int TEAM) {
    if (!is_live(SCENE)) return nullptr;
    GEAR* found = nullptr;
    for (GEAR* t = SCENE->SUBCOM; t; t = t->NEXT)
        if (t->G == GG_TEAM && t->S == TEAM) found = t;
    return found;
}

GEAR* LOCATETEAM(const GAMEBOARD* GB, int TEAM) {
    return GB ? LOCATETEAM(GB->SCENE, TEAM) : nullptr;
}

bool AREENEMIES(GEAR* SCENE, int T1, int T2) {
    return side_reaction(SCENE, T1, T2) == NAV_AREENEMIES;
}

bool AREENEMIES(const GAMEBOARD* GB, int T1, int T2) {
    return AREENEMIES(GB ? GB->SCENE : nullptr, T1, T2);
}

bool AREENEMIES(const GAMEBOARD* GB, const GEAR* M1, const GEAR* M2) {
    if (!is_live(M1) || !is_live(M2)) return false;
    return AREENEMIES(GB, gear_team(M1), gear_team(M2));
}

bool AREALLIES(GEAR* SCENE, int T1, int T2) {
    return side_reaction(SCENE, T1, T2) == NAV_AREALLIES;
}

bool AREALLIES(const GAMEBOARD* GB, int T1, int T2) {
    return AREALLIES(GB ? GB->SCENE : nullptr, T1, T2);
}

bool AREALLIES(const GAMEBOARD* GB, const GEAR* M1, const GEAR* M2) {
    if (!is_live(M1) || !is_live(M2)) return false;
    return AREALLIES(GB, gear_team(M1), gear_team(M2));
}

void FORGETTEAM(GEAR* SCENE, int TEAM) {
    if (!is_live(SCENE)) return;
    for (GEAR* t = SCENE->SUBCOM; t; t = t->NEXT)
        if (t->G == GG_TEAM) SETNATT(t, NAG_SIDEREACTION, TEAM, 0);
}

int32_t NEWTEAMID(GEAR* SCENE) {
    if (!SCENE) {
        ERRORMESSAGE("ERROR: NewTeamID(): Scene is NIL.");
        return 0;
    }
    if (SCENE->G == GG_DISPOSEGEAR) ERRORMESSAGE("ERROR: NewTeamID(): Scene is GG_DisposeGear.");
    int64_t best = std::max<int32_t>(1, MAXIDTAG(SCENE->INVCOM, NAG_LOCATION, NAS_TEAM));
    for (GEAR* t = SCENE->SUBCOM; t; t = t->NEXT)
        if (t->G == GG_TEAM) best = std::max<int64_t>(best, t->S);
    return static_cast<int32_t>(std::min<int64_t>(best + 1, V_MAX));
}

int16_t FINDGEARSCENE(GEAR* PART, const GAMEBOARD* GB) {
    if (!is_live(PART)) return 0;
    GEAR* g = PART;
    while (g->G != GG_SCENE && g->PARENT)
        g = g->PARENT;
    if (g->G == GG_SCENE) return g->S;
    if (GB && GB->SCENE)
        for (GEAR* m = GB->MEKS; m; m = m->NEXT)
            if (m == g) return GB->SCENE->S;
    return 0;
}

GEAR* FINDACTUALSCENE(const GAMEBOARD* GB, int SCENE_ID) {
    if (!GB || !GB->SCENE) return nullptr;
    GEAR* found = nullptr;
    for (GEAR* s = FINDROOT(GB->SCENE)->SUBCOM; s; s = s->NEXT)
        if (is_live(s) && s->G == GG_SCENE && s->S == SCENE_ID) found = s;
    return found;
}

void SETTRIGGER(GAMEBOARD* GB, const std::string& TRIGGER) {
    if (!GB) return;
    if (is_debug_build() && DEBUG_TRACEMACRO)
        ERRORMESSAGE_FORK("TRACE: SetTrigger() \"" + TRIGGER + "\"");
    STORESATT(GB->TRIG, TRIGGER);
}

} // namespace zk
