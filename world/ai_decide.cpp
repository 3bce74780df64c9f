#include "world/ai_decide.h"

#include "core/config.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/ai_equipment.h"
#include "world/ai_hotmaps.h"
#include "world/blast.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/lancemates.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/playservices.h"
#include "world/readiness.h"
#include "world/taunts.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <string>

namespace zk {

namespace {

constexpr int16_t SKILL_MECHA_PILOTING = 5;
constexpr int16_t SKILL_DODGE = 10;
constexpr int16_t SKILL_INTIMIDATION = 28;
constexpr int16_t SKILL_LEADERSHIP = 39;

int32_t episode(GEAR* MEK, int S) {
    return NATTVALUE(MEK, NAG_EPISODEDATA, S);
}

int32_t team_of(GEAR* MEK) {
    return NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM);
}

void taunt(GAMEBOARD* GB, GEAR* speaker, const char* label) {
    NPC_COMBATTAUNT(GB, speaker, label);
}

bool chatter_ready(GAMEBOARD* GB, GEAR* MEK) {
    return episode(MEK, NAS_CHATTERRECHARGE) < GB->COMTIME;
}

// Depth first through a chain: each valid part, then its components and its inventory.
template <typename F> void walk_parts(GEAR* chain, F&& visit) {
    for (GEAR* P = chain; P; P = P->NEXT) {
        if (!is_live(P)) continue;
        visit(P);
        walk_parts(P->SUBCOM, visit);
        walk_parts(P->INVCOM, visit);
    }
}

bool attack_candidate(GEAR* P) {
    return P->G == GG_MODULE || P->G == GG_WEAPON || (P->G == GG_AMMO && CHEAT_NPC_USEGRENADE);
}

// The ready weapon or limb of longest reach; the first of equal reaches stays.
template <typename Ready> GEAR* longest_reach(GAMEBOARD* GB, GEAR* MEK, Ready&& ready) {
    GEAR* W = nullptr;
    int reach = 0;
    auto visit = [&](GEAR* P) {
        if (!attack_candidate(P)) return;
        ai_reload_if_needed(GB, MEK, P);
        if (!ready(P)) return;
        const int r = WEAPONRANGE(GB, P);
        if (W == nullptr || r > reach) {
            W = P;
            reach = r;
        }
    };
    walk_parts(MEK->SUBCOM, visit);
    walk_parts(MEK->INVCOM, visit);
    return W;
}

// An enemy on the map, able to act and seen by the gear's team.
bool fair_target(GAMEBOARD* GB, GEAR* MEK, GEAR* M) {
    return is_live(M) && AREENEMIES(GB, MEK, M) && ONTHEMAP(M) && GEARACTIVE(M) &&
           MEKCANSEETARGET(GB, MEK, M);
}

bool CHECKTOFIRE(GAMEBOARD* GB, GEAR* MEK) {
    GEAR* W = longest_reach(GB, MEK,
                            [&](GEAR* P) { return READYTOFIRE(GB, MEK, P, false, true, false); });
    if (W == nullptr) return false;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (fair_target(GB, MEK, M) && RANGECHECK(GB, MEK, W, M)) return true;
    return false;
}

int16_t defence_skill(GEAR* TARGET) {
    return SKILLVALUE(TARGET, TARGET->G == GG_MECHA ? SKILL_MECHA_PILOTING : SKILL_DODGE);
}

int16_t WGOODNESS(GAMEBOARD* GB, GEAR* PART, GEAR* TARGET) {
    const int32_t def = defence_skill(TARGET);
    const int32_t burst = PART->STAT[STAT_BURSTVALUE];
    const int32_t asv = SKILLVALUE(FINDROOT(PART), ATTACKSKILLNEEDED(PART)) +
                        CALCTOTALMODIFIERS(GB, PART, TARGET, static_cast<int16_t>(burst),
                                           WEAPONATTACKATTRIBUTES(PART));
    int64_t wg = (asv - def) * 2 + (burst + 1) * int64_t{PART->V};
    for (int s = 0; s < PART->SCALE && wg > -32768 && wg < 32767; ++s)
        wg *= 3;
    return static_cast<int16_t>(std::clamp<int64_t>(wg, -32768, 32767));
}

bool SAFETOFIRE(GAMEBOARD* GB, GEAR* MEK, GEAR* PART, GEAR* TARGET) {
    if (MEK->G == GG_CHARACTER && ROLLSTEP(5) > MEK->STAT[STAT_KNOWLEDGE]) return true;
    const std::string attrs = WEAPONATTACKATTRIBUTES(PART);
    if (!HASATTACKATTRIBUTE(attrs, AA_BLASTATTACK)) return true;
    const POINT P = GEARCURRENTLOCATION(TARGET);
    const int R = BLASTRADIUS(GB, PART, attrs);
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M) || RANGE(M, P.X, P.Y) >= R) continue;
        if (M == MEK || AREALLIES(GB, MEK, M)) return false;
        if (CHEAT_NPC_AVOIDATTACKTONEUTRALITY && !AREENEMIES(GB, MEK, M)) return false;
    }
    return true;
}

