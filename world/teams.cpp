/*
 * Decides who is friend or foe on a scene, and keeps its teams, triggers and pilot bindings in
 * order. Team membership is a number on each gear, while attitudes are stored on team gears below
 * the scene. Most questions about sides go through one directed lookup, so A may be hostile to B
 * while B is not hostile to A. Some helpers count lancemates as the player's team and others
 * compare the raw number, which matters when choosing between them.
 */
#include "world/teams.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/legality.h"
#include "rules/pilots.h"
#include "rules/search.h"

#include <algorithm>

namespace zk {

// Indexed by AI type number; a type added without a label would leave a null pointer at the end.
const char* const AI_TYPE_LABEL[NUMAITYPES + 1] = {"SD", "GO", "EDGE", "PASS", "RUN", "FOL"};

namespace {

int side_of(int team) {
    return team == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : team;
}

// The directed reaction of T1 toward T2: -1, 0 or 1, from T1's team gear when there
// is one, else from the parity of the numbers.
int side_reaction(GEAR* scene, int T1, int T2) {
    // Mapped before the comparison, so the player's team and the lancemates are allies without any
    // stored reaction.
    T1 = side_of(T1);
    T2 = side_of(T2);
    if (T1 == T2) return NAV_AREALLIES;
    if (GEAR* team = LOCATETEAM(scene, T1)) {
        const int32_t r = NATTVALUE(team, NAG_SIDEREACTION, T2);
        // Once a team gear exists its stored value is final: anything but enemy or ally reads as
        // neutral, and parity is not consulted.
        return r == NAV_AREENEMIES ? NAV_AREENEMIES : (r == NAV_AREALLIES ? NAV_AREALLIES : 0);
    }
    if (T1 == 0 || T2 == 0) return NAV_ARENEUTRAL;
    // Odd against even means enemies: teams 1 and 2 fight, 1 and 3 are allied.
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
        if (is_live(t) && t->G == GG_TEAM && t->S == TEAM) found = t;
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

// Clears what the other teams feel about TEAM. Numbers can be given out again, and a new team
// would otherwise inherit the old one's enemies.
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
    // Inventory tags count as well as team gears, so a number still carried by a gear is not
    // reused. With teams 1 and 4 and a gear tagged 6 the result is 7; an empty scene gives 2.
    int64_t best = std::max<int32_t>(1, MAXIDTAG(SCENE->INVCOM, NAG_LOCATION, NAS_TEAM));
    for (GEAR* t = SCENE->SUBCOM; t; t = t->NEXT)
        if (t->G == GG_TEAM) best = std::max<int64_t>(best, t->S);
    // Computed in 64 bits so that adding 1 cannot overflow before the cap.
    return static_cast<int32_t>(std::min<int64_t>(best + 1, V_MAX));
}

int16_t FINDGEARSCENE(GEAR* PART, const GAMEBOARD* GB) {
    if (!is_live(PART)) return 0;
    GEAR* g = PART;
    // Climbs to the nearest enclosing scene. A gear without one still belongs to the board's scene
    // if its topmost parent is in the board list; otherwise the answer is 0.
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
    // Searches the siblings under the root of the current scene, not the scenes nested inside it.
    for (GEAR* s = FINDROOT(GB->SCENE)->SUBCOM; s; s = s->NEXT)
        if (is_live(s) && s->G == GG_SCENE && s->S == SCENE_ID) found = s;
    return found;
}

namespace {

// A team without a name of its own: the display name would fall back to the kind's
// generic one, which is never empty.
bool unnamed(const GEAR* t) {
    for (const char* label : {"NAME_RENAME", "NAME", "NAME_I18N"})
        if (!GEARSATTVALUE(t, label).empty()) return false;
    return true;
}

// A team may go once it has no active master on the map, no name and no wandering monster value;
// the player's team is exempt.
bool obsolete_team(GAMEBOARD* GB, GEAR* t) {
    return is_live(t) && t->G == GG_TEAM && NUMACTIVEMASTERS(GB, t->S) < 1 &&
           t->S != NAV_DEFPLAYERTEAM && t->STAT[STAT_WANDERMON] == 0 && unnamed(t);
}

// Masters of the board that count for a team, lancemates counting as team 1.
template <typename F> void for_team_masters(GAMEBOARD* GB, int TEAM, F f) {
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m) && side_of(gear_team(m)) == side_of(TEAM)) f(m);
}

int16_t team_skill_of(int best, int bonus) {
    // The best value loses a fifth and each member above 4 adds a fifth of its own. Values 10, 7
    // and 4 give 10 - 2 + 2 + 1 = 11, while a lone 10 stays 10.
    return static_cast<int16_t>(std::min(bonus + best - best / 5, 32767));
}

void add_skill(int value, int& best, int& bonus) {
    best = std::max(best, value);
    if (value > 4) bonus += value / 5;
}

bool knows_skill(GEAR* m, int SKILL) {
    // Asks for a trained rank on the pilot, not for a skill value, which an untrained character
    // might also have.
    return GEARACTIVE(m) && NATTVALUE(LOCATEPILOT(m), NAG_SKILL, SKILL) > 0;
}

template <typename F> int16_t count_masters(GAMEBOARD* GB, int TEAM, F counts) {
    if (!GB) return 0;
    int n = 0;
    // Compares the raw team number, so lancemates are not counted with the player's team, unlike
    // in the skill helpers above.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && gear_team(m) == TEAM && ONTHEMAP(m) && counts(m)) ++n;
    return static_cast<int16_t>(std::min(n, 32767));
}

} // namespace

