// How a character spends its experience: raising a skill it has, learning a new one,
// raising a statistic, learning a talent, and looking over its talents and cyberware.
// Free experience is the total less what was spent; each purchase adds its cost to the
// spent experience and takes no game time.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

constexpr int32_t TALENT_COST = 1000;
constexpr int32_t STAT_COST_STEP = 500;

// The training menu; a mecha trains its pilot. GB may be nil (the headquarters).
void DOTRAINING(GAMEBOARD* GB, GEAR* PC);

int32_t free_experience(GEAR* PC);
// What raising the statistic costs now, and whether the skills it governs allow it.
int32_t statistic_cost(GEAR* PC, int STAT);
bool can_improve_statistic(GEAR* PC, int STAT);
// Forgets the lowest skill (ties broken at random) with the talents that need it.
void forget_lowest_skill(GEAR* PC);

} // namespace zk