// The component a called shot aims at; the whole gear when none is found.
GEAR* called_shot_aim(GEAR* WEAPON, GEAR* TARGET) {
    if (WEAPONDC(WEAPON, 0) > 5) {
        for (GEAR* P = TARGET->SUBCOM; P; P = P->NEXT)
            if (is_live(P) && P->G == GG_MODULE && P->S == GS_BODY) return P;
        return TARGET;
    }
    if (!is_live(TARGET->SUBCOM)) return TARGET;
    GEAR* aim = nullptr;
    int armour = 0;
    for (GEAR* P = TARGET->SUBCOM; P; P = P->NEXT) {
        if (!is_live(P)) continue;
        const int a = GEARCURRENTARMOR(P);
        if (aim == nullptr || a < armour) {
            aim = P;
            armour = a;
        }
    }
    return aim != nullptr ? aim : TARGET;
}

bool is_gun(GEAR* WEAPON) {
    return WEAPON->G == GG_WEAPON && (WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_BEAMGUN);
}

void SETNEWORDERS(GAMEBOARD* GB, GEAR* MEK) {
    GEAR* team = LOCATETEAM(GB, team_of(MEK));
    SETNATT(MEK, NAG_EPISODEDATA, NAS_ORDERS, is_live(team) ? team->STAT[STAT_TEAMORDERS] : 0);
}

void equip_for_travel(GEAR* MEK, GAMEBOARD* GB) {
    SELECTPURGEPARTSMODE(MEK, GB);
    SELECTFASTESTFORMMODE(MEK, GB);
    SELECTMOVEMODE(MEK, GB);
}

bool enemy_in_sight(GAMEBOARD* GB, GEAR* MEK) {
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (fair_target(GB, MEK, M)) return true;
    return false;
}

// The other side of a Brask battle; 0 for a gear of neither.
int32_t other_side(GEAR* MEK) {
    switch (team_of(MEK)) {
    case NAV_DEFPLAYERTEAM:
        return NAV_DEFENEMYTEAM;
    case NAV_DEFENEMYTEAM:
        return NAV_DEFPLAYERTEAM;
    default:
        return 0;
    }
}

// Whether the weapon of longest reach it can fire (reloaded when it must be, its recharge
// aside) has an enemy in sight within its range and with a clear line of fire; turning to
// face it is a moment's work.
bool shot_at_hand(GAMEBOARD* GB, GEAR* MEK) {
    GEAR* W = longest_reach(GB, MEK,
                            [&](GEAR* P) { return READYTOFIRE(GB, MEK, P, false, true, false); });
    if (W == nullptr) return false;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (fair_target(GB, MEK, M) && RANGECHECK(GB, MEK, W, M) &&
            CALCOBSCUREMENT(MEK, M, GB) != -1)
            return true;
    return false;
}

