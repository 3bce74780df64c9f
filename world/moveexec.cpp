/*
 * Carries out move orders against the board clock COMTIME, keeping their state in the gear's
 * NAG_ACTION attributes. PREPACTION checks an order and stores its start, expected end and next
 * call time; ENACTMOVEMENT reads these when the gear is due and then moves, turns, waits, stops or
 * crashes it. enact_due_move adds sight, messages and triggers, and carry_out_move passes the
 * outcome to PROCESSMOVEMENT. The order stays stored after a step, so a gear keeps going until
 * another order replaces it.
 */
#include "world/moveexec.h"

#include "core/config.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/movecost.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {

namespace {

constexpr int SKILL_MECHAPILOTING = 5;
constexpr int SKILL_DODGE = 10;

int32_t action(const GEAR* g, int slot) {
    return NATTVALUE(g, NAG_ACTION, slot);
}

void set_action(GEAR* g, int slot, int64_t v) {
    SETNATT(g, NAG_ACTION, slot, v);
}

void do_action_setup(GAMEBOARD* GB, GEAR* MEK, int ACTION) {
    const int32_t T = GB->COMTIME;
    // Computed from the order the gear still has, before the new one is stored. ENACTMOVEMENT
    // works the time out again and extends the arrival if it proves too short.
    const int64_t M = CALCMOVETIME(MEK, GB);
    const int32_t current = action(MEK, NAS_MOVEACTION);
    if (ACTION == NAV_STOP || ACTION == NAV_HOVER || CPHMOVERATE(MEK, GB->SCALE) == 0) {
        if (current != NAV_STOP) {
            // A gear that has no speed left cannot start the asked step, so it is stopped instead.
            if (ACTION != NAV_STOP && ACTION != NAV_HOVER) ACTION = NAV_STOP;
            set_action(MEK, NAS_MOVEACTION, ACTION);
            set_action(MEK, NAS_MOVESTART, T);
            set_action(MEK, NAS_CALLTIME, int64_t{T} + 1);
        } else {
            // Already stopped: order and start time stay as they are, and only the next call is
            // set.
            set_action(MEK, NAS_CALLTIME, int64_t{T} + 12);
        }
        set_action(MEK, NAS_TIMELIMIT, 0);
    } else if (ACTION == NAV_NORMSPEED || ACTION == NAV_REVERSE || ACTION == NAV_FULLSPEED) {
        if (ACTION != current) {
            set_action(MEK, NAS_MOVEACTION, ACTION);
            set_action(MEK, NAS_MOVESTART, T);
            set_action(MEK, NAS_MOVEETA, T + M);
            set_action(MEK, NAS_CALLTIME, T + M + 1);
        } else {
            // Repeating the order keeps start and arrival, so the way already covered on this tile
            // is not lost.
            set_action(MEK, NAS_CALLTIME, int64_t{action(MEK, NAS_MOVEETA)} + 1);
        }
        const bool jumper = action(MEK, NAS_MOVEMODE) == MM_FLY && JUMPTIME(MEK) > 0;
        if (ACTION == NAV_FULLSPEED || !jumper) {
            set_action(MEK, NAS_TIMELIMIT, 0);
        } else if (action(MEK, NAS_TIMELIMIT) == 0) {
            set_action(MEK, NAS_TIMELIMIT, int64_t{T} + JUMPTIME(MEK));
            set_action(MEK, NAS_JUMPRECHARGE, int64_t{T} + JUMP_RECHARGE_TIME);
        }
    } else if (ACTION == NAV_TURNLEFT || ACTION == NAV_TURNRIGHT) {
        set_action(MEK, NAS_MOVEACTION, ACTION);
        set_action(MEK, NAS_MOVESTART, T);
        set_action(MEK, NAS_MOVEETA, T + M);
        set_action(MEK, NAS_CALLTIME, T + M);
        set_action(MEK, NAS_TIMELIMIT, 0);
    }
    // Comes last because the speed is read from the order just stored.
    if (CHEAT_DISPLAY_SPEEDOMETER) set_action(MEK, NAS_SPEEDOMETER, CALCRELATIVESPEED(MEK, GB));
}

void do_move_tile(GEAR* MEK, GAMEBOARD* GB) {
    // Taken once before any write, since the destination depends on the coordinates about to
    // change.
    const POINT d = GEARDESTINATION(MEK);
    SETNATT(MEK, NAG_LOCATION, NAS_X, d.X);
    SETNATT(MEK, NAG_LOCATION, NAS_Y, d.Y);
    if (MEK->G == GG_CHARACTER && action(MEK, NAS_MOVEACTION) == NAV_FULLSPEED) {
        // The maximum damage is noted before stamina drops, so that CHECK_DRAINMAXHP can compare
        // against it.
        const int32_t before = GEAROPERATIONAL(MEK) ? GEARMAXDAMAGE(MEK) : 0;
        ADDSTAMINADOWN(MEK, 1);
        std::string msg;
        if (CHECK_DRAINMAXHP(GB, MEK, before, msg) && !msg.empty()) DIALOGMSG(msg);
    }
    const int32_t T = GB->COMTIME;
    // Times the next tile of the same order, from the new position, so it already counts the
    // terrain ahead.
    set_action(MEK, NAS_MOVEETA, int64_t{T} + CALCMOVETIME(MEK, GB));
    set_action(MEK, NAS_CALLTIME, int64_t{T} + 1);
    set_action(MEK, NAS_MOVESTART, T);
}

void do_turn(GEAR* MEK, GAMEBOARD* GB) {
    int d = NATTVALUE(MEK, NAG_LOCATION, NAS_D);
    d = action(MEK, NAS_MOVEACTION) == NAV_TURNLEFT ? d - 1 : d + 1;
    // Brings the facing back into 0..7. A left turn from 0 gives -1, and % alone would keep the
    // minus sign; adding 8 makes it 7.
    SETNATT(MEK, NAG_LOCATION, NAS_D, ((d % 8) + 8) % 8);
    // Replaces the turn order, which would otherwise turn the gear again at the next call.
    PREPACTION(GB, MEK, MOVELEGAL(MEK, NAV_HOVER, GB->COMTIME) ? NAV_HOVER : NAV_STOP);
}

} // namespace

