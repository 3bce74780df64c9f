// The decisions of the tactical AI: one turn of a computer-controlled master gear (its
// standing order, attacks of opportunity, equipment choices and bailing out), and the
// random turn of a confused gear.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// A pilot's preferred range band, in hot-map units; NAS_OPTMAX 0 means "work it out".
constexpr int16_t NAG_PERSONAL = 5;
constexpr int16_t NAS_OPTMAX = 6;
constexpr int16_t NAS_OPTMIN = 7;

void GETAIINPUT(GEAR* MEK, GAMEBOARD* GB);
// Start-up of the AI: an empty map cache, and the AI's turns handed to the combat loop.
void aibrain_init();
void CONFUSEDINPUT(GEAR* MEK, GAMEBOARD* GB);

// The parts of the decision that the lancemate module and the tests reach.
struct OptimumRange {
    int32_t OPTMAX;
    int32_t OPTMIN;
};
OptimumRange GETOPTIMUMRANGE(GAMEBOARD* GB, GEAR* MEK);
void ATTACKTARGETOFOPPURTUNITY(GAMEBOARD* GB, GEAR* MEK);
GEAR* SELECTBESTWEAPON(GAMEBOARD* GB, GEAR* MEK, GEAR* TARGET);
void AIATTACKER(GAMEBOARD* GB, GEAR* MEK, GEAR* WEAPON, GEAR* TARGET);
bool SHOULDEJECT(GEAR* MEK, GAMEBOARD* GB);
void AI_EJECT(GEAR* MEK, GAMEBOARD* GB);

} // namespace zk