void DELETEOBSOLETETEAMS(GAMEBOARD* GB) {
    if (!GB || !is_live(GB->SCENE)) return;
    GEAR* t = GB->SCENE->SUBCOM;
    while (t) {
        GEAR* next = t->NEXT; // the successor first: t may be freed
        if (obsolete_team(GB, t)) {
            // Reactions are cleared first, while the team's number can still be read.
            FORGETTEAM(GB->SCENE, t->S);
            REMOVEGEAR(GB->SCENE->SUBCOM, t);
        }
        t = next;
    }
}

// Not a pure query: it also marks obsolete teams for disposal. They are marked rather than freed,
// so the list stays intact for callers that are walking it.
bool ISSAFEAREA(GAMEBOARD* GB) {
    if (!GB) return false;
    GEAR* scene = is_live(GB->SCENE) ? GB->SCENE : nullptr;
    if (scene) {
        for (GEAR* t = scene->SUBCOM; t; t = t->NEXT)
            if (obsolete_team(GB, t)) {
                FORGETTEAM(scene, t->S);
                MARK_GG_DISPOSEGEAR(t);
            }
        if (ASTRINGHASBSTRING(GEARSATTVALUE(scene, "SPECIAL"), "UNSAFE")) return false;
        for (GEAR* t = scene->SUBCOM; t; t = t->NEXT)
            if (is_live(t) && t->G == GG_TEAM && t->STAT[STAT_WANDERMON] > 0) return false;
    }
    // What counts is the other side's attitude toward the player, and only from operational
    // masters on the map.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m) && GEAROPERATIONAL(m) && ONTHEMAP(m) &&
            AREENEMIES(GB, gear_team(m), NAV_DEFPLAYERTEAM))
            return false;
    return true;
}

int16_t TEAMSKILL(GEAR* LIST, int SKILL) {
    int best = 0, bonus = 0;
    for (GEAR* m = LIST; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m)) add_skill(SKILLVALUE(m, SKILL), best, bonus);
    return team_skill_of(best, bonus);
}

int16_t TEAMSKILL(GAMEBOARD* GB, int TEAM, int SKILL) {
    if (!GB) return 0;
    int best = 0, bonus = 0;
    for_team_masters(GB, TEAM, [&](GEAR* m) { add_skill(SKILLVALUE(m, SKILL), best, bonus); });
    return team_skill_of(best, bonus);
}

bool TEAMHASSKILL(GEAR* LIST, int SKILL) {
    for (GEAR* m = LIST; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m) && knows_skill(m, SKILL)) return true;
    return false;
}

bool TEAMHASSKILL(GAMEBOARD* GB, int TEAM, int SKILL) {
    if (!GB) return false;
    bool found = false;
    for_team_masters(GB, TEAM, [&](GEAR* m) { found = found || knows_skill(m, SKILL); });
    return found;
}

int16_t NUMACTIVEMASTERS(GAMEBOARD* GB, int TEAM) {
    return count_masters(GB, TEAM, [](GEAR* m) { return GEARACTIVE(m); });
}

// Same test as the count above being at least 1, but it stops at the first hit.
bool has_active_master(GAMEBOARD* GB, int TEAM) {
    if (!GB) return false;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && gear_team(m) == TEAM && ONTHEMAP(m) && GEARACTIVE(m)) return true;
    return false;
}

int16_t NUMOPERATIONALMASTERS(GAMEBOARD* GB, int TEAM) {
    return count_masters(GB, TEAM, [](GEAR* m) { return GEAROPERATIONAL(m); });
}