void PREPACTION(GAMEBOARD* GB, GEAR* MEK, int ACTION) {
    if (!GB || !is_live(MEK)) return;
    const int32_t T = GB->COMTIME;
    // A gear with no move rate passes even if the order is not legal, as do_action_setup turns it
    // into a stop.
    if (MOVELEGAL(MEK, ACTION, T) || BASEMOVERATE(MEK) == 0) {
        do_action_setup(GB, MEK, ACTION);
        return;
    }
    // A gear that may not stop keeps moving at normal speed, and any other refused order becomes a
    // stop. If that is not legal either, it crashes.
    const int fallback = ACTION == NAV_STOP ? NAV_NORMSPEED : NAV_STOP;
    if (MOVELEGAL(MEK, fallback, T))
        do_action_setup(GB, MEK, fallback);
    else
        CRASH(GB, MEK);
}

// The roll needed to stay upright after dropping from A0 to A1. Three levels at full speed need 8
// * 3 - 4 = 20, at other orders 15; a drop of one level or less needs 7 or 2.
int16_t CRASHTARGET(int A0, int A1, int ORDER) {
    int t = A1 + 1 < A0 ? 8 * (A0 - A1) - 4 : 7;
    if (ORDER != NAV_FULLSPEED) t -= 5;
    return static_cast<int16_t>(t);
}

