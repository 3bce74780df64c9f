// What gears see: obscurement between gears, cover, spotting rolls, the sight records
// of each team, the tiles the player's side has mapped, ranges between gears and the
// default target.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

int16_t CALCOBSCUREMENT(GEAR* SPOTTER, int X, int Y, GAMEBOARD* GB);
int16_t CALCOBSCUREMENT(GEAR* G1, GEAR* G2, GAMEBOARD* GB);
bool ISINCOVER(GAMEBOARD* GB, GEAR* MEK);

bool CHECKLOS(GAMEBOARD* GB, GEAR* OBSERVER, GEAR* TARGET);
bool TEAMCANSEETARGET(GAMEBOARD* GB, int TEAM, GEAR* TARGET);
bool MEKCANSEETARGET(GAMEBOARD* GB, GEAR* OBSERVER, GEAR* TARGET);
bool MEKVISIBLE(GAMEBOARD* GB, GEAR* MEK);
void REVEALMEK(GAMEBOARD* GB, GEAR* MEK, GEAR* SPOTTER);
void VISIONCHECK(GAMEBOARD* GB, GEAR* MEK);
// The shadow map rebuilt, then VISIONCHECK for every master on the map; what spotting
// asks of each gear is worked out once for the whole pass.
void UNIVERSALVISIONCHECK(GAMEBOARD* GB);
void CHECKVISIBLEAREA(GAMEBOARD* GB, GEAR* MEK);

int16_t RANGE(GAMEBOARD* GB, GEAR* G1, GEAR* G2);
int16_t RANGE_WITH_SCALE(GAMEBOARD* GB, GEAR* MEK, int X, int Y, int Z);
int16_t RANGE_WITH_SCALE(GAMEBOARD* GB, GEAR* G1, GEAR* G2);
GEAR* SEEKTARGET(GAMEBOARD* GB, GEAR* MEK);

} // namespace zk
