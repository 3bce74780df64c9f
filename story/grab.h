// Gear grabbing: the grab words that point GRABBED_GEAR at a gear found by kind,
// identifier or role, and the lookups of the player character, characters, items,
// factions, the adventure root and the plot or story that holds a gear.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// True when CMD (upper-cased) is a grab word whose condition holds; its arguments
// are then taken off EVENT and GRABBED_GEAR is set (possibly to nil).
bool ATTEMPT_GEAR_GRAB(const std::string& CMD, std::string& EVENT, GAMEBOARD* GB, GEAR* SOURCE);

GEAR* GG_LOCATEPC(GAMEBOARD* GB);
GEAR* GG_LOCATENPC(int32_t CID, GAMEBOARD* GB, GEAR* SOURCE);
GEAR* GG_LOCATEITEM(int32_t NID, GAMEBOARD* GB, GEAR* SOURCE);
GEAR* GG_LOCATEFACTION(int32_t FID, GAMEBOARD* GB, GEAR* SCENE);
GEAR* GG_LOCATEADVENTURE(GAMEBOARD* GB, GEAR* SOURCE);
GEAR* PLOTMASTER(GEAR* SCENE);
GEAR* STORYMASTER(GEAR* SCENE);

// The first gear of the list, or anywhere below it, with that character identifier.
GEAR* SEEKGEARBYCID(GEAR* LIST, int32_t CID);

} // namespace zk