// The nearest enemy in sight that stands right next to the gear, or nil.
GEAR* enemy_alongside(GAMEBOARD* GB, GEAR* MEK) {
    for (GEAR* M = GB->MEKS; M; M = M->NEXT)
        if (fair_target(GB, MEK, M) && RANGE(GB, M, MEK) <= 1) return M;
    return nullptr;
}

// Next to an enemy with nowhere nearer to go, the gear stands its ground: it turns until
// the weapon of longest reach, which its attacks of opportunity aim with, faces the
// enemy, then waits its reaction time, striking as it may. (It wandered off at full
// speed instead, and blows aimed at a gear on the move missed.)
void stand_and_fight(GAMEBOARD* GB, GEAR* MEK, GEAR* FOE) {
    GEAR* W =
        longest_reach(GB, MEK, [&](GEAR* P) { return READYTOFIRE(GB, MEK, P, true, true, false); });
    if (W == nullptr || ARCCHECK(GB, MEK, W, FOE)) {
        WAITAMINUTE(GB, MEK, REACTIONTIME(MEK));
        return;
    }
    const int dx = NATTVALUE(FOE, NAG_LOCATION, NAS_X) - NATTVALUE(MEK, NAG_LOCATION, NAS_X);
    const int dy = NATTVALUE(FOE, NAG_LOCATION, NAS_Y) - NATTVALUE(MEK, NAG_LOCATION, NAS_Y);
    const int cd = ((NATTVALUE(MEK, NAG_LOCATION, NAS_D) % 8) + 8) % 8;
    for (int d = 0; d < 8; ++d)
        if (ANGDIR[d].X == dx && ANGDIR[d].Y == dy && d != cd) {
            PREPACTION(GB, MEK, (d - cd + 8) % 8 <= 4 ? NAV_TURNRIGHT : NAV_TURNLEFT);
            return;
        }
    WAITAMINUTE(GB, MEK, REACTIONTIME(MEK));
}

void SEEK_AND_DESTROY(GEAR* MEK, GAMEBOARD* GB) {
    if (Random(3) == 1) SELECTMOVEMODE(MEK, GB);
    int HM = GETHOTMAP(GB, team_of(MEK), HOTMOVEMODE(MEK), ORD_SEEKENEMY);
    OptimumRange band = GETOPTIMUMRANGE(GB, MEK);
    // Keeping the distance of its guns only pays while one of them reaches an enemy:
    // out of reach, the gear closes in (it stood still for ever where no shot could
    // reach and none came; and nearer than its band, it backed off, came back and backed
    // off again for hours behind a wall).
    if (!shot_at_hand(GB, MEK)) band = {0, 0};
    // A Brask battle is fought to the end on a board both sides know: with nobody in
    // sight, the gear makes for the other side's mecha, instead of wandering at random
    // through corridors where the two sides never met.
    if (GB->BRASKMODE && !enemy_in_sight(GB, MEK))
        if (const int32_t other = other_side(MEK)) {
            HM = GETHOTMAP(GB, other, HOTMOVEMODE(MEK), ORD_SEEKTEAM);
            band = {0, 0};
        }
    if (XMOVETOWARDSGOAL(GB, MEK, HM, band.OPTMAX, band.OPTMIN)) {
        if (chatter_ready(GB, MEK) && Random(50) == 1) taunt(GB, MEK, "CHAT_ATTACK");
    } else if (team_of(MEK) == NAV_LANCEMATETEAM) {
        LANCEMATEUSEFULACTION(MEK, GB);
    } else if (GEAR* foe = enemy_alongside(GB, MEK)) {
        stand_and_fight(GB, MEK, foe);
    } else {
        WANDER(MEK, GB);
    }
    ATTACKTARGETOFOPPURTUNITY(GB, MEK);
    if (!is_live(MEK) || Random(10) != 0) return;
    if (CHECKTOFIRE(GB, MEK)) {
        SELECTHEAVYFORMMODE(MEK, GB);
    } else {
        SELECTPURGEPARTSMODE(MEK, GB);
        SELECTFASTESTFORMMODE(MEK, GB);
    }
}

