// The maze and house generator behind the recipe words MONKEYMAZE and MONKEYHOUSE:
// corridors carved on a grid of nodes five tiles apart, rooms with doors at some
// nodes and, for a house, entrances cut through the outer wall.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <string>

namespace zk {

// Takes the floor and then the wall terrain from the front of CMD. Returns the rooms
// as cell lines "X Y W H" (nil when none was made); the list belongs to the caller.
SATT* PROCESSMONKEYMAZE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H,
                        bool MAKEEXTERNALDOOR);

} // namespace zk
