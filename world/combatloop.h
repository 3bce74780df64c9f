// The combat loop: the clock-driven schedule that gives every gear on the board its
// turn, its round-based tactics variant, and the decision of a battle's outcome.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// Runs the loop on CAMP->GB until play stops; returns the outcome.
int16_t COMBATMAIN(CAMPAIGN* CAMP, bool RESTOREMODE);
int16_t COMBATMAIN(CAMPAIGN* CAMP);
// The same with rounds of TACTICSROUNDLENGTH seconds, players first.
int16_t TACTICSMAIN(CAMPAIGN* CAMP, bool RESTOREMODE);
void TACTICSTURN(CAMPAIGN* CAMP, GEAR* M, bool ISPLAYERMEK);

// A scene plays until it is quit; a battle (or a board without scene) until team 1
// or team 2 has no active master.
bool KEEPPLAYINGSC(GAMEBOARD* GB);
// 1 won, -1 lost, 0 draw for a battle; the scene's return code otherwise.
int16_t DECIDECOMBATOUTCOME(GAMEBOARD* GB);
void CHECKMEKS(CAMPAIGN* CAMP);
void GETMEKINPUT(GEAR* MEK, CAMPAIGN* CAMP, bool CONTROLBYPLAYER);
bool CONFUSED(GEAR* MEK);
bool CANTAKETURN(GEAR* M);

} // namespace zk
