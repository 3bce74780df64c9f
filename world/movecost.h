// Altitude, weapon and throwing ranges, where a move order leads, what stops a gear,
// and what one tile costs in move modifier and clock seconds.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

int16_t MEKALTITUDE(const GAMEBOARD* GB, GEAR* MEK);
int16_t WEAPONRANGE(const GAMEBOARD* GB, GEAR* WEAPON);
int16_t THROWINGRANGE(const GAMEBOARD* GB, GEAR* PART, GEAR* ITEM);
POINT GEARDESTINATION(const GEAR* MEK);
bool ISOBSTACLE(const GAMEBOARD* GB, GEAR* MEK, int TERRAIN);
bool ISBLOCKED(GEAR* MEK, GAMEBOARD* GB, int X, int Y);
bool MOVEBLOCKED(GEAR* MEK, GAMEBOARD* GB);
int16_t CALCTERRAINMOD(GEAR* MEK, const GAMEBOARD* GB);
int16_t CALCMOVETIME(GEAR* MEK, const GAMEBOARD* GB);
int16_t CALCRELATIVESPEED(GEAR* MEK, const GAMEBOARD* GB);

} // namespace zk
