/*
 * Prices the damage in a gear tree that one skill can mend, and spends points on mending it. Both
 * walks handle the gear itself first, then recurse through SUBCOM and INVCOM, and both take their
 * ratio from surcharge, so quote and charge follow the same rule. The budget passes through the
 * recursion by reference: earlier parts are served first, and a remainder of zero or less ends the
 * walk over the children.
 */
#include "world/repairpoints.h"

#include "core/config.h"
#include "core/designfile.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zk {

namespace {

constexpr int64_t I32_MAX = std::numeric_limits<int32_t>::max();

// A part holding more complexity than its own costs more to mend: SCOM / TCOM points
// per damage point. False (and no surcharge) for masters and balanced parts.
bool surcharge(GEAR* part, int64_t& tcom, int64_t& scom) {
    if (ISMASTERGEAR(part)) return false;
    tcom = COMPONENTCOMPLEXITY(part);
    scom = SUBCOMCOMPLEXITY(part);
    return tcom > 0 && scom > tcom;
}

void mend(GEAR* part, int slot, int64_t& rp) {
    int64_t damage = std::abs(int64_t{NATTVALUE(part, NAG_DAMAGE, slot)});
    if (damage <= 0 || rp <= 0) return;
    int64_t removed = rp;
    int64_t needed = damage;
    int64_t tcom = 0, scom = 0;
    if (surcharge(part, tcom, scom)) {
        // With tcom 10, scom 25 and 8 damage the full price is 20. If rp is 12, rounding up
        // removes 5, leaving 3 damage, and rp ends at -8: the full price is charged even for
        // partial work, which stops further mending.
        needed = std::clamp<int64_t>(scom * damage / tcom, 0, I32_MAX);
        removed = CHEAT_DONOTROUNDUP_ARP ? tcom * rp / scom : (tcom * rp + scom - 1) / scom;
        removed = std::clamp<int64_t>(removed, 1, I32_MAX);
    }
    SETNATT(part, NAG_DAMAGE, slot, std::max<int64_t>(damage - removed, 0));
    rp -= needed;
}

} // namespace

int32_t TOTALREPAIRABLEDAMAGE(GEAR* TARGET, int SKILL) {
    if (!is_live(TARGET)) return 0;
    int64_t it = 0;
    if (REPAIRSKILLNEEDED(TARGET) == SKILL) {
        it = std::abs(int64_t{NATTVALUE(TARGET, NAG_DAMAGE, NAS_STRUCDAMAGE)}) +
             std::abs(int64_t{NATTVALUE(TARGET, NAG_DAMAGE, NAS_ARMORDAMAGE)});
        int64_t tcom = 0, scom = 0;
        if (surcharge(TARGET, tcom, scom)) it = it * scom / tcom;
    }
    for (int t = 1; t <= NUM_STATUS_FX; ++t)
        if (SX_REPSKILL[t] == SKILL && NATTVALUE(TARGET, NAG_STATUSEFFECT, t) != 0)
            it += SX_REPCOST[t];
    for (GEAR* p = TARGET->SUBCOM; p; p = p->NEXT)
        it += TOTALREPAIRABLEDAMAGE(p, SKILL);
    for (GEAR* p = TARGET->INVCOM; p; p = p->NEXT)
        it += TOTALREPAIRABLEDAMAGE(p, SKILL);
    return static_cast<int32_t>(std::min(it, I32_MAX));
}

void APPLYREPAIRPOINTS(GEAR* TARGET, int SKILL, int32_t& RP) {
    if (!is_live(TARGET)) return;
    int64_t rp = RP;
    if (REPAIRSKILLNEEDED(TARGET) == SKILL) {
        mend(TARGET, NAS_STRUCDAMAGE, rp);
        mend(TARGET, NAS_ARMORDAMAGE, rp);
    }
    // An effect is cured completely or not at all; one too dear for the remaining points is passed
    // over, and a cheaper later one can still be cured.
    for (int t = 1; t <= NUM_STATUS_FX; ++t)
        if (SX_REPSKILL[t] == SKILL && NATTVALUE(TARGET, NAG_STATUSEFFECT, t) != 0 &&
            SX_REPCOST[t] <= rp) {
            rp -= SX_REPCOST[t];
            SETNATT(TARGET, NAG_STATUSEFFECT, t, 0);
        }
    RP =
        static_cast<int32_t>(std::clamp<int64_t>(rp, std::numeric_limits<int32_t>::min(), I32_MAX));
    for (GEAR* p = TARGET->SUBCOM; p && RP > 0; p = p->NEXT)
        APPLYREPAIRPOINTS(p, SKILL, RP);
    for (GEAR* p = TARGET->INVCOM; p && RP > 0; p = p->NEXT)
        APPLYREPAIRPOINTS(p, SKILL, RP);
}

} // namespace zk
