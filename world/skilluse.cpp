/*
 * Turns skill rolls into lasting changes on gears. Repair loops over rolls against a difficulty
 * and feeds the surplus into the target's damage. A performance rolls once per listener and turns
 * the tally into experience, credits or morale loss. Both take the actor's hit point ceiling
 * before any strain is applied, so that a drop caused by the strain can be reported afterwards.
 */
#include "world/skilluse.h"

#include "core/random.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/moveexec.h"
#include "world/repairpoints.h"
#include "world/storyhooks.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <string>

namespace zk {

namespace {

// The character group that also holds story identifiers.
constexpr int16_t PERSONAL_GROUP = 5;

int personality(GEAR* PC, GEAR* NPC) {
    const auto& compat = story_hooks().PERSONALITYCOMPATABILITY;
    return compat ? compat(PC, NPC) : 0;
}

// Zero for a gear that is not operational, so the before and after values can also reflect a
// collapse.
int32_t max_hp_now(GEAR* PC) {
    return GEAROPERATIONAL(PC) ? GEARMAXDAMAGE(PC) : 0;
}

void report_drain(GAMEBOARD* GB, GEAR* PC, int32_t MAXHP_BEFORE) {
    std::string MSG;
    if (CHECK_DRAINMAXHP(GB, PC, MAXHP_BEFORE, MSG)) DIALOGMSG(MSG);
}

// Difficulty subtracted from the roll. Small targets are harder: at SCALE 0 medicine needs 10 and
// other skills 5, SCALE 1 needs 3, anything larger 1. A destroyed target adds 10, so a wreck at
// SCALE 1 needs 13.
int REPAIR_SKILL_TARGET(GEAR* TARGET, int SKILL) {
    int t = 1;
    if (TARGET->SCALE <= 0)
        t = SKILL == NAS_MEDICINE ? 10 : 5;
    else if (TARGET->SCALE == 1)
        t = 3;
    if (DESTROYED(TARGET)) t += 10;
    return t;
}

bool fresh(GEAR* PC) {
    return CURRENTMENTAL(PC) > 0 && CURRENTSTAMINA(PC) > 0;
}

} // namespace

int32_t USEREPAIRSKILL(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET, int16_t SKILL, int32_t REPAIRLIMIT) {
    if (!is_live(PC) || !is_live(TARGET)) return 0;
    // From here on PC is the pilot, who supplies the skill, pays the strain and earns the
    // experience.
    PC = LOCATEPILOT(PC);
    if (!is_live(PC)) return 0;
    const int32_t MAXHP_BEFORE = max_hp_now(PC);
    if (GB) {
        // The pilot may sit inside a mecha, so it is the root that must be able to stop at this
        // moment.
        GEAR* root = FINDROOT(PC);
        if (!MOVELEGAL(root, NAV_STOP, GB->COMTIME)) return 0;
    }
    const int32_t DP0 = TOTALREPAIRABLEDAMAGE(TARGET, SKILL);
    int32_t DP = std::min(DP0, REPAIRLIMIT);
    // Cap on one roll, growing with the target's scale: rank 4 gives 4 * 1 + 1 = 5 points at SCALE
    // 0 and 4 * 3 + 1 = 13 at SCALE 2.
    const int32_t MAXRP = int32_t{SKILLRANK(PC, SKILL)} * (TARGET->SCALE + 1) + 1;
    const int SKRK = SKILLVALUE(PC, SKILL);
    int32_t LEFTOVER = 0;
    int TRIES = 0;
    while (TRIES < REPAIR_MAX_TRIES && DP > 0 && CURRENTMENTAL(PC) > 0) {
        int32_t RP = ROLLSTEP(SKRK) - REPAIR_SKILL_TARGET(TARGET, SKILL);
        if (RP > MAXRP) {
            RP = MAXRP;
            DOLESKILLEXPERIENCE(PC, SKILL, 3);
        }
        RP = std::min(RP, DP);
        if (RP > 0) {
            RP += LEFTOVER;
            DP -= RP;
            APPLYREPAIRPOINTS(TARGET, SKILL, RP);
            // What RP holds after the call is carried into the next successful roll; a failed roll
            // drops it.
            LEFTOVER = RP;
            DOLEEXPERIENCE(PC, 4);
        } else {
            LEFTOVER = 0;
        }
        DOLESKILLEXPERIENCE(PC, SKILL, 3);
        ADDMENTALDOWN(PC, REPAIR_MENTAL_STRAIN);
        ++TRIES;
    }
    // Outside a safe area this talent cuts the time to a third but costs stamina: with reaction
    // time 30 and 5 tries the wait is 51 instead of 150, for 2 stamina.
    if (HASTALENT(PC, NAS_COMBATMEDIC) && (SKILL == NAS_FIRSTAID || SKILL == NAS_MEDICINE) &&
        !ISSAFEAREA(GB)) {
        WAITAMINUTE(GB, PC, REACTIONTIME(PC) * TRIES / 3 + 1);
        ADDSTAMINADOWN(PC, TRIES / 2);
    } else {
        WAITAMINUTE(GB, PC, REACTIONTIME(PC) * TRIES);
    }
    report_drain(GB, PC, MAXHP_BEFORE);
    // Measured on the target itself rather than summed from the rolls, so points that had no
    // effect are not counted.
    return DP0 - TOTALREPAIRABLEDAMAGE(TARGET, SKILL);
}

GEAR* SEEKBESTINSTRUMENT(GEAR* PC) {
    if (!is_live(PC)) return nullptr;
    GEAR* best = nullptr;
    // Walks the top level of the inventory without descending into containers; on equal bonuses
    // the earlier instrument stays.
    for (GEAR* g = PC->INVCOM; g; g = g->NEXT) {
        if (!is_live(g) || g->G != GG_USABLE || g->S != GS_INSTRUMENT || !NOTDESTROYED(g)) continue;
        if (!best || g->STAT[STAT_USEBONUS] > best->STAT[STAT_USEBONUS]) best = g;
    }
    return best;
}

int32_t USEPERFORMANCE(GAMEBOARD* GB, GEAR* PC, GEAR* INSTRUMENT) {
    if (!GB || !is_live(PC) || !is_live(INSTRUMENT)) return -1;
    const int PERF = SKILLVALUE(PC, NAS_PERFORMANCE) + INSTRUMENT->STAT[STAT_USEBONUS];
    const int32_t MAXHP_BEFORE = max_hp_now(PC);
    if (Random(2) == 1)
        ADDSTAMINADOWN(PC, 1);
    else
        ADDMENTALDOWN(PC, 1);
    report_drain(GB, PC, MAXHP_BEFORE);
    if (fresh(PC)) DOLESKILLEXPERIENCE(PC, NAS_PERFORMANCE, 1);

    // Without renown the tally starts at -1, so a performance that nobody reacts to already ends
    // as a bad one.
    int N = NATTVALUE(PC, NAG_CHARDESCRIPTION, NAS_RENOWNED) < 1 ? -1 : 0;
    int32_t CASH = 0;
    for (GEAR* M = GB->MEKS; M; M = M->NEXT) {
        if (!is_live(M) || M->G != GG_CHARACTER || M == PC) continue;
        if (RANGE(GB, M, PC) > INSTRUMENT->STAT[STAT_USERANGE] || !GEARACTIVE(M)) continue;
        if (AREENEMIES(GB, M, PC)) continue;
        const int32_t penalty = NATTVALUE(M, PERSONAL_GROUP, NAS_PERFORMANCEPENALTY);
        // Ego 10 with a penalty of 2 gives 15 + 2 = 17: a roll of 18 scores one point, 35 scores
        // two.
        const int32_t TGT = std::max<int32_t>(10, int32_t{CSTAT(M, STAT_EGO)} * 3 / 2 + penalty);
        const int R = ROLLSTEP(PERF);
        if (R > TGT) {
            ++N;
            // About half of the pleased listeners become harder to please next time, which limits
            // repeated playing to one crowd.
            if (Random(2) == 1) ADDNATT(M, PERSONAL_GROUP, NAS_PERFORMANCEPENALTY, 1);
            if (R > 2 * TGT) ++N;
            if (fresh(PC)) {
                DOLESKILLEXPERIENCE(PC, NAS_PERFORMANCE, 1);
                DOLEEXPERIENCE(PC, 1);
            }
            SETTRIGGER(GB, TRIGGER_APPLAUSE);
        } else if (R + personality(PC, M) - 5 < 0) {
            --N;
        }
    }
    if (N >= 2) {
        DOLEEXPERIENCE(PC, N / 2);
        // With N at 4 the performer gains 2 experience and is paid for level 3, or for the
        // Performance rank if that is lower. A tally of 0 or 1 skips both branches and returns 0.
        --N;
        if (fresh(PC)) {
            N = std::min<int>(N, NATTVALUE(PC, NAG_SKILL, NAS_PERFORMANCE));
            CASH = SKILLADVCOST(nullptr, static_cast<int16_t>(N)) / 10;
            ADDNATT(PC, NAG_EXPERIENCE, NAS_CREDITS, CASH);
        }
    } else if (N < 0) {
        ADDMORALEDMG(PC, ROLLSTEP(1));
        CASH = -1;
    }
    return CASH;
}

} // namespace zk
