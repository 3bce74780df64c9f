// Weapon readiness: how long a weapon or limb needs before it can attack again.
#pragma once

#include "core/gears.h"

#include <cstdint>

namespace zk {

// Seconds a weapon (or limb, or thrown item) needs to recharge after an attack with
// attack option ATOP (0 a single shot, n > 0 a burst of n + 1).
int16_t RECHARGETIME(GEAR* ATTACKER, int16_t ATOP);

// Hands the gear rules the world's recharge time and board clock.
void readiness_init();

} // namespace zk