// Returns 1 when a step or turn was completed, 0 when the gear only waits or changes its order,
// and EMR_BLOCKED or EMR_CRASH otherwise. The order of the checks matters: time limit, obstacle,
// speed and stamina can each end the move before any position changes.
int16_t ENACTMOVEMENT(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return 0;
    const int32_t ETA = action(MEK, NAS_MOVEETA);
    const int32_t START = action(MEK, NAS_MOVESTART);
    const int32_t ORDER = action(MEK, NAS_MOVEACTION);
    const int32_t S = CALCMOVETIME(MEK, GB);
    const int32_t limit = action(MEK, NAS_TIMELIMIT);
    if (ORDER == NAV_STOP) {
        if (action(MEK, NAS_MOVEMODE) == 0) GEARUP(MEK);
        // Pushes the arrival far ahead, as a stopped gear has none.
        set_action(MEK, NAS_MOVEETA, int64_t{ETA} + 1000);
        return 0;
    }
    // When the jump time has run out, a flyer falls; in any other mode the limit is a leftover and
    // is cleared.
    if (limit > 0 && limit < GB->COMTIME) {
        if (action(MEK, NAS_MOVEMODE) == MM_FLY) {
            CRASH(GB, MEK);
            return EMR_CRASH;
        }
        set_action(MEK, NAS_TIMELIMIT, 0);
        return 0;
    }
    // Tested when the step is due, since the tile may have been taken after the order was given.
    if (MOVEBLOCKED(MEK, GB)) {
        if (MOVELEGAL(MEK, NAV_STOP, GB->COMTIME)) {
            PREPACTION(GB, MEK, NAV_STOP);
            return EMR_BLOCKED;
        }
        CRASH(GB, MEK);
        return EMR_CRASH;
    }
    // No speed left in this mode and order: the step cannot be taken at all.
    if (CPHMOVERATE(MEK, GB->SCALE) <= 0) {
        CRASH(GB, MEK);
        return EMR_CRASH;
    }
    if (MEK->G == GG_CHARACTER && ORDER == NAV_FULLSPEED && CHARCURRENTSTAMINA(MEK) <= 0) {
        // An exhausted runner drops to normal speed and does not move on this call.
        PREPACTION(GB, MEK, NAV_NORMSPEED);
        return 0;
    }
    // Conditions may have changed under way: with start 100, arrival 140 and a step that now takes
    // 50, the arrival moves to 150 and the gear waits.
    if (int64_t{START} + S > ETA) {
        set_action(MEK, NAS_MOVEETA, int64_t{START} + S);
        return 0;
    }
    // Must be read before the move; the difference to A1 is the height fallen.
    const int A0 = MEKALTITUDE(GB, MEK);
    if (ORDER == NAV_NORMSPEED || ORDER == NAV_FULLSPEED || ORDER == NAV_REVERSE) {
        do_move_tile(MEK, GB);
        SETTRIGGER(GB,
                   TRIGGER_TEAMMOVEMENT + std::to_string(NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM)));
    } else if (ORDER == NAV_TURNLEFT || ORDER == NAV_TURNRIGHT) {
        do_turn(MEK, GB);
    }
    const int A1 = MEKALTITUDE(GB, MEK);
    // Only a drop of two levels or more calls for a roll: from 3 down to 1 does, down to 2 does
    // not. The order read at the start is used, as a turn has already replaced the stored one.
    if (A1 < A0 - 1 && action(MEK, NAS_MOVEMODE) != MM_FLY) {
        const int skill = MEK->G == GG_MECHA ? SKILL_MECHAPILOTING : SKILL_DODGE;
        if (ROLLSTEP(SKILLVALUE(MEK, skill)) < CRASHTARGET(A0, A1, ORDER)) {
            CRASH(GB, MEK);
            return EMR_CRASH;
        }
    }
    return 1;
}

// Damages the whole gear even when a part is passed. Flying falls hit harder than skimming or
// ground ones, and higher speed means more hits.
void CRASH(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return;
    GEAR* root = FINDROOT(MEK);
    int dc = 1;
    switch (action(root, NAS_MOVEMODE)) {
    case MM_SKIM:
        dc = 2;
        break;
    case MM_FLY:
        dc = 5;
        break;
    default:
        break;
    }
    const int32_t order = action(root, NAS_MOVEACTION);
    const int hits = order == NAV_FULLSPEED ? 5 : (order == NAV_NORMSPEED ? 3 : 2);
    // Order and arrival are read before the damage is dealt, and the times below count from this
    // old arrival, not from the clock.
    const int32_t eta = action(root, NAS_MOVEETA);
    DAMAGEGEAR(GB, root, nullptr, dc, 0, hits, "");
    set_action(root, NAS_MOVEACTION, 0);
    set_action(root, NAS_TIMELIMIT, 0);
    set_action(root, NAS_MOVEETA, int64_t{eta} + 1000);
    set_action(root, NAS_CALLTIME, int64_t{eta} + 60);
}