void GOTO_SPOT(GEAR* MEK, GAMEBOARD* GB) {
    const int X = NATTVALUE(MEK, NAG_LOCATION, NAS_X), Y = NATTVALUE(MEK, NAG_LOCATION, NAS_Y);
    const int GX = NATTVALUE(MEK, NAG_LOCATION, NAS_GX), GY = NATTVALUE(MEK, NAG_LOCATION, NAS_GY);
    if (Random(3) == 1) equip_for_travel(MEK, GB);
    if (X == GX && Y == GY) {
        SETNEWORDERS(GB, MEK);
        return;
    }
    MOVETOWARDSGOAL(GB, MEK, GETHOTMAP(GB, pack_hot_spot(GX, GY), HOTMOVEMODE(MEK), ORD_SEEKSPOT));
    ATTACKTARGETOFOPPURTUNITY(GB, MEK);
}

void GOTO_EDGE(GEAR* MEK, GAMEBOARD* GB) {
    const int32_t edge = episode(MEK, NAS_ATARGET);
    if (Random(2) == 1) equip_for_travel(MEK, GB);
    MOVETOWARDSGOAL(GB, MEK, GETHOTMAP(GB, edge, HOTMOVEMODE(MEK), ORD_SEEKEDGE));
    ATTACKTARGETOFOPPURTUNITY(GB, MEK);
}

void PASSIVE(GEAR* MEK, GAMEBOARD* GB) {
    FLEEFROMGOAL(GB, MEK, GETHOTMAP(GB, team_of(MEK), HOTMOVEMODE(MEK), ORD_SEEKENEMY));
}

void RUNAWAY(GEAR* MEK, GAMEBOARD* GB) {
    if (blocked_ahead(MEK, GB)) {
        equip_for_travel(MEK, GB);
        PREPACTION(GB, MEK, Random(2) == 1 ? NAV_TURNRIGHT : NAV_TURNLEFT);
    } else {
        PREPACTION(GB, MEK, NAV_FULLSPEED);
    }
}

void FOLLOW(GEAR* MEK, GAMEBOARD* GB) {
    MOVETOWARDSGOAL(
        GB, MEK, GETHOTMAP(GB, episode(MEK, NAS_ATARGET), HOTMOVEMODE(MEK), ORD_SEEKSINGLEMODEL));
    ATTACKTARGETOFOPPURTUNITY(GB, MEK);
}

} // namespace

OptimumRange GETOPTIMUMRANGE(GAMEBOARD* GB, GEAR* MEK) {
    if (GB == nullptr || !is_live(MEK)) return {0, 0};
    int64_t N1 = 0, D1 = 1, N2 = 0, D2 = 1;
    GEAR* pilot = LOCATEPILOT(MEK);
    if (is_live(pilot) && NATTVALUE(pilot, NAG_PERSONAL, NAS_OPTMAX) != 0) {
        N1 = NATTVALUE(pilot, NAG_PERSONAL, NAS_OPTMAX);
        N2 = NATTVALUE(pilot, NAG_PERSONAL, NAS_OPTMIN);
    } else {
        walk_parts(MEK->SUBCOM, [&](GEAR* P) {
            ai_reload_if_needed(GB, MEK, P);
            if (!READYTOFIRE(GB, MEK, P)) return;
            const int64_t DC = WEAPONDC(P, 0);
            const int64_t RNG = WEAPONRANGE(GB, P);
            if (P->G == GG_MODULE || P->G == GG_AMMO) {
                D1 += DC / 2;
            } else if (P->G == GG_WEAPON) {
                if (RNG < 2) {
                    D1 += DC / 2;
                    D2 += 6 * DC;
                } else {
                    N1 += 2 * RNG * DC;
                    D1 += DC;
                    N2 += RNG < 18 ? (RNG * DC) / 3 : RNG * DC;
                    D2 += DC;
                }
            }
        });
    }
    // A sum that came to 0 or less (negative damage classes in data) divides by 1.
    const auto safe_div = [](int64_t n, int64_t d) { return d > 0 ? n / d : n; };
    const auto to32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {to32(safe_div(N1, D1)), to32(safe_div(N2, D2))};
}

