#include "world/readiness.h"

#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/ruledefs.h"
#include "world/board.h"

#include <algorithm>

namespace zk {

int16_t RECHARGETIME(GEAR* ATTACKER, int16_t ATOP) {
    if (!is_live(ATTACKER)) return 0;
    int64_t speed = ATTACKER->G == GG_WEAPON ? ATTACKER->STAT[STAT_RECHARGE] : 2;
    for (GEAR* a = ATTACKER->INVCOM; a; a = a->NEXT)
        if (is_live(a) && a->G == GG_WEAPONADDON && NOTDESTROYED(a))
            speed += a->STAT[STAT_RECHARGE];
    // Add-ons may slow a weapon below one step; it then recharges at the slowest rate
    // instead of dividing by nothing.
    speed = std::max<int64_t>(speed, 1);
    const bool beam_burst = ATTACKER->G == GG_WEAPON && ATTACKER->S == GS_BEAMGUN && ATOP > 0;
    return static_cast<int16_t>((beam_burst ? 120 : 60) / speed);
}

void readiness_init() {
    install_recharge_hooks(
        {RECHARGETIME, [](const GAMEBOARD* gb) { return gb ? gb->COMTIME : 0; }});
}

} // namespace zk
