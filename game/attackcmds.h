// The player's attacks: the attack menu, the quick attack key, the bump attack of a
// walker that steps into an enemy, the multi-turn attack that turns the gear until its
// target is in the firing arc, the wait for recharge and a weapon's default burst.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

int16_t DEFAULTATOP(GEAR* WEAPON);
void WAITONRECHARGE(GAMEBOARD* GB, GEAR* MEK);
void DOPLAYERATTACK(GEAR* MEK, GAMEBOARD* GB);
void AIMTHATATTACK(GEAR* MEK, GEAR* WEAPON, bool CALLSHOT, GAMEBOARD* GB);
void RLSMARTATTACK(GAMEBOARD* GB, GEAR* MEK);
void RLQUICKATTACK(GAMEBOARD* GB, GEAR* PC);
bool COREBUMPATTACK(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET);
void RLBUMPATTACK(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET);

} // namespace zk
