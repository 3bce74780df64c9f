// Repair points: how much damage (structure, armour and curable status effects) a repair
// or medical skill can mend on a gear and everything in it, and the spending of points.
#pragma once

#include "core/gears.h"

#include <cstdint>

namespace zk {

int32_t TOTALREPAIRABLEDAMAGE(GEAR* TARGET, int SKILL);
// RP comes back as what is left; negative when it fell short of a damage it worked on.
void APPLYREPAIRPOINTS(GEAR* TARGET, int SKILL, int32_t& RP);

} // namespace zk
