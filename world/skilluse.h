// Active uses of skills that change the world: repairing and healing a gear, and
// performing on an instrument for an audience.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

constexpr int REPAIR_MAX_TRIES = 5;
constexpr int REPAIR_MENTAL_STRAIN = 1;
inline constexpr const char* TRIGGER_APPLAUSE = "APPLAUSE";
constexpr int16_t NAS_MEDICINE = 16;
constexpr int16_t NAS_FIRSTAID = 20;
// Listener fatigue, slot of the personal group (5) of a character.
constexpr int16_t NAS_PERFORMANCEPENALTY = 8;

// One repair action of PC (or the pilot of a mecha PC) on TARGET; at most REPAIRLIMIT
// points. Returns the repair points actually removed. GB may be nil.
int32_t USEREPAIRSKILL(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET, int16_t SKILL, int32_t REPAIRLIMIT);
// The best undamaged instrument in PC's own inventory, or nil.
GEAR* SEEKBESTINSTRUMENT(GEAR* PC);
// One performance: the credits earned, or -1 for a bad one or bad arguments.
int32_t USEPERFORMANCE(GAMEBOARD* GB, GEAR* PC, GEAR* INSTRUMENT);

} // namespace zk
