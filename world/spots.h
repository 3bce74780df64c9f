// Gears found by spot pattern: which gears stand at a tile, which of them are visible,
// blockers and usable items.
#pragma once

#include "core/gears.h"
#include "world/board.h"
#include "world/teams.h"

#include <cstdint>
#include <string>

namespace zk {

bool ISBLOCKER(GEAR* MEK);
bool GEARMATCHESLPATTERN(GAMEBOARD* GB, GEAR* MEK, const LPATTERN& PATTERN);
int16_t NUMMATCHESPRESENT(GAMEBOARD* GB, const LPATTERN& PATTERN);
// N counts from 1 in board list order, so numbers shift when gears join or leave the board.
GEAR* FINDMATCHNUMBER(GAMEBOARD* GB, const LPATTERN& PATTERN, int N);
GEAR* FINDBESTMATCH(GAMEBOARD* GB, const LPATTERN& PATTERN);

// Lookups by X and Y alone take gears at any height. To list a tile, get the count first, then ask
// for 1 up to that count, without changing the board in between.
int16_t NUMGEARSXY(GAMEBOARD* GB, int X, int Y);
GEAR* FINDGEARXY(GAMEBOARD* GB, int X, int Y, int N);
int16_t NUMVISIBLEGEARS(GAMEBOARD* GB, int X, int Y);
GEAR* FINDVISIBLEGEAR(GAMEBOARD* GB, int X, int Y, int N);
GEAR* FINDBLOCKERXYZ(GAMEBOARD* GB, int X, int Y, int Z);
// An item here is any gear that is not a master, which includes terrain.
int16_t NUMVISIBLEITEMSATSPOT(GAMEBOARD* GB, int X, int Y);
GEAR* GETVISIBLEITEMATSPOT(GAMEBOARD* GB, int X, int Y, int N);
GEAR* FINDVISIBLEITEMATSPOT(GAMEBOARD* GB, int X, int Y);
int16_t NUMVISIBLEUSABLEGEARSXY(GAMEBOARD* GB, int X, int Y, const std::string& TRIGGER);
GEAR* FINDVISIBLEUSABLEGEARXY(GAMEBOARD* GB, int X, int Y, int N, const std::string& TRIGGER);
GEAR* FINDVISIBLEBLOCKERATSPOT(GAMEBOARD* GB, int X, int Y);

} // namespace zk
