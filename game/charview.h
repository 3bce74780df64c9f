// The player's management screens in the field: the character view of the player
// character or a companion, the field headquarters listing the companions and wargear on
// the map, the play-options menu, and the self-training of companions with no mind of
// their own (pets and robots), with a pet's growth into a larger creature of its kind.
#pragma once

#include "core/gears.h"
#include "world/board.h"

namespace zk {

// The character view of NPC (which may be the player character itself) for PC.
void FHQ_THISLANCEMATEWASSELECTED(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, bool ALLOWFHQ);
// The companions and wargear of the board.
void FIELDHQ(GAMEBOARD* GB, GEAR* PC);
void PCFIELDHQ(GAMEBOARD* GB, GEAR* PC);
void SETPLAYOPTIONS(GAMEBOARD* GB, GEAR* PC);
// A companion with no mind of its own spends its experience on its skills and may grow
// into a larger creature of its kind: then NPC is the new gear and the old one is gone.
void AUTOTRAINING(GAMEBOARD* GB, GEAR*& NPC);
void FHQ_REJOIN(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
// Takes a robot companion apart into spare parts for PC; the robot is freed.
void FHQ_DISASSEMBLE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void FHQ_RENAME(GAMEBOARD* GB, GEAR* NPC);
void FHQ_REDESIG(GAMEBOARD* GB, GEAR* MEK);
void BROWSEPERSONALHISTORY(GAMEBOARD* GB, GEAR* PC);

} // namespace zk