void ATTACKTARGETOFOPPURTUNITY(GAMEBOARD* GB, GEAR* MEK) {
    if (GB == nullptr || !is_live(MEK)) return;
    if (episode(MEK, NAS_INITRECHARGE) > GB->COMTIME) return;
    GEAR* W = longest_reach(GB, MEK, [&](GEAR* P) { return READYTOFIRE(GB, MEK, P); });
    if (W == nullptr) return;
    GEAR* target = nullptr;
    int best = 0;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!fair_target(GB, MEK, M) || !RANGEARCCHECK(GB, MEK, W, M)) continue;
        const int r = RANGE(GB, M, MEK);
        if (target == nullptr || r < best) {
            target = M;
            best = r;
        }
    }
    if (target == nullptr) return;
    if (GEAR* weapon = SELECTBESTWEAPON(GB, MEK, target)) AIATTACKER(GB, MEK, weapon, target);
}

GEAR* SELECTBESTWEAPON(GAMEBOARD* GB, GEAR* MEK, GEAR* TARGET) {
    if (GB == nullptr || !is_live(MEK) || !is_live(TARGET)) return nullptr;
    GEAR* best = nullptr;
    int best_weight = -10000;
    auto visit = [&](GEAR* P) {
        if (!attack_candidate(P)) return;
        ai_reload_if_needed(GB, MEK, P);
        if (!READYTOFIRE(GB, MEK, P) || !RANGEARCCHECK(GB, MEK, P, TARGET) ||
            !SAFETOFIRE(GB, MEK, P, TARGET))
            return;
        const int w = WGOODNESS(GB, P, TARGET);
        if (best == nullptr || w > best_weight) {
            best = P;
            best_weight = w;
        }
    };
    walk_parts(MEK->SUBCOM, visit);
    walk_parts(MEK->INVCOM, visit);
    return best;
}

void AIATTACKER(GAMEBOARD* GB, GEAR* MEK, GEAR* WEAPON, GEAR* TARGET) {
    if (GB == nullptr || !is_live(MEK) || !is_live(WEAPON) || !is_live(TARGET)) return;
    const std::string attrs = WEAPONATTACKATTRIBUTES(WEAPON);
    const int def = defence_skill(TARGET);
    const int att = SKILLVALUE(MEK, ATTACKSKILLNEEDED(WEAPON)) +
                    CALCTOTALMODIFIERS(GB, WEAPON, TARGET, 0, attrs);
    int16_t ATOP = 0;
    const bool called = !NOCALLEDSHOTS(attrs, 0) && att - def > Random(10) + 4 && Random(3) != 1 &&
                        !(is_gun(WEAPON) && WEAPON->STAT[STAT_BURSTVALUE] >= Random(6) + Random(6));
    if (called) {
        TARGET = called_shot_aim(WEAPON, TARGET);
    } else if (is_gun(WEAPON) && WEAPON->STAT[STAT_BURSTVALUE] > 0) {
        ATOP = WEAPON->STAT[STAT_BURSTVALUE];
    } else if (WEAPON->G == GG_WEAPON && WEAPON->S == GS_MISSILE) {
        ATOP = static_cast<int16_t>(Random(WEAPON->STAT[STAT_MAGAZINE]));
    }
    ATTACKERFRONTEND(GB, MEK, WEAPON, TARGET, ATOP);
    if (is_live(MEK))
        SETNATT(MEK, NAG_EPISODEDATA, NAS_INITRECHARGE, GB->COMTIME + REACTIONTIME(MEK));
}

