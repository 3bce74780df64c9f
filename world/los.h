// Lines over the board, the shadow map of meta-terrain, obscurement and cover, spotting
// and sight records, mapping of seen tiles, arcs, ranges and the default target.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// Obscurement added by meta-terrain per tile and altitude LOWSHADOW..HISHADOW; -1 where
// a blocking gear fills that altitude. It describes the board it was last built from.
extern int16_t SHADOW_MAP[XMAX][YMAX][HISHADOW - LOWSHADOW + 1];
// The board clock at the last rebuild; -1 when out of date.
extern int32_t SHADOW_MAP_UPDATE;

POINT SOLVELINE(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int N);
POINT SOLVELINE(int X1, int Y1, int X2, int Y2, int N);
int16_t SOLVELINE_GET_MAXN(int X1, int Y1, int Z1, int X2, int Y2, int Z2);
int16_t SOLVELINE_GET_RANGEDN(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int R);
int16_t SOLVELINE_GET_RANGEDN(int X1, int Y1, int X2, int Y2, int R);

void UPDATESHADOWMAP(GAMEBOARD* GB);
// Marks the shadow map out of date (start-up, and whenever its board goes away).
void invalidate_shadow_map();
// The board's shadow map entry, rebuilt first when it is stale or of another board.
// Off the map or outside the altitudes it reads 0.
int16_t shadow_at(GAMEBOARD* GB, int X, int Y, int Z);
bool TILEBLOCKSLOS(GAMEBOARD* GB, int X, int Y, int Z);
// TILEBLOCKSLOS at altitude Z for every tile of the board at once, [X-1][Y-1].
void tiles_blocking_los(GAMEBOARD* GB, int Z, bool blocks[XMAX][YMAX]);
int16_t CALCOBSCUREMENT(int X1, int Y1, int Z1, int X2, int Y2, int Z2, GAMEBOARD* GB);

bool CHECKARC(int X0, int Y0, int X1, int Y1, int A);
bool CHECKARC(const GEAR* MEK, int X, int Y, int A);
bool CHECKARC(const GEAR* MEK, const GEAR* TARGET, int A);
int16_t RANGE(int X1, int Y1, int X2, int Y2);
int16_t RANGE(const GEAR* MEK, int X, int Y);
int16_t RANGE_WITH_SCALE(int SCALE, const GEAR* MEK, int X, int Y);

} // namespace zk