// Adds VALUE to each member's reputation rather than replacing it, and leaves lancemates out when
// TEAM is the player's.
void SETTEAMREPUTATION(GAMEBOARD* GB, int TEAM, int AXIS, int VALUE) {
    if (!GB) return;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m) && gear_team(m) == TEAM) ADDREPUTATION(m, AXIS, VALUE);
}

void DECLARATIONOFHOSTILITIES(GAMEBOARD* GB, int A, int D) {
    if (!GB || A == 0 || D == 0 || A == D) return;
    // Reputation is settled before the reactions change, because afterwards the two would already
    // be enemies. Attacking a team that is not A's enemy costs 5; if that team was not hostile
    // either, a further 25 on the other axis.
    if (A > 0 && D > 0 && !AREENEMIES(GB, A, D)) {
        SETTEAMREPUTATION(GB, A, -NAS_LAWFUL, -5);
        if (!AREENEMIES(GB, D, A)) {
            SETTEAMREPUTATION(GB, A, -NAS_HEROIC, -25);
            if (A == NAV_DEFPLAYERTEAM) SETTRIGGER(GB, TRIGGER_PLAYERVILLAIN);
        }
    }
    if (!is_live(GB->SCENE)) return;
    for (GEAR* t = GB->SCENE->SUBCOM; t; t = t->NEXT) {
        if (!is_live(t) || t->G != GG_TEAM) continue;
        if (t->S == A)
            SETNATT(t, NAG_SIDEREACTION, D, NAV_AREENEMIES);
        else if (t->S == D)
            SETNATT(t, NAG_SIDEREACTION, A, NAV_AREENEMIES);
        else if (AREALLIES(GB, t->S, D))
            SETNATT(t, NAG_SIDEREACTION, A, NAV_AREENEMIES);
    }
}

bool BOARDMECHA(GEAR* MECHA, GEAR* PILOT) {
    if (!is_live(MECHA) || !is_live(PILOT)) return false;
    GEAR* cockpit = SEEKGEAR(MECHA, GG_COCKPIT, 0);
    // Checked before inserting, so a refusal leaves the pilot where it was.
    if (!cockpit || !ISLEGALSUBCOM(cockpit, PILOT)) return false;
    INSERTSUBCOM(cockpit, PILOT);
    return true;
}

// Hands back the detached pilot, which the caller must now place or free. A character passed in
// directly yields null, since it is not inside anything here.
GEAR* EXTRACTPILOT(GEAR* MECHA) {
    if (!is_live(MECHA) || MECHA->G == GG_CHARACTER) return nullptr;
    GEAR* pilot = SEEKGEARBYG(MECHA->SUBCOM, GG_CHARACTER);
    if (!pilot || !pilot->PARENT) return nullptr;
    GEAR* parent = pilot->PARENT;
    // The pilot may hang in either list of its parent, and the matching head must be passed so
    // that it can be updated when the pilot is first.
    DELINKGEAR(ISFOUNDALONGTRACK(parent->SUBCOM, pilot) ? parent->SUBCOM : parent->INVCOM, pilot);
    pilot->NEXT = nullptr;
    return pilot;
}

// The link between pilot and mecha is a name, compared without case, so pilots sharing a name also
// share the binding.
GEAR* FINDPILOTSMECHA(GEAR* LIST, GEAR* PILOT) {
    const std::string name = PILOTNAME_ORG(PILOT);
    if (!is_live(PILOT) || name.empty()) return nullptr;
    for (GEAR* m = LIST; m; m = m->NEXT)
        if (is_live(m) && m->G == GG_MECHA && equal_nocase(GEARSATTVALUE(m, "pilot"), name))
            return m;
    return nullptr;
}

void ASSOCIATEPILOTMEK(GEAR* LIST, GEAR* PILOT, GEAR* MECHA) {
    if (!is_live(LIST) || !is_live(PILOT) || !is_live(MECHA)) return;
    // Each pass clears one old binding. The new one is written after the loop, which would
    // otherwise erase it again.
    while (GEAR* bound = FINDPILOTSMECHA(LIST, PILOT))
        SETSATT(bound, "pilot <>");
    SETSATT(MECHA, "pilot <" + PILOTNAME_ORG(PILOT) + ">");
}

void SETTRIGGER(GAMEBOARD* GB, const std::string& TRIGGER) {
    if (!GB) return;
    if (is_debug_build() && DEBUG_TRACEMACRO)
        ERRORMESSAGE_FORK("TRACE: SetTrigger() \"" + TRIGGER + "\"");
    // Only queues the trigger on the board; nothing is run here.
    STORESATT(GB->TRIG, TRIGGER);
}

} // namespace zk
