// What a lance mate does when there is nothing to fight: repair or heal a damaged friend
// with its repair skills and kits, flirt with or chat to a bystander, or keep close to
// the player's team. A task found on one turn is carried on over the next ones.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// The task orders kept in NAS_CONTINUOUSORDERS; a repair task is minus its skill.
constexpr int32_t CORD_FLIRT = 1;
constexpr int32_t CORD_CHAT = 2;

constexpr int NUM_AI_REPAIR = 5;
// Medicine, First Aid, General Repair, Mecha Repair, Bio Technology, in that order.
extern const int16_t AI_REPAIR_LIST[NUM_AI_REPAIR + 1]; // [1..5]

void LANCEMATEUSEFULACTION(GEAR* MEK, GAMEBOARD* GB);
// One repair attempt of NPC on TARGET with the kits NPC's mecha and pilot carry, at most
// REPAIRLIMIT points (all the kits hold when negative); the points repaired.
int32_t AIREPAIR(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET, int32_t REPAIRLIMIT, int16_t SKILL);
GEAR* SELECTREPAIRTARGET(GAMEBOARD* GB, GEAR* MEK, int16_t SKILL);
GEAR* SELECTSOCIALTARGET(GAMEBOARD* GB, GEAR* NPC, bool MUSTBESEXY);
void NPC_FLIRTATION(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET);
void NPC_CHATTING(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET);

} // namespace zk
