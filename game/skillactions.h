// The "Apply Skill" command: the player picks a skill that has an active use, and the
// action of that use runs: repairing or healing, searching a spot for clues, playing
// music, building a robot companion, taming an animal, picking a pocket. Also the next
// round of a multi-turn item use and the debug command that forces a plot into play.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// Seconds a robbed character keeps its pockets empty: at least half a day, at most
// a day and a half.
constexpr int32_t PICKPOCKET_RESTOCK_MIN = 43200;
constexpr int32_t PICKPOCKET_RESTOCK_SPREAD = 86400;

// PC is the acting gear; the skill's pilot does the work.
void PCACTIVATESKILL(GAMEBOARD* GB, GEAR* PC);
void DOPCREPAIR(GAMEBOARD* GB, GEAR* PC, int SKILL);
void PCUSESKILLONPROP(GAMEBOARD* GB, GEAR* PC, int SKILL);
void STARTPERFORMING(GAMEBOARD* GB, GEAR* PC);
void BUILDROBOT(GAMEBOARD* GB, GEAR* PC);
void DOMINATEANIMAL(GAMEBOARD* GB, GEAR* PC);
void PICKPOCKETS(GAMEBOARD* GB, GEAR* PC);
void PCPLAYINSTRUMENT(GAMEBOARD* GB, GEAR* PC, GEAR* INSTRUMENT);
// One round of the item use ordered by NAS_SMARTACTION (the player's turn calls it).
void CONTINUOUSITEMUSE(GAMEBOARD* GB, GEAR* PC);
void FORCEPLOT(GAMEBOARD* GB, GEAR* SCENE);

} // namespace zk