bool SHOULDEJECT(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return false;
    int DMG = PERCENTDAMAGED(MEK);
    const int PREVDMG = 100 - episode(MEK, NAS_PREVDAMAGE);
    SETNATT(MEK, NAG_EPISODEDATA, NAS_PREVDAMAGE, 100 - DMG);
    if (DMG >= 75 || DMG >= PREVDMG) return false;
    const int team = team_of(MEK);
    if (AREENEMIES(GB, team, NAV_DEFPLAYERTEAM)) {
        const int I = TEAMSKILL(GB, NAV_DEFPLAYERTEAM, SKILL_INTIMIDATION);
        if (BASEMOVERATE(MEK) == 0) {
            DMG -= ROLLSTEP(I);
            DMG -= ROLLSTEP(I);
        }
        const int r = Random(45);
        const int threat = ROLLSTEP(I);
        const int nerve = ROLLSTEP(SKILLVALUE(MEK, SKILL_INTIMIDATION));
        return DMG < r + threat - nerve;
    }
    if (AREALLIES(GB, team, NAV_DEFPLAYERTEAM)) {
        const int L = TEAMSKILL(GB, NAV_DEFPLAYERTEAM, SKILL_LEADERSHIP);
        if (BASEMOVERATE(MEK) == 0) DMG -= 25;
        const int r = Random(60);
        return DMG < r - ROLLSTEP(L);
    }
    return false;
}

void AI_EJECT(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return;
    SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + std::to_string(team_of(MEK)));
    SETTRIGGER(GB, TRIGGER_UNITELIMINATED2 + std::to_string(episode(MEK, NAS_UID)));
    // Each pass takes one pilot out, so the crew size bounds the loop.
    while (GEAR* pilot = EXTRACTPILOT(MEK)) {
        taunt(GB, pilot, "CHAT_EJECT");
        DIALOGMSG(REPLACEHASH(MSGSTRING("EJECT_AI"), GEARNAME(pilot)));
        DEPLOYMEK(GB, pilot, false);
    }
}

void GETAIINPUT(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return;
    // A jump lands when it would run out before its next step is done (a step due after
    // the limit is a crash); a jump with time for another step goes on.
    const int32_t T = NATTVALUE(MEK, NAG_ACTION, NAS_TIMELIMIT);
    if (T > 0 && T < int64_t{GB->COMTIME} + CALCMOVETIME(MEK, GB)) {
        PREPACTION(GB, MEK, NAV_STOP);
        GEARUP(MEK);
    }
    if (MEK->G == GG_MECHA && SHOULDEJECT(MEK, GB)) {
        AI_EJECT(MEK, GB);
        return;
    }
    switch (episode(MEK, NAS_ORDERS)) {
    case NAV_GOTOSPOT:
        GOTO_SPOT(MEK, GB);
        break;
    case NAV_SEEKEDGE:
        GOTO_EDGE(MEK, GB);
        break;
    case NAV_PASSIVE:
        PASSIVE(MEK, GB);
        break;
    case NAV_RUNAWAY:
        RUNAWAY(MEK, GB);
        break;
    case NAV_FOLLOW:
        FOLLOW(MEK, GB);
        break;
    default:
        SEEK_AND_DESTROY(MEK, GB);
        break;
    }
    if (is_live(MEK) && chatter_ready(GB, MEK) && Random(80) == 1 && ISSAFEAREA(GB))
        taunt(GB, MEK, "CHAT_SAFE");
}

void CONFUSEDINPUT(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return;
    const Step s = angdir(NATTVALUE(MEK, NAG_LOCATION, NAS_D));
    const int AX = NATTVALUE(MEK, NAG_LOCATION, NAS_X) + s.X;
    const int AY = NATTVALUE(MEK, NAG_LOCATION, NAS_Y) + s.Y;
    if (ONTHEMAP(AX, AY) && Random(3) != 1 && !blocked_ahead(MEK, GB))
        PREPACTION(GB, MEK, Random(2) == 1 ? NAV_FULLSPEED : NAV_NORMSPEED);
    else
        PREPACTION(GB, MEK, Random(2) == 1 ? NAV_TURNRIGHT : NAV_TURNLEFT);
}

void aibrain_init() {
    CLEARHOTMAPS();
    PlayServices& s = play_services();
    s.GETAIINPUT = GETAIINPUT;
    s.CONFUSEDINPUT = CONFUSEDINPUT;
    s.CLEARHOTMAPS = CLEARHOTMAPS;
}

} // namespace zk
