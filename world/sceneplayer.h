// The scene player: deploys the player's forces onto a scene's board, plays it with
// the combat loop, and collects everything afterwards (rescue, repair, pillage,
// putting gears away), saving the campaign at the start and freezing named maps.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

inline constexpr const char* SATT_ARTIFACT = "ARTIFACT";
inline constexpr const char* SATT_AUTOSAVE_LABEL = "AutoSave";

// Plays SCENE with PCFORCES (consumed, replaced by the forces collected afterwards);
// returns the outcome, for a scene the next scene's number.
int16_t SCENEPLAYER(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES, bool RESTOREMODE);

void PREPAREPCFORCES(int SCALE, GEAR*& PCFORCES);
bool NONRECOVERYSCENE(GAMEBOARD* GB);
bool SHOULDDEPLOYLANCEMATE(GAMEBOARD* GB, GEAR* LM, GEAR* SCENE);
void DEPLOYJJANG(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES);
bool ISGLOBALGEAR(GEAR* NPC);
void PUTAWAYGLOBAL(GAMEBOARD* GB, GEAR*& ITEM);
bool SHOULDDELETEDESTROYED(GAMEBOARD* GB, GEAR* MEK);
void PUTAWAYGEAR(GAMEBOARD* GB, GEAR*& MEK, GEAR*& PCFORCES);
void PREPAREPCFORDELINK(GAMEBOARD* GB);
void DOPILLAGING(GAMEBOARD* GB);
GEAR* DELINKJJANG(GAMEBOARD* GB);

} // namespace zk