void WAITAMINUTE(GAMEBOARD* GB, GEAR* MEK, int32_t D) {
    if (!is_live(MEK)) return;
    GEAR* root = FINDROOT(MEK);
    // Waits add to a call time still ahead, or else start from now: with call time 90, clock 100
    // and D = 5 the next call is at 105.
    int64_t next = action(root, NAS_CALLTIME);
    if (GB) next = std::max<int64_t>(next, GB->COMTIME);
    next += D;
    if (GB) PREPACTION(GB, root, NAV_STOP);
    // Written after PREPACTION, which sets a call time of its own and would override the wait.
    set_action(root, NAS_CALLTIME, std::clamp<int64_t>(next, V_MIN, V_MAX));
}

// Delays only the gear passed in, not its root, and leaves its move order alone.
void WAITAMINUTE_PART(GAMEBOARD* GB, GEAR* MEK, int32_t D) {
    if (!is_live(MEK)) return;
    int64_t next = action(MEK, NAS_CALLTIME);
    if (GB) next = std::max<int64_t>(next, GB->COMTIME);
    set_action(MEK, NAS_CALLTIME, std::clamp<int64_t>(next + D, V_MIN, V_MAX));
}

bool CHECK_WAITAMINUTE_PART(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return true;
    if (!GB) return false;
    // The wait includes its last tick: a part due at 100 still waits at clock 100 and is free at
    // 101. The call time is then reset to 0.
    if (action(MEK, NAS_CALLTIME) >= GB->COMTIME) return false;
    set_action(MEK, NAS_CALLTIME, 0);
    return true;
}

// Adds up active characters standing in the list itself; pilots inside mecha are not reached.
// RESTOCKRANDOMMONSTERS compares the sum with a team's wanted strength.
int32_t TEAMTV(GEAR* MLIST, int TEAM) {
    int64_t sum = 0;
    for (GEAR* m = MLIST; m; m = m->NEXT)
        if (is_live(m) && m->G == GG_CHARACTER && GEARACTIVE(m) &&
            NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == TEAM)
            sum += m->V;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, V_MIN, V_MAX));
}

// Raises both triggers a lost unit would, one for its team and one for its own UID, so scripts can
// react to the departure.
void queue_gear_left_map(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + std::to_string(NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM)));
    SETTRIGGER(GB,
               TRIGGER_UNITELIMINATED2 + std::to_string(NATTVALUE(MEK, NAG_EPISODEDATA, NAS_UID)));
}

MoveReport enact_due_move(GAMEBOARD* GB, GEAR* MEK) {
    MoveReport step;
    if (!GB || !is_live(MEK)) return step;
    // Position and visibility are noted before the move overwrites them, so the report can tell
    // where the gear came from and whether it was seen.
    const POINT from = GEARCURRENTLOCATION(MEK);
    step.from = TilePos{from.X, from.Y, from.Z};
    step.was_visible = MEKVISIBLE(GB, MEK);
    step.result = ENACTMOVEMENT(GB, MEK);
    // A crash may have put an end to the gear; the report still carries the result, but nothing
    // further is read from it.
    if (!is_live(MEK)) return step;
    if (step.result > 0) {
        // A completed step may have led over an open map edge, where there is nothing left to see
        // from.
        if (ONTHEMAP(MEK)) {
            VISIONCHECK(GB, MEK);
        } else {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("ProcessMovement", "Left"), PILOTNAME(MEK)));
            queue_gear_left_map(GB, MEK);
        }
    } else if (step.result == EMR_CRASH) {
        const char* key = MEK->G == GG_CHARACTER ? "Fall" : "Crash";
        // DAMAGE_DAMAGEDONE is shared state left by the damage dealt in CRASH, so it has to be
        // read before any other damage is done.
        DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("ProcessMovement", key), GEARNAME(MEK),
                              BSTR(DAMAGE_DAMAGEDONE)));
    } else if (step.result == EMR_BLOCKED &&
               NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM) {
        // A speed order (from the menu, or kept from an earlier turn) ran into an
        // obstacle: the player's gear stops, and the player is told why.
        DIALOGMSG(I18N_MSGSTRING("RLSmartAction", "Blocked"));
    }
    return step;
}

bool carry_out_move(GAMEBOARD* GB, GEAR* MEK) {
    const MoveReport step = enact_due_move(GB, MEK);
    return PROCESSMOVEMENT(GB, MEK, step);
}

} // namespace zk
