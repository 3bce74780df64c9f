// The player's management screens in the field: the character view of the player
// character or a companion, the field headquarters listing the companions and wargear on
// the map, the play-options menu, and the self-training of companions with no mind of
// their own (pets and robots), with a pet's growth into a larger creature of its kind.
#pragma once

#include "core/gears.h"
#include "world/board.h"

namespace zk {

void SETPLAYOPTIONS(GAMEBOARD* GB, GEAR* PC);
void FHQ_RENAME(GAMEBOARD* GB, GEAR* NPC);
void FHQ_REDESIG(GAMEBOARD* GB, GEAR* MEK);
void BROWSEPERSONALHISTORY(GAMEBOARD* GB, GEAR* PC);

} // namespace zk
