// Smoke, gas and fire standing on the board: one step of their life at a time.
#pragma once

#include "world/board.h"

namespace zk {

// Merges duplicates on a tile, applies each cloud's and fire's effect to what shares
// its tile, ages and drifts clouds, and lets fires smoke, spread, burn and go out.
void BROWNIANMOTION(GAMEBOARD* GB);

} // namespace zk
